/*
 * Builds a Content from a folder of JSON and text files and answers look-ups in it by name or
 * build index. JSON text goes through parseJsonText, which checks nesting first, then parses, then
 * turns a parser error into a SceneDataError with line and column. Errors in the shape of parsed
 * data go through fail instead, which names the place by its path inside the JSON. Content::load
 * gathers everything in a local object, so an error on the way leaves the caller with no half-read
 * content. The look-ups that return raw pointers point into the containers here, so later
 * additions can end or change what they point to.
 */
#include "platform/content.hpp"

#include <algorithm>

#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace sf {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Line and column (from 1) of byte `at` of `text`.
std::string place(const std::string& text, std::size_t at) {
    at = std::min(at, text.size());
    int line = 1, col = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// The parser itself keeps its own stack, but copying or comparing a value recurses once per
// level: a file nested thousands deep would run the stack out long after it was read.
void checkDepth(const std::string& text, const std::string& where) {
    // This is a scan for brackets, not a parse: surplus closing brackets just take the count below
    // zero and are left for the parser to report.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside strings do not count as nesting.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly kMaxJsonDepth levels pass; the error is placed at the bracket that opens one
            // more.
            if (++depth > kMaxJsonDepth)
                throw SceneDataError(where + ":" + place(text, i) + ": nested deeper than " +
                                     std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

namespace {

// The DOM parser, told where an error was: nlohmann gives the place of a syntax error but not of
// a number too large for any type, which it reports through the same call.
struct PlacedDomParser : nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    // The true turns exceptions on in the base parser, which parseJsonText relies on to learn of
    // an error.
    explicit PlacedDomParser(json& result) : Base(result, true) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        // The place has to be stored before the base is called, because the base throws from its
        // parse_error.
        errorAt = position;
        errorToken = token;
        return Base::parse_error(position, token, ex);
    }
    std::size_t errorAt = 0;
    std::string errorToken;
};

// nlohmann's message without its own prefix and place ("[json.exception.parse_error.101] parse
// error at line 2, column 5: "): the place is said once, ours.
std::string reason(std::string what) {
    // A rfind from position 0 is a test for a prefix. Each cut is made only if its prefix and its
    // end mark are both found, so a message of another form comes through unchanged.
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    if (what.rfind("parse error", 0) == 0)
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return what;
}

}  // namespace

json parseJsonText(const std::string& text, const std::string& where) {
    // This must come before the parse: once a value nested too deep exists, copying it is already
    // a danger to the stack.
    checkDepth(text, where);
    json result;
    PlacedDomParser sax(result);
    try {
        // The result need not be looked at, since an error throws; reaching the return means the
        // whole text was parsed.
        json::sax_parse(text, &sax);
        return result;
    } catch (const json::exception& e) {
        // A syntax error is placed at the byte it stopped on; a number too large at its start.
        std::size_t at = 0;
        // The byte in a parse_error counts from 1 and place() wants an offset from 0, hence the
        // minus one; 0 stays 0 so that the unsigned value does not wrap. Other errors use what the
        // parser recorded, which is the position after the token: at position 12 with a token of 5
        // bytes, the number starts at 7.
        if (const auto* pe = dynamic_cast<const json::parse_error*>(&e))
            at = pe->byte == 0 ? 0 : pe->byte - 1;
        else if (sax.errorAt >= sax.errorToken.size())
            at = sax.errorAt - sax.errorToken.size();
        throw SceneDataError(where + ":" + place(text, at) + ": " + reason(e.what()));
    }
}

std::string readDataFile(const fs::path& file) {
    std::string text;
    ReadStatus status = readSmallFile(file, text);
    if (status != ReadStatus::Ok) throw SceneDataError(file.string() + ": " + readFailure(status));
    return text;
}

json readJsonFile(const fs::path& file) { return parseJsonText(readDataFile(file), file.string()); }

namespace {

// The path is written like a JSON pointer, with list places from 0: "/states/2/next" is the next
// of the third state. An empty path stands for the whole document and is printed as "/".
[[noreturn]] void fail(const std::string& where, const std::string& path, const std::string& why) {
    throw SceneDataError(where + ": " + (path.empty() ? "/" : path) + ": " + why);
}

// Leaving the key out is accepted when it is not required and gives an empty string, but a value
// of another type is an error either way.
std::string str(const json& j, const char* key, const std::string& where, const std::string& path, bool required = true) {
    if (!j.contains(key)) {
        if (required) fail(where, path, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!j[key].is_string()) fail(where, path + "/" + key, "expected a string");
    return j[key].get<std::string>();
}

}  // namespace

// Reads the shape of the graph first and checks the names of states afterwards, when all states
// are known. An unknown key is ignored.
AnimatorGraph parseGraph(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "", "expected an animator graph object");
    AnimatorGraph g;
    g.name = str(j, "name", where, "");
    g.start = str(j, "start", where, "");
    if (j.contains("params")) {
        if (!j["params"].is_array()) fail(where, "/params", "expected a list of names");
        for (std::size_t i = 0; i < j["params"].size(); ++i) {
            if (!j["params"][i].is_string()) fail(where, "/params/" + std::to_string(i), "expected a name");
            g.params.push_back(j["params"][i].get<std::string>());
        }
    }
    if (!j.contains("states") || !j["states"].is_array()) fail(where, "/states", "expected a list of states");
    for (std::size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        std::string p = "/states/" + std::to_string(i);
        if (s.is_string()) {
            // A bare string is short for a state with length 0, no next state and no events.
            g.states.push_back({s.get<std::string>(), 0, "", {}});
            continue;
        }
        if (!s.is_object()) fail(where, p, "expected a state name or object");
        AnimState st;
        st.name = str(s, "name", where, p);
        if (s.contains("length")) {
            // Zero is allowed and means that the state has no end of its own.
            if (!saneNumber(s["length"]) || s["length"].get<double>() < 0) fail(where, p + "/length", "expected seconds");
            st.length = s["length"].get<float>();
        }
        st.next = str(s, "next", where, p, false);
        if (s.contains("events")) {
            if (!s["events"].is_array()) fail(where, p + "/events", "expected a list");
            for (std::size_t k = 0; k < s["events"].size(); ++k) {
                const json& e = s["events"][k];
                std::string ep = p + "/events/" + std::to_string(k);
                if (!e.is_object() || !e.contains("at") || !saneNumber(e["at"])) fail(where, ep, "expected {\"at\": seconds, \"op\": name}");
                st.events.push_back({e["at"].get<float>(), str(e, "op", where, ep)});
            }
        }
        g.states.push_back(std::move(st));
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) fail(where, "/transitions", "expected a list");
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            const json& t = j["transitions"][i];
            std::string p = "/transitions/" + std::to_string(i);
            if (!t.is_object()) fail(where, p, "expected a transition object");
            AnimTransition tr;
            // Without a "from" the string stays empty, which stands for any state.
            tr.from = str(t, "from", where, p, false);
            tr.to = str(t, "to", where, p);
            if (t.contains("when")) {
                if (!t["when"].is_object()) fail(where, p + "/when", "expected {param: true|false}");
                for (auto& [k, v] : t["when"].items()) {
                    if (!v.is_boolean()) fail(where, p + "/when/" + k, "expected true or false");
                    tr.when.emplace_back(k, v.get<bool>());
                }
            }
            g.transitions.push_back(std::move(tr));
        }
    }
    // This waits until the list is complete because a state may name one that comes later in the
    // file as its next.
    for (std::size_t i = 0; i < g.states.size(); ++i) {
        const auto& s = g.states[i];
        if (!s.next.empty() && !g.state(s.next))
            fail(where, "/states/" + std::to_string(i) + "/next", "no state named \"" + s.next + "\"");
    }
    for (std::size_t i = 0; i < g.transitions.size(); ++i) {
        const auto& t = g.transitions[i];
        if (!g.state(t.to)) fail(where, "/transitions/" + std::to_string(i) + "/to", "no state named \"" + t.to + "\"");
    }
    if (!g.state(g.start)) fail(where, "/start", "no state named \"" + g.start + "\"");
    return g;
}

// Reads the folder in a fixed order and stops at the first error. The folder itself must exist,
// while each file and subfolder looked for in it may be absent.
Content Content::load(const fs::path& dir) {
    Content c;
    c.dir_ = dir;
    if (!fs::is_directory(dir)) throw SceneDataError(dir.string() + ": no content folder here");

    auto sorted = [](const fs::path& d, const std::string& ext, bool recursive) {
        std::vector<fs::path> files;
        if (!fs::is_directory(d)) return files;
        if (recursive) {
            for (const auto& e : fs::recursive_directory_iterator(d))
                if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
        } else {
            for (const auto& e : fs::directory_iterator(d))
                if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
        }
        // Directory iterators give no fixed order. Sorting makes the result repeatable: which of
        // two scenes is reported as the second, or which of two graphs of one name stays (the
        // later file).
        std::sort(files.begin(), files.end());
        return files;
    };

    if (fs::exists(dir / "settings.json")) c.readSettings(readJsonFile(dir / "settings.json"), (dir / "settings.json").string());
    if (fs::exists(dir / "looks.json")) c.readLooks(readJsonFile(dir / "looks.json"), (dir / "looks.json").string());
    for (const auto& f : sorted(dir / "animators", ".json", false)) c.addGraph(parseGraph(readJsonFile(f), f.string()));
    for (const auto& f : sorted(dir / "templates", ".json", false)) c.addTemplates(f.stem().string(), readJsonFile(f), f);
    for (const auto& f : sorted(dir / "text", ".txt", true)) {
        // The name is the path below text/ without its extension and with forward slashes on every
        // platform: text/help/intro.txt becomes "help/intro".
        fs::path rel = fs::relative(f, dir / "text");
        rel.replace_extension();
        c.addText(rel.generic_string(), readDataFile(f));
    }
    for (const auto& f : sorted(dir / "scenes", ".json", false)) {
        json s = readJsonFile(f);
        std::string w = f.string();
        if (!s.is_object()) fail(w, "", "expected a scene object");
        std::string name = str(s, "name", w, "");
        if (!s.contains("buildIndex") || !s["buildIndex"].is_number_integer()) fail(w, "/buildIndex", "expected a whole number");
        int index = s["buildIndex"].get<int>();
        // The check belongs here because addScene would quietly replace the earlier scene.
        if (c.scene(name)) fail(w, "/name", "a second scene named \"" + name + "\"");
        // Only indexes from 0 up must be unique; several scenes may share a negative one.
        if (index >= 0 && c.scene(index)) fail(w, "/buildIndex", "build index " + std::to_string(index) + " is taken");
        c.addScene(name, index, std::move(s), f);
    }
    return c;
}

void Content::readSettings(const json& s, const std::string& w) {
    if (!s.is_object()) fail(w, "", "expected an object");
    // Values are collected in locals that start from the defaults, so a key left out goes back to
    // its default instead of keeping what an earlier read had set.
    std::string first = "Main";
    AdSettings ads;
    if (s.contains("firstScene")) first = str(s, "firstScene", w, "");
    if (s.contains("ads")) {
        const json& a = s["ads"];
        if (!a.is_object()) fail(w, "/ads", "expected an object");
        if (a.contains("appId")) ads.appId = str(a, "appId", w, "/ads");
        if (a.contains("bannerUnitId")) ads.bannerUnitId = str(a, "bannerUnitId", w, "/ads");
        if (a.contains("interstitialUnitId")) ads.interstitialUnitId = str(a, "interstitialUnitId", w, "/ads");
    }
    // The members are touched only now, after the last check that can throw.
    firstScene = std::move(first);
    this->ads = std::move(ads);
}

void Content::readLooks(const json& l, const std::string& w) {
    if (!l.is_object()) fail(w, "", "expected {sprite: {glyph, color}}");
    std::map<std::string, Look> looks;
    for (auto& [k, v] : l.items()) {
        if (!v.is_object()) fail(w, "/" + k, "expected {\"glyph\": ..., \"color\": ...}");
        // Keys left out keep the defaults of Look, a white "?" that is not drawn in front.
        Look look;
        if (v.contains("glyph")) look.glyph = str(v, "glyph", w, "/" + k);
        if (v.contains("color")) look.color = str(v, "color", w, "/" + k);
        if (v.contains("name")) look.name = str(v, "name", w, "/" + k);
        if (v.contains("front")) {
            if (!v["front"].is_boolean()) fail(w, "/" + k + "/front", "expected true or false");
            look.front = v["front"].get<bool>();
        }
        looks[k] = look;
    }
    looks_ = std::move(looks);
}

void Content::addScene(const std::string& name, int buildIndex, json data, fs::path file) {
    // A scene added under a name already there takes its place: a test stands its own board in
    // for a level of the game's content that a button loads by name.
    for (auto& s : scenes_)
        if (s.name == name) {
            // The scene keeps its place in the list, so a pointer from scene() now shows the new
            // data.
            s = {name, buildIndex, std::move(file), std::move(data)};
            return;
        }
    // Growing the vector may move its elements, so pointers from scene() must not be kept across
    // this.
    scenes_.push_back({name, buildIndex, std::move(file), std::move(data)});
}

void Content::addGraph(AnimatorGraph g) {
    // The name is copied out first because the graph is moved away on the next line.
    std::string n = g.name;
    auto made = std::make_shared<const AnimatorGraph>(std::move(g));
    made->program();   // states and parameters by number from the start
    // The content lets go of the graph that had this name; it lives on only while someone holds a
    // shared pointer to it.
    graphs_[n] = std::move(made);
}

void Content::addTemplates(const std::string& name, json data, fs::path file) {
    templates_[name] = {std::move(file), std::move(data)};
}

const SceneFile* Content::scene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// Returns the first match, which matters for negative indexes and for scenes added in code, where
// addScene does not check that an index is free.
const SceneFile* Content::scene(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

// Map entries stay where they are, so the pointer survives adding other names; adding the same
// name again changes what it shows.
const TemplateFile* Content::templates(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

// The plain pointer does not keep the graph alive. Use sharedGraph where the graph may be replaced
// while in use.
const AnimatorGraph* Content::graph(const std::string& name) const {
    auto it = graphs_.find(name);
    return it == graphs_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const AnimatorGraph> Content::sharedGraph(const std::string& name) const {
    auto it = graphs_.find(name);
    return it == graphs_.end() ? nullptr : it->second;
}

// Returns a copy, and nullopt tells a missing text from an empty one.
std::optional<std::string> Content::text(const std::string& name) const {
    auto it = texts_.find(name);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

// The pointer lasts until the next successful readLooks, which replaces the whole table.
const Look* Content::look(const std::string& sprite) const {
    auto it = looks_.find(sprite);
    return it == looks_.end() ? nullptr : &it->second;
}

std::vector<std::string> Content::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : scenes_) out.push_back(s.name);
    return out;
}

}  // namespace sf
