#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace sf {

enum class FrameOrder { Creation, Shuffle };

// The engine the game runs in. One `step(dt)` is one frame, the same for the headless runner,
// the tests and every view:
//  1. input for the frame; time advances by dt x time scale;
//  2. start steps of objects not yet started;
//  3. button presses, then per-frame steps in creation order (or a seeded shuffle);
//  4. delayed calls and routine resumptions whose time has come;
//  5. animator updates;
//  6. late per-frame steps;
//  7. removals, then a requested scene load.
class Engine {
public:
    Engine(const Content& content, const Registry& registry);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void step(float dt);

    // Time.
    float deltaTime() const { return frameTime_; }
    float time() const { return float(time_); }
    double preciseTime() const { return time_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int frameCount() const { return frame_; }

    // Input.
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    void setInputSource(InputSource* s) { source_ = s; }

    // Scenes. Loads replace the scene at the end of the frame; the caller's step goes on.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    void loadSceneAdditive(const std::string& name);
    // Replaces the scene at once (start of a run, tests). Throws SceneDataError.
    void loadSceneNow(const std::string& name);
    // Builds a scene from data given in code (tests), at once.
    void loadSceneData(const std::string& name, int buildIndex, const Json& data, const std::string& where = "test scene");
    const std::string& activeSceneName() const { return sceneName_; }
    int activeSceneIndex() const { return sceneIndex_; }
    bool loadPending() const { return pendingLoad_.has_value(); }

    // Objects.
    SceneObject& createObject(const std::string& name, Vec3 position = {});
    // Copies an object or template with its behaviours' fields and links, at `position`, with
    // no rotation. The copy's creation steps run at once.
    SceneObject* instantiate(const SceneObject* original, Vec3 position);
    void destroy(SceneObject* obj);
    void destroy(SceneObject* obj, float delay);
    SceneObject* find(const std::string& name) const;
    SceneObject* findTemplate(const std::string& name) const;
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    const std::vector<std::shared_ptr<SceneObject>>& templates() const { return templates_; }
    // Runs a scene-data operation on an object's behaviours (buttons, animation events).
    bool callOperation(SceneObject& target, const std::string& behaviourType, const std::string& op,
                       const std::string& arg);

    void setFrameOrder(FrameOrder order, std::uint32_t seed = 1);
    // Whether behaviours may rest (see Behaviour::restUntilChanged); on by default. Off, every
    // per-frame step runs: tests show with it that resting changes no outcome.
    void setRestAllowed(bool on);

    // Services.
    const Content& content() const { return content_; }
    const Registry& registry() const { return registry_; }
    EventLog& events() { return events_; }
    Log& log() { return log_; }
    Prefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Prefs> p) { prefs_ = std::move(p); }
    Ads& ads() { return *ads_; }
    HeadlessAds* headlessAds() { return dynamic_cast<HeadlessAds*>(ads_.get()); }
    void setAds(std::unique_ptr<Ads> a) { ads_ = std::move(a); }
    Sound& sound() { return sound_; }
    Random& random() { return random_; }
    AppInfo& app() { return app_; }
    void quit() { app_.quitRequested = true; }
    const std::string& platform() const { return app_.platform; }
    const AdSettings& adSettings() const { return content_.ads; }

    // Called by behaviours and objects.
    void warn(const std::string& text) { log_.warn(text); }
    void objectActivated(SceneObject& o, bool on);

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class SceneBuilder;

    struct Pending {
        std::uint64_t seq = 0;
        double due = 0;
        ObjectId owner = 0;
        Behaviour* behaviour = nullptr;
        Behaviour::MethodKey key;
        std::function<void()> call;
        Routine::Handle routine;
    };

    void addObject(std::shared_ptr<SceneObject> o, bool asTemplate);
    void behaviourAttached(Behaviour& b);
    void schedule(Behaviour& b, Behaviour::MethodKey key, std::function<void()> call, float delay);
    void addRoutine(Behaviour& b, Routine::Handle h);
    bool isPending(const Behaviour& b, const Behaviour::MethodKey& key) const;
    void cancel(const Behaviour& b, const Behaviour::MethodKey* key);
    void dropPending(ObjectId owner);
    void clearScene();
    void rebuildLists();
    void runDue();
    void updateAnimators();
    void endOfFrame();
    void buildScene(const std::string& name, int buildIndex, const Json& data, const std::string& where,
                    bool additive);
    void pressButtons();
    // A copy asked of an object whose creation steps are running: it would copy itself again
    // from its own creation step, without end.
    [[noreturn]] void selfCopyError(const SceneObject& src);
    void refuseSelfCopy(const SceneObject& src);

    const Content& content_;
    const Registry& registry_;
    EventLog events_;
    Log log_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Ads> ads_;
    Sound sound_;
    Random random_;
    AppInfo app_;
    Input input_;
    InputSource* source_ = nullptr;

    double time_ = 0;
    float frameTime_ = 0;
    float timeScale_ = 1;
    int frame_ = 0;
    ObjectId nextId_ = 1;
    std::uint64_t nextSeq_ = 1;

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<SceneObject>> templates_;
    std::vector<Behaviour*> unstarted_;
    // The per-frame list, with the stamp each resting behaviour waits on beside it, so a frame
    // passes over a resting one without touching it.
    struct FrameEntry {
        Behaviour* behaviour;
        const CellStamp* restStamp = nullptr;
        CellStamp restSeen = 0;
    };
    void rest(Behaviour& b, const CellStamp* stamp);
    void wake(Behaviour& b);
    std::vector<FrameEntry> frameList_;
    std::int32_t stepping_ = -1;   // the frame-list entry whose per-frame step runs
    bool restAllowed_ = true;
    std::vector<std::uint32_t> shuffled_;   // the shuffled order, by frame-list entry
    std::vector<Behaviour*> lateList_;
    std::vector<SceneObject*> animated_;
    bool listsDirty_ = true;
    std::vector<Pending> pending_;
    std::vector<SceneObject*> removeNow_;
    bool delayedRemovals_ = false;

    struct LoadRequest {
        std::string name;
        int index = -1;
        bool additive = false;
    };
    std::optional<LoadRequest> pendingLoad_;
    std::vector<std::string> additiveLoads_;
    std::string sceneName_;
    int sceneIndex_ = -1;

    // Objects whose creation steps are running, with the object each was copied from (null for
    // objects of scene data); and, while a scene is built, where each object stands in its file.
    struct Creating {
        const SceneObject* object;
        const SceneObject* original;
    };
    std::vector<Creating> creating_;
    std::map<const SceneObject*, std::string> origins_;
    bool building_ = false;
    std::set<std::string> selfCopyWarned_;

    FrameOrder order_ = FrameOrder::Creation;
    std::mt19937 shuffle_{1};
};

}  // namespace sf
