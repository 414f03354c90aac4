/*
 * Runs a scene one frame at a time and holds what the frames share: the objects, their timed calls
 * and routines, and the lists of per-frame work. Objects and behaviours pass requests up to the
 * engine, which queues the timed and structural ones, so removals and requested loads wait for the
 * end of step(). Behaviours, queue entries and frame lists refer to each other by plain pointer,
 * so whatever frees an object must first drop the entries that name it. Adding or removing objects
 * only sets listsDirty_; rebuildLists() then refreshes the lists at fixed points of the frame.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>

namespace sf {

// ---- objects and their parts -------------------------------------------------------------

namespace detail {

// Takes a slot from the free list before growing the table. Free-list links are stored as slot + 1
// so that 0 can mean the end: a freeHead of 5 names slot 4. A reused slot keeps its raised
// generation; only a slot taken for the first time is reset.
std::uint32_t acquireSlot(SceneObject* o) {
    ObjectSlots& t = objectSlots;
    std::uint32_t slot;
    if (t.freeHead) {
        slot = t.freeHead - 1;
        t.freeHead = t.data[slot].nextFree;
    } else {
        if (t.size == t.capacity) {
            // Never freed: links held by statics may read the table after every engine is gone.
            std::uint32_t cap = t.capacity ? t.capacity * 2 : 1024;
            // The result goes to a separate pointer because a failed realloc leaves the old block
            // alive; t.data stays usable when bad_alloc is thrown. Capacity goes 1024, 2048, 4096
            // and so on.
            auto* grown = static_cast<ObjectSlot*>(std::realloc(static_cast<void*>(t.data), sizeof(ObjectSlot) * cap));
            if (!grown) throw std::bad_alloc();
            t.data = grown;
            t.capacity = cap;
        }
        slot = t.size++;
        t.data[slot] = ObjectSlot{};
    }
    t.data[slot].object = o;
    t.data[slot].nextFree = 0;
    return slot;
}

// Raising the generation is what tells a later object in this slot from the one that just left, so
// a generation remembered earlier no longer matches. The slot then heads the free list and is the
// next to be reused.
void releaseSlot(std::uint32_t slot) {
    ObjectSlot& s = objectSlots.data[slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;   // 0 is the empty link's
    s.nextFree = objectSlots.freeHead;
    objectSlots.freeHead = slot + 1;
}

}  // namespace detail

SceneObject::SceneObject(Engine& engine, ObjectId id, std::string n)
    : engine_(&engine), id_(id), slot_(detail::acquireSlot(this)), name(std::move(n)) {}
SceneObject::~SceneObject() { detail::releaseSlot(slot_); }

// One inactive ancestor is enough to make the whole branch inactive, whatever the object's own
// flag says. The walk ends at the root, where parent() is null.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
        if (!o->active_) return false;
    }
    return true;
}

void SceneObject::wake() {
    for (const auto& b : behaviours_) b->wake();
}

bool SceneObject::onScreenLayer() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (o->ui) return true;
    return false;
}

// Setting the same value again does nothing, so no second show or hide event is recorded.
// Behaviours are woken because one at rest may have settled on the old state.
void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    wake();
    engine_->objectActivated(*this, on);
}

// Walks up from the proposed parent and refuses if it meets this object, p itself included. A loop
// would make the upward walks, such as activeInHierarchy(), run forever. Null skips the walk and
// detaches the object.
void SceneObject::setParent(SceneObject* p) {
    for (const SceneObject* up = p; up; up = up->parent()) {
        if (up == this) {
            engine_->warn("\"" + name + "\" cannot become a child of its own child \"" + p->name + "\"");
            return;
        }
    }
    parent_ = Link<SceneObject>(p);
}

// Returns the existing sound if there is one. The owner is set each time, since play() and stop()
// report through it.
SoundSource& SceneObject::addSound() {
    if (!sound) sound.emplace();
    sound->owner_ = this;
    return *sound;
}

// The object and engine pointers must be set before behaviourAttached(), which asks the behaviour
// for its object. The type may stay null when the registry does not know the class; users of
// typeInfo() check for that. Ownership moves into behaviours_, so the returned reference is read
// back from there.
Behaviour& SceneObject::attach(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    b->engine_ = engine_;
    // The dynamic type, read from a plain reference: typeid of `*b` would look like a call with
    // side effects to clang.
    const Behaviour& attached = *b;
    b->type_ = engine_->registry().find(typeid(attached));
    behaviours_.push_back(std::move(b));
    engine_->behaviourAttached(*behaviours_.back());
    return *behaviours_.back();
}

void SoundSource::play() {
    playing = true;
    if (owner_) owner_->engine().sound().played(owner_->name, clip, false);
}

void SoundSource::stop() {
    playing = false;
    if (owner_) owner_->engine().sound().stopped(owner_->name);
}

// A one-shot is reported under its own clip and leaves the playing flag as it was.
void SoundSource::playOneShot(const std::string& oneClip) {
    if (owner_) owner_->engine().sound().played(owner_->name, oneClip, true);
}

// Returns false without calling a listener when the button is disabled or hidden by itself or an
// ancestor; pressButtons() turns that into a warning.
bool Button::click(const SceneObject& self) {
    if (!interactable || !self.activeInHierarchy()) return false;
    auto copy = listeners;   // a listener may replace the scene or the button's listeners
    for (auto& l : copy) l();
    return true;
}

// ---- behaviours' timing ---------------------------------------------------------------------

void Behaviour::scheduleCall(MethodKey key, std::function<void()> call, float delay) {
    // The engine keeps the queue, so calls of different behaviours run in one common order of due
    // time.
    engine_->schedule(*this, key, std::move(call), delay);
}
bool Behaviour::pendingCall(const MethodKey& key) const { return engine_->isPending(*this, key); }
void Behaviour::cancelCall(const MethodKey& key) { engine_->cancel(*this, &key); }
void Behaviour::cancelAllInvokes() { engine_->cancel(*this, nullptr); }
// The engine pointer is missing until attach() sets it, so a behaviour used before that simply
// does not rest.
void Behaviour::restUntilChanged(const CellStamp* stamp) {
    if (engine_) engine_->rest(*this, stamp);
}
void Behaviour::wake() {
    if (engine_) engine_->wake(*this);
}

bool Behaviour::hasWarned(std::string_view key) const {
    for (const std::string& k : warned_)
        if (k == key) return true;
    return false;
}

// The memory of keys belongs to this behaviour, so two objects with the same fault each report
// once. A line reads like: Mover on "Ball": text, with "behaviour" in place of the type name when
// the type is unknown.
void Behaviour::warnOnce(std::string_view key, std::string_view text) {
    if (hasWarned(key)) return;
    warned_.emplace_back(key);
    std::string line(type_ ? std::string_view(type_->name) : std::string_view("behaviour"));
    line += " on \"";
    line += object_ ? object_->name : std::string();
    line += "\": ";
    line += text;
    engine_->warn(line);
}

// Instantiates through the link when it still resolves, else returns null and warns once per
// template name. The key is checked before the longer text is put together, as this may be reached
// every frame.
SceneObject* Behaviour::instantiateOrWarn(const Link<SceneObject>& tmpl, std::string_view name, Vec3 at,
                                          std::string_view lacking) {
    if (SceneObject* t = tmpl.get()) return engine_->instantiate(t, at);
    std::string key("template ");
    key += name;
    if (hasWarned(key)) return nullptr;
    std::string text("the template \"");
    text += name;
    text += "\" is not set; ";
    text += lacking;
    warnOnce(key, text);
    return nullptr;
}

// The wait is stored as an absolute game time: at time 2.0, wait(0.5) gives 2.5. It is therefore
// stretched or frozen by the time scale.
Wait Behaviour::wait(float seconds) const { return Wait{engine_->preciseTime() + double(seconds)}; }

// Takes the coroutine handle out of r, which makes this code responsible for destroying it. One
// that has already finished is destroyed here, since resuming a finished coroutine is undefined;
// the others pass to the engine's queue.
void Behaviour::startRoutine(Routine r) {
    auto h = r.release();
    if (!h) return;
    if (h.done()) {
        h.destroy();
        return;
    }
    engine_->addRoutine(*this, h);
}

// ---- the engine -------------------------------------------------------------------------------

Engine::Engine(const Content& content, const Registry& registry)
    : content_(content),
      registry_(registry),
      log_(events_),
      prefs_(std::make_unique<MemoryPrefs>(&events_)),
      ads_(std::make_unique<HeadlessAds>(events_)),
      sound_(events_) {}

// Routine handles in the queue do not free themselves, so they are destroyed here while the
// objects and services they may refer to still exist.
Engine::~Engine() { clearScene(); }

// Seeding restarts the generator, so the same seed set at the same point gives the same run of
// shuffles.
void Engine::setFrameOrder(FrameOrder order, std::uint32_t seed) {
    order_ = order;
    shuffle_.seed(seed);
}

// The template flag must be set before behaviours are attached, because behaviourAttached() reads
// it to keep templates out of unstarted_. The sound's owner is filled in here for sounds made
// without addSound(), as in instantiate().
void Engine::addObject(std::shared_ptr<SceneObject> o, bool asTemplate) {
    o->template_ = asTemplate;
    if (o->sound) o->sound->owner_ = o.get();
    (asTemplate ? templates_ : objects_).push_back(std::move(o));
    listsDirty_ = true;
}

void Engine::behaviourAttached(Behaviour& b) {
    if (!b.object().isTemplate()) unstarted_.push_back(&b);
    listsDirty_ = true;
}

SceneObject& Engine::createObject(const std::string& name, Vec3 position) {
    auto o = std::make_shared<SceneObject>(*this, nextId_++, name);
    o->transform.position = position;
    SceneObject& ref = *o;
    addObject(std::move(o), false);
    return ref;
}

// Builds the copy in a fixed order: plain parts, registration, behaviours, links, then creation
// steps. The parent is not copied, so the copy starts as a root. Returns null for an empty source
// or one whose creation is still running.
SceneObject* Engine::instantiate(const SceneObject* src, Vec3 position) {
    if (!src) {
        warn("a template link is empty; nothing was created");
        return nullptr;
    }
    // Both ends are compared. If template T makes copy C and C's creation step asks for T again,
    // the entry {C, T} matches on its original; asking for C matches on its object.
    for (const Creating& c : creating_)
        if (c.object == src || c.original == src) {
            refuseSelfCopy(*src);
            return nullptr;
        }
    // A copy of a live object is marked once: a copy of a copy keeps its source's name, so
    // water that clones itself across a level never grows a string of suffixes.
    static constexpr char kCloneSuffix[] = "(Clone)";
    // "Ball" in the scene gives "Ball(Clone)", and a copy of that is again "Ball(Clone)". A
    // template "Ball" gives plain "Ball".
    const bool named = src->isTemplate() || src->name.ends_with(kCloneSuffix);
    auto o = std::make_shared<SceneObject>(*this, nextId_++, named ? src->name : src->name + kCloneSuffix);
    o->transform.position = position;
    o->transform.scale = src->transform.scale;
    o->transform.rotation = 0;
    o->sprite = src->sprite;
    if (src->animator) o->animator.emplace(src->animator->fresh());
    if (src->sound) {
        o->sound.emplace();
        o->sound->clip = src->sound->clip;
        o->sound->clipLength = src->sound->clipLength;
    }
    o->button = src->button;
    o->text = src->text;
    o->camera = src->camera;
    o->ui = src->ui;
    o->active_ = src->active_;
    SceneObject* raw = o.get();
    addObject(std::move(o), false);
    for (const auto& b : src->behaviours()) raw->attach(b->cloneBehaviour());
    // Remapping waits until every behaviour is attached, because a link into the source may have
    // to point at any part of the copy.
    for (const auto& b : raw->behaviours()) {
        if (!b->typeInfo()) continue;
        for (const auto& f : b->typeInfo()->fields)
            if (f.remap) f.remap(*b, src, raw);
    }
    // The copy's behaviours were attached above; run their creation steps now, in order.
    std::vector<Behaviour*> made;
    // The list is taken beforehand because a creation step may attach more behaviours and so move
    // the storage being walked.
    for (const auto& b : raw->behaviours()) made.push_back(b.get());
    creating_.push_back({raw, src});
    // Pops the entry even when create() throws; a leftover entry would make later copies of this
    // source be refused.
    struct Done {
        std::vector<Creating>& list;
        ~Done() { list.pop_back(); }
    } done{creating_};
    for (Behaviour* b : made) b->create();
    return raw;
}

void Engine::refuseSelfCopy(const SceneObject& src) {
    if (building_) selfCopyError(src);
    // Mid-game there is no file to point at: the copy is skipped, once reported.
    if (selfCopyWarned_.insert(src.name).second)
        warn("\"" + src.name + "\" is being created and cannot be copied from its own creation; nothing was created");
}

void Engine::selfCopyError(const SceneObject& src) {
    // The object asking is the one whose creation step is running; its link naming `src` is
    // the field at fault. A copy stands where its original stands in the file.
    const SceneObject* asking = creating_.back().object;
    // Looks for the first link field of the asking object that holds the source's name, alone or
    // in an array. A hit in the second behaviour's field "prefab" gives the path
    // /behaviours/1/fields/prefab. With no hit the path stays empty and the message speaks of a
    // template link.
    std::string field, path;
    for (std::size_t i = 0; i < asking->behaviours().size() && field.empty(); ++i) {
        const Behaviour& b = *asking->behaviours()[i];
        if (!b.typeInfo()) continue;
        for (const auto& f : b.typeInfo()->fields) {
            if (!f.link) continue;
            const Json v = f.get(b);
            bool names = v == Json(src.name);
            if (v.is_array())
                for (const auto& e : v) names = names || e == Json(src.name);
            if (names) {
                field = f.name;
                path = "/behaviours/" + std::to_string(i) + "/fields/" + f.name;
                break;
            }
        }
    }
    // Follows copies back to an object that stands in the file. With entries {A, null}, {B, A},
    // {C, B} and C asking, the walk from newest to oldest goes C, B, A, and A's place is reported.
    const SceneObject* placed = asking;
    for (auto it = creating_.rbegin(); it != creating_.rend(); ++it)
        if (it->object == placed && it->original) placed = it->original;
    auto found = origins_.find(placed);
    const std::string origin = found != origins_.end() ? found->second : sceneName_ + ": ";
    throw SceneDataError(origin + path + ": " + (field.empty() ? "a template link" : "\"" + field + "\"") + " names \"" +
                         src.name + "\", which is being created; its copy would copy itself without end");
}

// Only marks the object; it stays alive and usable until endOfFrame(), so the caller's step may go
// on using its pointer. Null and repeated requests are ignored.
void Engine::destroy(SceneObject* obj) {
    if (!obj || obj->removeNow_) return;
    obj->removeNow_ = true;
    removeNow_.push_back(obj);
}

// The earliest request wins: after one for time 5, one for time 3 replaces it and one for time 8
// changes nothing. A negative delay counts as zero. The delay is game time, so a time scale of 0
// holds the removal back.
void Engine::destroy(SceneObject* obj, float delay) {
    if (!obj) return;
    double at = time_ + double(std::max(0.0f, delay));
    if (!obj->removeAt_ || at < *obj->removeAt_) obj->removeAt_ = at;
    delayedRemovals_ = true;
}

// The first match in list order wins when names repeat. Objects already marked for removal are
// passed over although they still exist.
SceneObject* Engine::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->removeNow_) return o.get();
    return nullptr;
}

SceneObject* Engine::findTemplate(const std::string& name) const {
    for (const auto& o : templates_)
        if (o->name == name) return o.get();
    return nullptr;
}

void Engine::objectActivated(SceneObject& o, bool on) {
    if (o.isTemplate()) return;
    events_.add("panel", (on ? "show " : "hide ") + o.name);
}

// Runs the operation on the first behaviour that has it; an empty behaviourType accepts any type.
// An unsuitable argument ends the search with a warning instead of trying the next behaviour.
bool Engine::callOperation(SceneObject& target, const std::string& behaviourType, const std::string& op,
                           const std::string& arg) {
    for (const auto& b : target.behaviours()) {
        const TypeInfo* t = b->typeInfo();
        if (!t || (!behaviourType.empty() && t->name != behaviourType)) continue;
        if (const OpInfo* o = t->op(op)) {
            if (!o->accepts(arg)) {
                warn("operation \"" + op + "\" of \"" + target.name + "\" takes a whole number, not \"" + arg + "\"");
                return false;
            }
            target.wake();   // an operation may change what a resting rule waits on
            o->call(*b, arg);
            return true;
        }
    }
    warn("object \"" + target.name + "\" has no operation \"" + op + "\"");
    return false;
}

// ---- delayed calls and routines ---------------------------------------------------------------

void Engine::schedule(Behaviour& b, Behaviour::MethodKey key, std::function<void()> call, float delay) {
    Pending p;
    p.seq = nextSeq_++;
    // With a delay of 0 the call is due at once: made from a per-frame step it runs later in the
    // same frame, made from a late step it runs in the next.
    p.due = time_ + double(delay);
    p.owner = b.object().id();
    p.behaviour = &b;
    p.key = key;
    p.call = std::move(call);
    pending_.push_back(std::move(p));
}

// The queue entry now owns the handle. The set routine field also marks the entry as a routine,
// which isPending() and cancel() pass over; a routine ends by finishing, by its object's removal
// or with the scene.
void Engine::addRoutine(Behaviour& b, Routine::Handle h) {
    Pending p;
    p.seq = nextSeq_++;
    p.due = h.promise().resumeAt;
    p.owner = b.object().id();
    p.behaviour = &b;
    p.routine = h;
    pending_.push_back(std::move(p));
}

bool Engine::isPending(const Behaviour& b, const Behaviour::MethodKey& key) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return p.behaviour == &b && !p.routine && p.key == key; });
}

// A null key cancels all delayed calls of this behaviour.
void Engine::cancel(const Behaviour& b, const Behaviour::MethodKey* key) {
    std::erase_if(pending_, [&](const Pending& p) {
        return p.behaviour == &b && !p.routine && (!key || p.key == *key);
    });
}

// Must run before the object is freed. Unlike cancel(), it takes routines too and destroys their
// frames, which erasing the entry alone would leak.
void Engine::dropPending(ObjectId owner) {
    std::erase_if(pending_, [&](Pending& p) {
        if (p.owner != owner) return false;
        if (p.routine) p.routine.destroy();
        return true;
    });
}

// Moves the due entries out first, since calls and routines may add to or erase from pending_
// while they run. What they add waits for the next frame even when already due, so a call that
// reschedules itself with delay 0 runs once a frame. A running call is no longer pending.
void Engine::runDue() {
    if (pending_.empty()) return;
    const std::uint64_t mark = nextSeq_;
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.seq >= mark || p.due > time_) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Order is by due time, then by request: entries due at 1.2 and 1.5 run in that order even if
    // both came due in one long frame.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due) {
        if (p.routine) {
            p.routine.resume();
            if (p.routine.done()) {
                p.routine.destroy();
            } else {
                // A new number puts the resumed routine behind entries queued earlier for the same
                // time.
                p.seq = nextSeq_++;
                p.due = p.routine.promise().resumeAt;
                pending_.push_back(std::move(p));
            }
        } else {
            p.call();
        }
    }
}

// ---- the frame -----------------------------------------------------------------------------------

void Engine::rebuildLists() {
    // Objects came or went: whatever rests may have lost what it waited on, so all wake.
    frameList_.clear();
    lateList_.clear();
    animated_.clear();
    for (const auto& o : objects_) {
        if (o->animator) animated_.push_back(o.get());
        for (const auto& b : o->behaviours()) {
            // The rebuilt entries carry no stamp, so the index into the old list must go as well;
            // otherwise wake() would clear some other behaviour's entry.
            b->restEntry_ = -1;
            if (b->hasFrame_) frameList_.push_back({b.get()});
            if (b->hasLateFrame_) lateList_.push_back(b.get());
        }
    }
    listsDirty_ = false;
}

void Engine::setRestAllowed(bool on) {
    restAllowed_ = on;
    if (!on) listsDirty_ = true;   // the rebuild wakes whatever rests
}

// Notes the stamp and its present value on the entry being stepped. If the stamp reads 7 now, the
// step is skipped while it reads 7 and runs again once it differs. Without a stamp, outside the
// per-frame steps or with resting off, nothing happens and the behaviour keeps running.
void Engine::rest(Behaviour& b, const CellStamp* stamp) {
    if (!stamp || stepping_ < 0 || !restAllowed_) return;
    FrameEntry& e = frameList_[std::size_t(stepping_)];
    if (e.behaviour != &b) return;   // not from its own per-frame step
    e.restStamp = stamp;
    e.restSeen = *stamp;
    b.restEntry_ = stepping_;
}

// restEntry_ leads straight to the list entry, so waking needs no search. A behaviour that is not
// at rest has -1 and is left alone.
void Engine::wake(Behaviour& b) {
    if (b.restEntry_ < 0) return;
    frameList_[std::size_t(b.restEntry_)].restStamp = nullptr;
    b.restEntry_ = -1;
}

namespace {

// Passes what an animator reports on to its object: a new state wakes the behaviours, and an
// animation event becomes an operation on whichever behaviour offers it.
struct ObjectAnimatorSink : AnimatorSink {
    Engine& engine;
    SceneObject& object;
    ObjectAnimatorSink(Engine& e, SceneObject& o) : engine(e), object(o) {}
    void stateEntered(const std::string& state) override {
        object.wake();
        if (engine.events().recording) engine.events().add("anim.state", object.name + " " + state);
    }
    void animationEvent(const std::string& op) override { engine.callOperation(object, "", op, ""); }
    void unknownState(const std::string& state) override {
        engine.warn("animator of \"" + object.name + "\" has no state \"" + state + "\"");
    }
};

inline bool runs(const Behaviour* b) { return b->enabled && b->object().activeInHierarchy(); }

}  // namespace

void Engine::updateAnimators() {
    for (SceneObject* o : animated_) {
        // The animator is checked again because the list was built earlier and the part is
        // optional.
        if (!o->activeInHierarchy() || !o->animator) continue;
        // A switched-off animator keeps its request for later; record it once, when it is taken.
        // A request for the state already playing changes nothing and is not recorded (a long
        // idle would otherwise grow the record every frame).
        Animator& a = *o->animator;
        if (events_.recording && a.enabled && a.requestPending() &&
            (events_.everyRequest || a.requestChangesState()))
            events_.add("anim.play", o->name + " " + a.requestedName());
        ObjectAnimatorSink sink(*this, *o);
        o->animator->update(frameTime_, sink);
    }
}

// Handles the frame's presses by name, choosing the first active object with a button, so a hidden
// namesake does not block a visible one. The press is recorded before the click, so it comes ahead
// of the events its listeners cause.
void Engine::pressButtons() {
    if (!input_.hasPresses()) return;
    for (const auto& name : input_.takePresses()) {
        SceneObject* target = nullptr;
        for (const auto& o : objects_)
            if (o->name == name && o->button && o->activeInHierarchy()) {
                target = o.get();
                break;
            }
        if (!target) {
            warn("no visible button named \"" + name + "\" to press");
            continue;
        }
        events_.add("press", name);
        if (!target->button->click(*target)) warn("button \"" + name + "\" cannot be pressed now");
    }
}

void Engine::step(float dt) {
    events_.frame = frame_;
    // 1. input and time
    input_.beginFrame();
    if (source_) source_->feed(frame_, input_);
    // A dt of 0.02 at scale 0.5 advances time by 0.01. At scale 0 the steps still run, with a
    // frame time of 0.
    frameTime_ = dt * timeScale_;
    time_ += double(frameTime_);

    // 2. start steps of whatever has not started yet (inactive objects wait)
    if (!unstarted_.empty()) {
        std::vector<Behaviour*> batch;
        // The list is swapped out because start steps may create objects, whose behaviours then
        // queue in the emptied list and start next frame. Inactive ones are put back and tried
        // again each frame.
        batch.swap(unstarted_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Behaviour* b = batch[i];
            if (!runs(b)) {
                unstarted_.push_back(b);
                continue;
            }
            // Set even without a start step, as the per-frame and late steps are held back until
            // this flag is true.
            b->started_ = true;
            if (b->hasStart_) b->start();
        }
    }
    if (listsDirty_) rebuildLists();

    // 3. button presses, then the per-frame steps of the objects that were there at the start
    pressButtons();
    if (listsDirty_) {
        // Presses may have made objects; they take their first step next frame.
        std::vector<FrameEntry> keep = frameList_;
        rebuildLists();
        for (FrameEntry& e : keep) e.restStamp = nullptr;   // the rebuild woke them all
        frameList_ = std::move(keep);
    }
    const std::size_t n = frameList_.size();
    const bool shuffled = order_ == FrameOrder::Shuffle;
    if (shuffled) {
        shuffled_.resize(n);
        // Indices are shuffled, not the entries, because restEntry_ and stepping_ refer to
        // positions in frameList_.
        for (std::size_t i = 0; i < n; ++i) shuffled_[i] = std::uint32_t(i);
        std::shuffle(shuffled_.begin(), shuffled_.end(), shuffle_);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = shuffled ? shuffled_[i] : i;
        FrameEntry& e = frameList_[at];
        if (e.restStamp) {
            // A resting behaviour is passed over while its stamp holds; the frame list alone is read.
            if (*e.restStamp == e.restSeen) continue;
            // The stamp moved, so the rest ends on both sides; the behaviour must ask again if it
            // wants to go on resting.
            e.restStamp = nullptr;
            e.behaviour->restEntry_ = -1;
        }
        Behaviour* b = e.behaviour;
        if (b->started_ && runs(b)) {
            stepping_ = std::int32_t(at);
            b->frame();
        }
    }
    stepping_ = -1;

    // 4. delayed calls and routines
    runDue();
    // 5. animators
    if (listsDirty_) rebuildLists();
    // The lists were refreshed just before, so animators of objects made earlier in this frame are
    // already updated here.
    updateAnimators();
    // 6. late steps
    for (std::size_t i = 0; i < lateList_.size(); ++i) {
        Behaviour* b = lateList_[i];
        // The late list may hold behaviours made during this frame; the started_ check keeps their
        // late step from coming before their start step.
        if (b->started_ && runs(b)) b->lateFrame();
    }
    // 7. removals and loads
    endOfFrame();
    ++frame_;
}

// Turns due delayed removals into immediate ones, frees what is marked, then carries out loads:
// first the replacing one, then the additive ones on top of it.
void Engine::endOfFrame() {
    if (delayedRemovals_) {
        // Cleared first and set again only if some removal still lies ahead, so frames with none
        // waiting skip the scan.
        delayedRemovals_ = false;
        for (const auto& o : objects_) {
            if (!o->removeAt_) continue;
            if (*o->removeAt_ <= time_)
                destroy(o.get());
            else
                delayedRemovals_ = true;
        }
    }
    if (!removeNow_.empty()) {
        std::set<const SceneObject*> gone(removeNow_.begin(), removeNow_.end());
        removeNow_.clear();
        // Children go with their parent.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& o : objects_)
                if (!gone.count(o.get()) && o->parent() && gone.count(o->parent())) grew = gone.insert(o.get()).second || grew;
        }
        // Queued calls and unstarted behaviours go before the objects, because both steps still
        // read the objects being removed.
        for (const SceneObject* o : gone) dropPending(o->id());
        std::erase_if(unstarted_, [&](Behaviour* b) { return gone.count(&b->object()) != 0; });
        std::erase_if(objects_, [&](const std::shared_ptr<SceneObject>& o) { return gone.count(o.get()) != 0; });
        listsDirty_ = true;
    }
    if (pendingLoad_) {
        // The request is copied and cleared before building, so a load asked for while the new
        // scene is built is kept for the end of the next frame. An index of 0 or more selects by
        // build index, otherwise the name is used.
        LoadRequest req = *pendingLoad_;
        pendingLoad_.reset();
        const SceneFile* f = req.index >= 0 ? content_.scene(req.index) : content_.scene(req.name);
        if (!f) {
            warn(req.index >= 0 ? "no scene with build index " + std::to_string(req.index)
                                : "no scene named \"" + req.name + "\"");
        } else {
            buildScene(f->name, f->buildIndex, f->data, f->file.string(), false);
        }
    }
    // The queue is emptied before the first build for the same reason; a missing scene is warned
    // about and the rest still load.
    for (const auto& name : std::exchange(additiveLoads_, {})) {
        const SceneFile* f = content_.scene(name);
        if (!f)
            warn("no scene named \"" + name + "\"");
        else
            buildScene(f->name, f->buildIndex, f->data, f->file.string(), true);
    }
}

// There is one slot for a replacing load, so the last request in a frame wins, while additive
// requests add up.
void Engine::loadScene(const std::string& name) { pendingLoad_ = LoadRequest{name, -1, false}; }
void Engine::loadScene(int buildIndex) { pendingLoad_ = LoadRequest{"", buildIndex, false}; }
void Engine::loadSceneAdditive(const std::string& name) { additiveLoads_.push_back(name); }

// A missing scene throws here, where the requested loads of endOfFrame() only warn.
void Engine::loadSceneNow(const std::string& name) {
    const SceneFile* f = content_.scene(name);
    if (!f) throw SceneDataError("no scene named \"" + name + "\" in " + content_.dir().string());
    buildScene(f->name, f->buildIndex, f->data, f->file.string(), false);
}

void Engine::loadSceneData(const std::string& name, int buildIndex, const Json& data, const std::string& where) {
    buildScene(name, buildIndex, data, where, false);
}

// Routine frames are destroyed before pending_ is cleared, as the handles do not own them. The
// lists of plain pointers are emptied before the objects they point to are released.
void Engine::clearScene() {
    for (auto& p : pending_)
        if (p.routine) p.routine.destroy();
    pending_.clear();
    unstarted_.clear();
    removeNow_.clear();
    frameList_.clear();
    lateList_.clear();
    animated_.clear();
    objects_.clear();
    templates_.clear();
    listsDirty_ = true;
}

}  // namespace sf
