#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/animator.hpp"
#include "platform/grid.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"

namespace sf {

class Engine;
class SceneObject;
struct TypeInfo;

using ObjectId = std::uint64_t;

namespace detail {

// The engine's table of live objects. Every scene object holds one slot while it lives; the
// slot's generation moves on when the object goes, so a handle that remembers the generation it
// saw can tell a removed object from a live one without touching the object. One table serves
// every engine of the process (engines are stepped on one thread).
struct ObjectSlot {
    SceneObject* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};

struct ObjectSlots {
    ObjectSlot* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    std::uint32_t freeHead = 0;   // slot + 1; 0: none free
};

// Constant-initialised and never freed, so it outlives every static holding a link.
inline constinit ObjectSlots objectSlots{};

std::uint32_t acquireSlot(SceneObject* o);
void releaseSlot(std::uint32_t slot);

}  // namespace detail

// A handle to a scene object, or to a behaviour of type T on it. A link to a removed object
// reads as empty; readers skip what they meant to do instead of crashing. A link is an object
// slot and its generation, with the behaviour it found cached beside them: reading it costs a
// comparison, not a search of the object's behaviours.
template <class T>
class Link {
public:
    Link() = default;
    Link(SceneObject* o);  // NOLINT: links are set from objects freely
    T* get() const;
    SceneObject* object() const {
        if (!generation_) return nullptr;
        const detail::ObjectSlot& s = detail::objectSlots.data[slot_];
        return s.generation == generation_ ? s.object : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool empty() const { return get() == nullptr; }
    bool pointsAt(const SceneObject* o) const { return o != nullptr && object() == o; }
    void reset() {
        slot_ = 0;
        generation_ = 0;
        cached_ = nullptr;
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;   // 0: empty
    mutable T* cached_ = nullptr;    // the behaviour found on the object, once found
};

// Base of every game component.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    virtual void create() {}
    virtual void start() {}
    virtual void frame() {}
    virtual void lateFrame() {}

    SceneObject& object() const { return *object_; }
    Engine& engine() const { return *engine_; }
    const TypeInfo* typeInfo() const { return type_; }
    virtual std::unique_ptr<Behaviour> cloneBehaviour() const = 0;

    bool enabled = true;
    bool started() const { return started_; }
    // From within the per-frame step: takes no further per-frame step while `stamp` (a board
    // cell's) keeps its present value. For a rule that has just found nothing to do and whose
    // next steps would find the same until a cell near it changes: nothing else may feed it (no
    // clock, input, other object's field). The engine wakes it sooner when its object's animator
    // changes state, an operation is called on the object, the object is switched on or off or
    // any object comes or goes; other rules that change it call wake(). No stamp: no rest.
    void restUntilChanged(const CellStamp* stamp);
    // Takes its per-frame steps again from now on, if it was resting.
    void wake();
    bool resting() const { return restEntry_ >= 0; }

    // One warning line per key for the life of this behaviour: "<type> on "<object>": <text>".
    // Scene data in error is reported once, not every frame it stays wrong; a copy (template,
    // clone) keeps the keys already warned, as it keeps the other fields.
    void warnOnce(std::string_view key, std::string_view text);
    bool hasWarned(std::string_view key) const;

    // An object made from the template `tmpl` at `at`. Without the template (scene data left it
    // unset) nothing is made and one warning per template name says so, ending in `lacking`
    // (what its cells go without).
    SceneObject* instantiateOrWarn(const Link<SceneObject>& tmpl, std::string_view name, Vec3 at,
                                   std::string_view lacking);

protected:
    Behaviour() = default;
    // A copy carries the fields of the derived class, never the engine's bookkeeping.
    Behaviour(const Behaviour& o) : enabled(o.enabled), warned_(o.warned_) {}
    Behaviour& operator=(const Behaviour&) { return *this; }

    // Calls a member function after `delay` seconds of scaled time.
    template <class T>
    void invoke(void (T::*m)(), float delay);
    template <class T>
    bool isInvoking(void (T::*m)()) const;
    template <class T>
    void cancelInvoke(void (T::*m)());
    void cancelAllInvokes();

    Wait wait(float seconds) const;
    void startRoutine(Routine r);

    bool hasFrame_ = true;
    bool hasLateFrame_ = true;
    bool hasStart_ = true;

private:
    friend class Engine;
    friend class SceneObject;
    struct MethodKey {
        const void* type = nullptr;
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MethodKey& o) const { return type == o.type && !std::memcmp(bytes, o.bytes, sizeof bytes); }
    };
    template <class T>
    static MethodKey keyOf(void (T::*m)()) {
        static_assert(sizeof(m) <= sizeof(MethodKey::bytes));
        static const char tag = 0;
        MethodKey k;
        k.type = &tag;
        std::memcpy(k.bytes, &m, sizeof m);
        return k;
    }
    void scheduleCall(MethodKey key, std::function<void()> call, float delay);
    bool pendingCall(const MethodKey& key) const;
    void cancelCall(const MethodKey& key);

    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool started_ = false;
    std::int32_t restEntry_ = -1;   // its place in the engine's frame list while resting
    std::vector<std::string> warned_;   // keys warned; few, and only on scene data in error
};

// Derive game components from this: it gives them copying (templates, clones) and tells the
// engine which steps the type has, so empty steps cost nothing per frame.
template <class T>
class BehaviourOf : public Behaviour {
public:
    std::unique_ptr<Behaviour> cloneBehaviour() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

protected:
    BehaviourOf() { setFlags(); }
    BehaviourOf(const BehaviourOf& o) : Behaviour(o) { setFlags(); }
    BehaviourOf& operator=(const BehaviourOf&) = default;

private:
    void setFlags() {
        hasFrame_ = !std::is_same_v<decltype(&T::frame), void (Behaviour::*)()>;
        hasLateFrame_ = !std::is_same_v<decltype(&T::lateFrame), void (Behaviour::*)()>;
        hasStart_ = !std::is_same_v<decltype(&T::start), void (Behaviour::*)()>;
    }
};

struct Transform {
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;   // degrees about the view axis
};

struct SpriteDisplay {
    std::string sprite;
    Color color;
    bool flipX = false;
    bool enabled = true;   // the renderer; distinct from the object's active flag
};

class SoundSource {
public:
    std::string clip;
    float clipLength = 0;   // seconds; 0 without a clip
    bool playing = false;
    void play();
    void stop();
    void playOneShot(const std::string& oneClip);
    float length() const { return clip.empty() ? 0.0f : clipLength; }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
};

struct ButtonBinding {
    std::string object;
    std::string behaviour;
    std::string op;
    std::string arg;   // empty: no argument
};

class Button {
public:
    bool interactable = true;
    std::vector<std::function<void()>> listeners;
    std::vector<ButtonBinding> bindings;   // as the scene data set them; for reports
    void addListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    // Runs the listeners when the button can be pressed; tells whether it could.
    bool click(const SceneObject& self);
};

struct TextLabel {
    std::string text;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
    template <class>
    friend class Link;
    friend class Engine;
    friend class SceneBuilder;
    // First, beside the transform: the engine reads the active flags of every object every
    // frame, and a flag far from what the object's own steps touch costs a cache line each.
    Engine* engine_;
    ObjectId id_;
    bool active_ = true;
    bool template_ = false;
    bool removeNow_ = false;
    std::uint32_t slot_;
    Link<SceneObject> parent_;

public:
    SceneObject(Engine& engine, ObjectId id, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId id() const { return id_; }
    Engine& engine() const { return *engine_; }
    Transform transform;
    std::string name;

    Vec3 position() const { return transform.position; }
    void setPosition(Vec3 p) { transform.position = p; }

    std::optional<SpriteDisplay> sprite;
    std::optional<Animator> animator;
    std::optional<SoundSource> sound;
    std::optional<Button> button;
    std::optional<TextLabel> text;
    bool camera = false;
    bool ui = false;   // drawn by the views as a screen overlay, not on the board

    SoundSource& addSound();
    bool onScreenLayer() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Panels are shown and hidden this way; both are recorded.
    void setActive(bool on);

    // Wakes every behaviour of the object that rests (a rule moved or changed it from outside).
    void wake();

    SceneObject* parent() const { return parent_.object(); }
    void setParent(SceneObject* p);

    bool isTemplate() const { return template_; }
    bool removalPending() const { return removeNow_; }

    template <class T>
    T* get() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        attach(std::move(b));
        return ref;
    }
    Behaviour& attach(std::unique_ptr<Behaviour> b);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

private:
    std::optional<double> removeAt_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T>
Link<T>::Link(SceneObject* o) {
    if (!o) return;
    slot_ = o->slot_;
    generation_ = detail::objectSlots.data[slot_].generation;
    if constexpr (std::is_same_v<T, SceneObject>) cached_ = o;
}

template <class T>
T* Link<T>::get() const {
    if (!generation_) return nullptr;
    const detail::ObjectSlot& s = detail::objectSlots.data[slot_];
    if (s.generation != generation_) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return s.object;
    } else {
        // Behaviours are only ever added to an object, so the first match stays the first.
        if (!cached_) cached_ = s.object->template get<T>();
        return cached_;
    }
}

template <class T>
void Behaviour::invoke(void (T::*m)(), float delay) {
    T* self = static_cast<T*>(this);
    scheduleCall(keyOf(m), [self, m] { (self->*m)(); }, delay);
}

template <class T>
bool Behaviour::isInvoking(void (T::*m)()) const {
    return pendingCall(keyOf(m));
}

template <class T>
void Behaviour::cancelInvoke(void (T::*m)()) {
    cancelCall(keyOf(m));
}

}  // namespace sf
