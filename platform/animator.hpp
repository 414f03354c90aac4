#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sf {

struct AnimEvent {
    float at = 0;        // seconds into the state
    std::string op;      // operation of a behaviour on the same object
};

struct AnimState {
    std::string name;
    float length = 0;    // 0: the state plays until something else is asked for
    std::string next;    // where a state with a length goes when it ends
    std::vector<AnimEvent> events;
};

struct AnimTransition {
    std::string from;    // "" or "*": from any state
    std::string to;
    std::vector<std::pair<std::string, bool>> when;  // all must hold
};

// An animator graph, as authored in content/animators/.
struct AnimatorGraph {
    std::string name;
    std::string start;
    std::vector<AnimState> states;
    std::vector<std::string> params;
    std::vector<AnimTransition> transitions;

    const AnimState* state(const std::string& n) const;
};

// Receives what an animator does, so the engine can record it and fire animation events.
struct AnimatorSink {
    virtual ~AnimatorSink() = default;
    virtual void stateEntered(const std::string& state) = 0;
    virtual void animationEvent(const std::string& op) = 0;
    virtual void unknownState(const std::string& state) = 0;
};

class Animator {
public:
    Animator() = default;
    explicit Animator(const AnimatorGraph* graph);

    // Asks for a state; it becomes current at the next update. The last request of a frame
    // wins; asking for the playing state lets it go on.
    void play(const std::string& state) { requested_ = state; }
    const std::string& currentStateName() const { return current_; }
    bool isName(const std::string& state) const { return current_ == state; }
    const std::optional<std::string>& requested() const { return requested_; }
    float stateTime() const { return stateTime_; }

    void setBool(const std::string& name, bool v) { params_[name] = v; }
    bool getBool(const std::string& name) const;
    const std::map<std::string, bool>& params() const { return params_; }

    bool enabled = true;
    const AnimatorGraph* graph() const { return graph_; }

    // Engine side: one update per frame, after the per-frame steps.
    void update(float frameTime, AnimatorSink& sink);

private:
    void enter(const std::string& state, AnimatorSink& sink);
    const AnimatorGraph* graph_ = nullptr;
    std::string current_;
    std::optional<std::string> requested_;
    float stateTime_ = 0;
    std::map<std::string, bool> params_;
};

}  // namespace sf
