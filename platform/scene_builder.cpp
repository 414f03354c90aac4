// Builds scene objects from scene data: parts, behaviours, field values, links, buttons.
#include <deque>
#include <map>
#include <set>

#include "platform/engine.hpp"

namespace sf {

// Works in two passes: the first makes the objects with their parts and bare behaviours and notes
// each in binds_, the second sets parents, field values and buttons. So a link may name an object
// that stands later in the data. binds_ and templateData_ point into the parsed JSON, which must
// stay in place until build() returns.
class SceneBuilder : public BindContext {
public:
    SceneBuilder(Engine& e, std::string scene, std::string where)
        : engine_(e), scene_(std::move(scene)), where_(std::move(where)) {}

    // Objects made by this build come first, then the engine's templates, then whatever
    // engine_.find() gives. Among equal names the first one made wins: an entry with three
    // positions makes three objects of one name, and a link to that name gets the first.
    SceneObject* resolve(const std::string& name) override {
        for (auto* o : made_)
            if (o->name == name) return o;
        if (auto* t = engine_.findTemplate(name)) return t;
        return engine_.find(name);
    }
    std::optional<std::string> textResource(const std::string& name) override { return engine_.content().text(name); }
    // The place is whatever at() was last given, so at() has to come before each check that may
    // fail. A bad scale in the third object is reported at /objects/2/scale; an empty path is
    // shown as "/".
    [[noreturn]] void fail(const std::string& message) override {
        throw SceneDataError(file_ + ": " + (path_.empty() ? "/" : path_) + ": " + message);
    }
    std::string bindingPlace() const override {
        if (!binding_) return {};
        return "object \"" + binding_->name + "\" of scene \"" + scene_ + "\"";
    }

    void build(const Json& data, bool additive);

private:
    // Work left for the second pass. The file is stored because file_ may have changed by then,
    // and objects made from one "positions" list share the same json.
    struct Pendingbind {
        SceneObject* object;
        const Json* json;
        std::string path;
        std::string file;
    };
    void includeTemplates(const Json& data);
    void makeObjects(const Json& list, const std::string& path, bool asTemplate);
    void makeEntry(const Json& j, const std::string& path, bool asTemplate);
    Json fromTemplate(const Json& j, const std::string& path);
    SceneObject* makeObject(const Json& j, Vec3 position, bool asTemplate);
    void bind(const Pendingbind& p);
    void at(std::string path) { path_ = std::move(path); }
    Vec3 vec(const Json& j) {
        Vec3 v;
        FieldCodec<Vec3>::fromJson(v, j, *this);
        return v;
    }

    Engine& engine_;
    std::string scene_;
    // The name messages use for the scene's own data; file_ starts from it and switches to a
    // template file while that one is read.
    std::string where_;
    const SceneObject* binding_ = nullptr;
    std::string file_;
    std::string path_;
    std::vector<SceneObject*> made_;
    std::vector<Pendingbind> binds_;
    // Entries of the named templates read so far, for "from" to copy. A later template of the same
    // name takes the earlier one's place.
    std::map<std::string, const Json*> templateData_;
    std::deque<Json> placed_;   // merged entries of placed templates; binds_ points into it
};

void SceneBuilder::includeTemplates(const Json& data) {
    if (!data.contains("include")) return;
    at("/include");
    if (!data["include"].is_array()) fail("expected a list of template file names");
    for (std::size_t i = 0; i < data["include"].size(); ++i) {
        at("/include/" + std::to_string(i));
        const Json& n = data["include"][i];
        if (!n.is_string()) fail("expected a template file name");
        const TemplateFile* t = engine_.content().templates(n.get<std::string>());
        if (!t) fail("no template file \"" + n.get<std::string>() + "\" in templates/");
        // Messages must name the included file while its lists are read. If something throws in
        // between, file_ is left as it is, so the handler in build() still reports the included
        // file.
        std::string keep = file_;
        file_ = t->file.string();
        at("");
        // A shared file holds templates, objects (a pause menu every level uses), or both.
        if (!t->data.is_object() || !(t->data.contains("templates") || t->data.contains("objects")))
            fail(t->data.is_object() ? "missing \"objects\" (or \"templates\")"
                                     : "expected {\"templates\": [...], \"objects\": [...]}");
        // Templates go first because an object's "from" finds only templates that have already
        // been read.
        if (t->data.contains("templates")) makeObjects(t->data["templates"], "/templates", true);
        if (t->data.contains("objects")) makeObjects(t->data["objects"], "/objects", false);
        file_ = keep;
    }
}

void SceneBuilder::makeObjects(const Json& list, const std::string& path, bool asTemplate) {
    at(path);
    if (!list.is_array()) fail("expected a list of objects");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        std::string p = path + "/" + std::to_string(i);
        at(p);
        if (!j.is_object()) fail("expected an object");
        static const std::set<std::string> known = {"name", "position", "positions", "scale", "rotation", "active",
                                                    "parent", "sprite", "animator", "sound", "button", "text",
                                                    "camera", "ui", "behaviours", "from"};
        for (auto& [k, _] : j.items())
            if (!known.count(k)) fail("unknown key \"" + k + "\"");
        if (asTemplate && j.contains("name") && j["name"].is_string()) templateData_[j["name"].get<std::string>()] = &j;
        if (j.contains("from")) {
            // A placed copy of a template: the template's data with this entry's keys on top.
            placed_.push_back(fromTemplate(j, p));
            // The second pass keeps a pointer to this merged entry. A deque's push_back leaves
            // references to its earlier elements valid; a vector could move them and leave the
            // pointers in binds_ dangling.
            makeEntry(placed_.back(), p, asTemplate);
            continue;
        }
        makeEntry(j, p, asTemplate);
    }
}

// Starts from a copy of the template's entry and lays this entry's keys over it. A key replaces
// the template's whole value, except "behaviours", which is merged slot by slot so that a placed
// copy can change one field and keep the rest.
Json SceneBuilder::fromTemplate(const Json& j, const std::string& p) {
    at(p + "/from");
    if (!j["from"].is_string()) fail("expected a template name");
    auto it = templateData_.find(j["from"].get<std::string>());
    if (it == templateData_.end()) fail("no template named \"" + j["from"].get<std::string>() + "\"");
    Json merged = *it->second;
    for (auto& [k, v] : j.items()) {
        if (k == "from") continue;
        if (k == "behaviours" && merged.contains("behaviours") && v.is_array()) {
            at(p + "/behaviours");
            Json& bs = merged["behaviours"];
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Item i changes the template's behaviour i if it names the same type or none;
                // otherwise it is added at the end. With template behaviours [Door, Gun], the list
                // [{"fields": {"speed": 5}}, {"type": "Lamp"}] sets speed on Door and leaves its
                // other fields, then appends Lamp, giving [Door, Gun, Lamp].
                if (i < bs.size() && v[i].is_object() && bs[i].is_object() &&
                    (!v[i].contains("type") || v[i]["type"] == bs[i]["type"])) {
                    if (v[i].contains("fields") && v[i]["fields"].is_object())
                        for (auto& [fk, fv] : v[i]["fields"].items()) bs[i]["fields"][fk] = fv;
                } else {
                    bs.push_back(v[i]);
                }
            }
            continue;
        }
        // The two keys exclude each other. makeEntry() looks at "positions" first, so a list left
        // over from the template would hide the single position given here.
        if (k == "position") merged.erase("positions");
        if (k == "positions") merged.erase("position");
        merged[k] = v;
    }
    return merged;
}

// Makes one object for each item of "positions", or a single one when that key is absent; an empty
// list makes none. Without any position the object gets a default Vec3.
void SceneBuilder::makeEntry(const Json& j, const std::string& p, bool asTemplate) {
    if (j.contains("positions")) {
        at(p + "/positions");
        if (!j["positions"].is_array()) fail("expected a list of positions");
        for (std::size_t k = 0; k < j["positions"].size(); ++k) {
            at(p + "/positions/" + std::to_string(k));
            Vec3 pos = vec(j["positions"][k]);
            // makeObject() takes the current path as the entry's own, so the path must go back
            // from the position to the entry before the call.
            at(p);
            SceneObject* o = makeObject(j, pos, asTemplate);
            binds_.push_back({o, &j, p, file_});
        }
    } else {
        Vec3 pos;
        if (j.contains("position")) {
            at(p + "/position");
            pos = vec(j["position"]);
        }
        at(p);
        SceneObject* o = makeObject(j, pos, asTemplate);
        binds_.push_back({o, &j, p, file_});
    }
}

// First pass for one object: sets up what needs no other object, hands it to the engine and
// attaches its behaviours with no field values yet. Parents, fields and button settings can name
// other objects and wait for bind().
SceneObject* SceneBuilder::makeObject(const Json& j, Vec3 position, bool asTemplate) {
    std::string p = path_;
    if (!j.contains("name") || !j["name"].is_string()) fail("every object needs a \"name\"");
    auto o = std::make_shared<SceneObject>(engine_, engine_.nextId_++, j["name"].get<std::string>());
    o->transform.position = position;
    if (j.contains("scale")) {
        at(p + "/scale");
        o->transform.scale = vec(j["scale"]);
        // The Vec3 reader fills a missing z with 0, which is right for a position but would
        // flatten a scale. [2, 3] becomes (2, 3, 1).
        if (j["scale"].size() == 2) o->transform.scale.z = 1;
    }
    if (j.contains("rotation")) {
        at(p + "/rotation");
        if (!saneNumber(j["rotation"])) fail("expected degrees (at most 1000000 either way)");
        o->transform.rotation = j["rotation"].get<float>();
    }
    if (j.contains("active")) {
        at(p + "/active");
        if (!j["active"].is_boolean()) fail("expected true or false");
        o->active_ = j["active"].get<bool>();
    }
    if (j.contains("sprite")) {
        at(p + "/sprite");
        const Json& s = j["sprite"];
        SpriteDisplay d;
        if (s.is_string()) {
            d.sprite = s.get<std::string>();
        } else if (s.is_object()) {
            if (s.contains("name")) {
                if (!s["name"].is_string()) fail("expected a sprite name");
                d.sprite = s["name"].get<std::string>();
            }
            // A value of the wrong kind makes get() throw a JSON exception; build() turns it into
            // a scene error at the path set above.
            if (s.contains("flipX")) d.flipX = s["flipX"].get<bool>();
            if (s.contains("enabled")) d.enabled = s["enabled"].get<bool>();
            if (s.contains("color")) {
                const Json& c = s["color"];
                if (!c.is_array() || c.size() != 4) fail("expected a colour [r, g, b, a]");
                for (const auto& e : c)
                    if (!saneNumber(e)) fail("expected a colour [r, g, b, a] of numbers");
                d.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
            }
        } else {
            fail("expected a sprite name or object");
        }
        o->sprite = d;
    }
    if (j.contains("animator")) {
        at(p + "/animator");
        if (!j["animator"].is_string()) fail("expected an animator graph name");
        auto g = engine_.content().sharedGraph(j["animator"].get<std::string>());
        if (!g) fail("no animator graph named \"" + j["animator"].get<std::string>() + "\"");
        o->animator.emplace(std::move(g));
    }
    if (j.contains("sound")) {
        at(p + "/sound");
        const Json& s = j["sound"];
        if (!s.is_object()) fail("expected {\"clip\": name, \"length\": seconds}");
        o->sound.emplace();
        if (s.contains("clip")) o->sound->clip = s["clip"].get<std::string>();
        if (s.contains("length")) {
            if (!saneNumber(s["length"]) || s["length"].get<double>() < 0) fail("expected the clip's length in seconds");
            o->sound->clipLength = s["length"].get<float>();
        }
    }
    if (j.contains("text")) {
        at(p + "/text");
        if (!j["text"].is_string()) fail("expected the label's text");
        o->text = TextLabel{j["text"].get<std::string>()};
    }
    if (j.contains("camera")) {
        at(p + "/camera");
        if (!j["camera"].is_boolean()) fail("expected true or false");
        o->camera = j["camera"].get<bool>();
    }
    if (j.contains("ui")) {
        at(p + "/ui");
        if (!j["ui"].is_boolean()) fail("expected true or false");
        o->ui = j["ui"].get<bool>();
    }
    // Only marks the object as having a button. bind() fills it in, as its bindings name objects
    // that may not exist yet.
    if (j.contains("button")) o->button.emplace();
    // Taken before the move, which leaves o empty; the rest of the function works through this
    // pointer.
    SceneObject* raw = o.get();
    engine_.addObject(std::move(o), asTemplate);
    if (j.contains("behaviours")) {
        at(p + "/behaviours");
        if (!j["behaviours"].is_array()) fail("expected a list of behaviours");
        for (std::size_t i = 0; i < j["behaviours"].size(); ++i) {
            at(p + "/behaviours/" + std::to_string(i));
            const Json& b = j["behaviours"][i];
            if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) fail("expected {\"type\": name, ...}");
            // A misspelt "fields" would drop every value silently.
            for (auto& [k, _] : b.items())
                if (k != "type" && k != "fields") fail("unknown key \"" + k + "\"");
            const TypeInfo* t = engine_.registry().find(b["type"].get<std::string>());
            if (!t) fail("unknown behaviour type \"" + b["type"].get<std::string>() + "\"");
            // bind() pairs entry i of this list with behaviour i of the object, so each entry has
            // to attach exactly one behaviour, in order.
            raw->attach(t->make());
        }
    }
    made_.push_back(raw);
    // Keyed by the object's address; buildScene() empties the map when the creation steps are
    // over.
    engine_.origins_[raw] = file_ + ": " + p;
    at(p);
    return raw;
}

// Second pass for one object, run when all objects of the build exist. It puts back the file and
// path of the entry, so that messages point to the data and not to the last object made.
void SceneBuilder::bind(const Pendingbind& pb) {
    file_ = pb.file;
    const Json& j = *pb.json;
    SceneObject* o = pb.object;
    binding_ = o;
    if (j.contains("parent")) {
        at(pb.path + "/parent");
        if (!j["parent"].is_string()) fail("expected an object name");
        SceneObject* parent = resolve(j["parent"].get<std::string>());
        if (!parent || parent == o) fail("no object named \"" + j["parent"].get<std::string>() + "\"");
        // A ring of parents would make every "is it shown" question loop for ever.
        for (const SceneObject* up = parent; up; up = up->parent())
            if (up == o) fail("\"" + o->name + "\" would become its own parent through \"" + parent->name + "\"");
        // Linking only after the walk keeps rings out, and so lets later walks come to an end. If
        // A already has parent B, giving B the parent A walks from A to B, meets the object itself
        // and fails.
        o->setParent(parent);
    }
    if (j.contains("behaviours")) {
        for (std::size_t i = 0; i < j["behaviours"].size(); ++i) {
            const Json& b = j["behaviours"][i];
            // The list and its types were checked in makeObject(), so the index and the entry's
            // shape can be relied on here. A behaviour without "fields" keeps the values it was
            // made with.
            Behaviour& beh = *o->behaviours()[i];
            const TypeInfo* t = beh.typeInfo();
            if (!b.contains("fields")) continue;
            std::string bp = pb.path + "/behaviours/" + std::to_string(i) + "/fields";
            at(bp);
            if (!b["fields"].is_object()) fail("expected {field: value}");
            for (auto& [name, value] : b["fields"].items()) {
                at(bp + "/" + name);
                const FieldInfo* f = t->field(name);
                if (!f) fail("\"" + t->name + "\" has no field \"" + name + "\"");
                // Fields described with state(), and those whose codec has no fromJson, have an
                // empty set function; calling it would throw std::bad_function_call with no place
                // in the message.
                if (!f->settable) fail("\"" + name + "\" cannot be set from scene data");
                // The builder passes itself as the context, so links inside the value are looked
                // up through resolve() and errors come back through fail().
                f->set(beh, value, *this);
            }
        }
    }
    if (j.contains("button")) {
        std::string p = pb.path + "/button";
        at(p);
        const Json& bj = j["button"];
        if (!bj.is_object()) fail("expected {\"interactable\": bool, \"onClick\": [...]}");
        if (bj.contains("interactable")) o->button->interactable = bj["interactable"].get<bool>();
        if (bj.contains("onClick")) {
            if (!bj["onClick"].is_array()) fail("expected a list of bindings");
            for (std::size_t i = 0; i < bj["onClick"].size(); ++i) {
                at(p + "/onClick/" + std::to_string(i));
                const Json& c = bj["onClick"][i];
                if (!c.is_object() || !c.contains("object") || !c.contains("op"))
                    fail("expected {\"object\": name, \"op\": operation}");
                ButtonBinding bind;
                bind.object = c["object"].get<std::string>();
                bind.op = c["op"].get<std::string>();
                if (c.contains("behaviour")) bind.behaviour = c["behaviour"].get<std::string>();
                // Operations take their argument as text, so other JSON values are written out: 3
                // becomes "3" and true becomes "true". A missing argument stays empty, which an
                // int operation reads as 0.
                if (c.contains("arg")) bind.arg = c["arg"].is_string() ? c["arg"].get<std::string>() : c["arg"].dump();
                SceneObject* target = resolve(bind.object);
                if (!target) fail("no object named \"" + bind.object + "\"");
                const OpInfo* found = nullptr;
                // Looks for the first behaviour that has the operation, limited to one type if
                // "behaviour" is given. The result serves only to check the binding; the listener
                // passes the names on and the engine looks them up at the click.
                for (const auto& b : target->behaviours()) {
                    const TypeInfo* t = b->typeInfo();
                    if (t && (bind.behaviour.empty() || t->name == bind.behaviour) && (found = t->op(bind.op))) break;
                }
                if (!found) fail("\"" + bind.object + "\" has no operation \"" + bind.op + "\"");
                // Checked while loading because wholeNumber() would quietly turn a bad argument
                // into 0 when the button is pressed.
                if (!found->accepts(bind.arg)) {
                    at(p + "/onClick/" + std::to_string(i) + "/arg");
                    fail("\"" + bind.op + "\" takes a whole number, not " + bind.arg);
                }
                // The listener outlives this builder, so it captures the engine's address and
                // copies of the link and the binding, never the builder itself. The link is asked
                // again on each call, since the target may be gone by then.
                Link<SceneObject> link(target);
                Engine* e = &engine_;
                o->button->bindings.push_back(bind);
                o->button->addListener([e, link, bind] {
                    if (SceneObject* t = link.get())
                        e->callOperation(*t, bind.behaviour, bind.op, bind.arg);
                    else
                        e->warn("the object \"" + bind.object + "\" of a button is gone");
                });
            }
        }
    }
}

// Included files come first, then the scene's templates, then its objects, so that each "from" can
// use what was read before it. Binding starts only after all three.
void SceneBuilder::build(const Json& data, bool additive) {
    file_ = where_;
    at("");
    if (!data.is_object()) fail("expected a scene object");
    (void)additive;
    // A misspelt key would leave the scene quietly empty.
    for (auto& [k, _] : data.items())
        if (k != "name" && k != "buildIndex" && k != "include" && k != "templates" && k != "objects")
            fail("unknown key \"" + k + "\"" +
                 (data.contains("objects") ? std::string() : std::string(": missing \"objects\", the scene's list")));
    // Errors raised by fail() are not JSON exceptions and pass through unchanged. JSON exceptions
    // are reported at the last path set, which is why the readers call at() even before a plain
    // get().
    try {
        includeTemplates(data);
        file_ = where_;
        if (data.contains("templates")) makeObjects(data["templates"], "/templates", true);
        if (data.contains("objects")) makeObjects(data["objects"], "/objects", false);
        for (const auto& b : binds_) bind(b);
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong kind somewhere nlohmann noticed before we did.
        fail(std::string("bad value: ") + e.what());
    }
}

// Replaces the current scene, or adds to it when additive is set. A replacing load clears the old
// scene before the data is checked, so a failed load ends with a cleared scene, not with the
// previous one. Errors are passed on to the caller.
void Engine::buildScene(const std::string& name, int buildIndex, const Json& data, const std::string& where,
                        bool additive) {
    if (!additive) {
        clearScene();
        sceneName_ = name;
        sceneIndex_ = buildIndex;
    }
    events_.add("scene", (additive ? "add " : "load ") + name);
    // An index, not a pointer or iterator, because objects_ grows during the build. Everything
    // from here on counts as new.
    std::size_t first = objects_.size();
    SceneBuilder builder(*this, name, where);
    try {
        builder.build(data, additive);
    } catch (...) {
        if (!additive) clearScene();
        throw;
    }
    // Every creation step of the new objects runs before any start step.
    std::vector<SceneObject*> fresh;
    // The list is taken before any creation step runs. A step may add objects to objects_, and
    // this loop does not visit those.
    for (std::size_t i = first; i < objects_.size(); ++i) fresh.push_back(objects_[i].get());
    building_ = true;
    try {
        for (SceneObject* o : fresh) {
            // Copied for the same reason: a behaviour attached during create() could otherwise
            // upset the loop over the object's own list.
            std::vector<Behaviour*> bs;
            for (const auto& b : o->behaviours()) bs.push_back(b.get());
            creating_.push_back({o, nullptr});
            for (Behaviour* b : bs) b->create();
            creating_.pop_back();
        }
    } catch (...) {
        // A throwing create() skips its pop_back(), so the stack is emptied here, and building_ is
        // reset on this way out as well.
        creating_.clear();
        building_ = false;
        origins_.clear();
        if (!additive) clearScene();
        throw;
    }
    building_ = false;
    origins_.clear();
}

}  // namespace sf
