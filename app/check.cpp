/*
 * Loads a content folder, builds each scene in it on a headless engine and gathers what is wrong
 * into one Findings, printed at the end. Each scene is first built with its templates, then its
 * level data is checked, then its raw JSON is walked for sprites without a look and buttons that
 * open absent scenes. The built-in map tables and the template files follow once, after the
 * scenes. Problems decide the result; missing scenes are only listed.
 */
#include "app/check.hpp"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/check_levels.hpp"
#include "app/register_all.hpp"
#include "platform/engine.hpp"
#include "shell/scene_operations.hpp"

namespace stonefall {

namespace fs = std::filesystem;

namespace {

// The button operations that open a scene, and the scene each opens: the shell's own table of
// the menus' and pause menus' operations, and the level buttons, each named as its level.
const std::map<std::string, std::string>& sceneOperations() {
    // Filled once, on first use. emplace keeps the entry already there, so an operation of the
    // shell's table wins over a level of the same name.
    static const std::map<std::string, std::string> ops = [] {
        std::map<std::string, std::string> m;
        for (const SceneOperation& o : kSceneOperations) m.emplace(o.op, o.scene);
        for (const SceneName& level : kLevelScenes) m.emplace(level.text, level.text);
        return m;
    }();
    return ops;
}

struct Findings {
    std::vector<std::string> problems;
    std::map<std::string, std::vector<std::string>> missing;   // scene -> the places naming it
};

// Walks one file's data for object entries (their sprites) and button bindings (the scenes
// they open), keeping the place of each as a path into the file.
void walk(const sf::Content& content, const sf::Json& j, const std::string& file, const std::string& path,
          Findings& f) {
    if (j.is_object()) {
        if (j.contains("object") && j.contains("op") && j["op"].is_string()) {
            // An operation that is not in the table is passed over.
            auto it = sceneOperations().find(j["op"].get<std::string>());
            if (it != sceneOperations().end() && !content.scene(it->second))
                f.missing[it->second].push_back(file + ": " + path + "/op");
        }
        // A "sprite" key alone is not enough: one of the other three keys must stand beside it
        // before the entry is taken for an object.
        if (j.contains("sprite") && (j.contains("name") || j.contains("from") || j.contains("behaviours"))) {
            const sf::Json& s = j["sprite"];
            // The sprite is either a plain string or an object with a string "name"; other shapes
            // give an empty name, which is not looked up.
            std::string sprite = s.is_string() ? s.get<std::string>()
                                 : s.is_object() && s.contains("name") && s["name"].is_string()
                                     ? s["name"].get<std::string>()
                                     : std::string();
            if (!sprite.empty() && !content.look(sprite))
                f.problems.push_back(file + ": " + path + "/sprite: the sprite \"" + sprite +
                                     "\" has no look in looks.json");
        }
        // Each level adds its key or index to the path: the third element of an array under the
        // root key "a" is "/a/2".
        for (auto& [k, v] : j.items()) walk(content, v, file, path + "/" + k, f);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) walk(content, j[i], file, path + "/" + std::to_string(i), f);
    }
}

void buildScene(const sf::Content& content, const sf::Registry& registry, const sf::SceneFile& scene,
                Findings& f) {
    const std::string file = scene.file.empty() ? "scene \"" + scene.name + "\"" : scene.file.string();
    // A new engine for each scene, so that the log read at the end holds this scene's warnings
    // alone.
    sf::Engine engine(content, registry);
    engine.app().platform = "Headless";
    try {
        engine.loadSceneNow(scene.name);
    } catch (const sf::SceneDataError& e) {
        f.problems.push_back(e.what());
        return;
    }
    // Every template must make an object; its creation steps run as it is made.
    std::vector<const sf::SceneObject*> templates;
    // The pointers are copied first, so the loop below does not depend on the engine's own list
    // staying unchanged while creation steps run.
    for (const auto& t : engine.templates()) templates.push_back(t.get());
    for (const auto* t : templates) {
        try {
            if (!engine.instantiate(t, {}))
                f.problems.push_back(file + ": the template \"" + t->name + "\" makes no object");
        } catch (const std::exception& e) {
            f.problems.push_back(file + ": the template \"" + t->name + "\" fails to make an object: " + e.what());
        }
    }
    // Read last, to take in the warnings of both the load and the templates.
    for (const auto& w : engine.log().warnings()) f.problems.push_back(file + ": while building: " + w);
}

}  // namespace

int checkContent(const fs::path& dir, std::ostream& out) {
    Findings f;
    // The optional lets the load stand inside the try while the content outlives it.
    std::optional<sf::Content> loaded;
    try {
        loaded = sf::Content::load(dir);
    } catch (const sf::SceneDataError& e) {
        out << "problems:\n  " << e.what() << "\n1 problem\n";
        return 1;
    }
    const sf::Content& content = *loaded;
    sf::Registry registry;
    registerAll(registry);
    std::vector<std::string> names = content.sceneNames();
    if (names.empty()) f.problems.push_back(dir.string() + ": the content folder is empty (no scenes/*.json in it)");
    for (const auto& name : names) {
        const sf::SceneFile* scene = content.scene(name);
        buildScene(content, registry, *scene, f);
        checkLevelData(content, registry, name, f.problems);
        walk(content, scene->data, scene->file.empty() ? name : scene->file.string(), "", f);
    }
    checkMapTables(f.problems);
    std::error_code ec;
    if (fs::is_directory(dir / "templates", ec)) {
        // The set sorts the paths; a directory iterator gives them in no fixed order, and the
        // output would vary with it.
        std::set<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir / "templates", ec))
            if (e.path().extension() == ".json") files.insert(e.path());
        for (const auto& p : files) walk(content, sf::readJsonFile(p), p.string(), "", f);
    }
    if (!f.problems.empty()) {
        out << "problems:\n";
        for (const auto& p : f.problems) out << "  " << p << '\n';
    }
    if (!f.missing.empty()) {
        out << "missing scenes (named, not built yet; they do not fail the check):\n";
        for (const auto& [scene, places] : f.missing) {
            // An entry is made only together with its first place, so front() exists. Three places
            // print the first "and 2 more".
            out << "  \"" << scene << "\" named at " << places.front();
            if (places.size() > 1) out << " and " << places.size() - 1 << " more";
            out << '\n';
        }
    }
    out << names.size() << " scenes checked: " << f.problems.size() << " problem"
        << (f.problems.size() == 1 ? "" : "s") << ", " << f.missing.size() << " missing scene"
        << (f.missing.size() == 1 ? "" : "s") << '\n';
    return f.problems.empty() ? 0 : 1;
}

}  // namespace stonefall
