#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animator.hpp"
#include "platform/services.hpp"

namespace sf {

// How the views draw a sprite: one glyph and a colour name.
struct Look {
    std::string glyph = "?";
    std::string color = "white";
    std::string name;   // what the thing is, for a view's legend ("stone", "purple diamond")
    // Drawn over whatever shares its cell in a view of one character a cell, whatever its z: the
    // player, who would else vanish into an open gate or a web the pictures show him through.
    bool front = false;
};

struct SceneFile {
    std::string name;
    int buildIndex = -1;
    std::filesystem::path file;
    nlohmann::json data;
};

struct TemplateFile {
    std::filesystem::path file;
    nlohmann::json data;
};

// The scene data of a game: scenes, shared template files, animator graphs, text resources,
// the sprite look table and the settings. Everything is read and checked up front, so a bad
// file is reported before the first frame.
class Content {
public:
    // Throws SceneDataError naming the file and the place.
    static Content load(const std::filesystem::path& dir);
    // For tests: an empty content to which scenes and graphs are added in code.
    Content() = default;

    void addScene(const std::string& name, int buildIndex, nlohmann::json data, std::filesystem::path file = {});
    // A graph added under a name already there takes its place for the animators made from
    // then on; those already playing keep the one they were made with.
    void addGraph(AnimatorGraph g);
    void addText(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    void addTemplates(const std::string& name, nlohmann::json data, std::filesystem::path file = {});
    // The settings file and the look table, each read whole in place of what was there; `where`
    // names the file in errors (SceneDataError), which leave everything as it was.
    void readSettings(const nlohmann::json& data, const std::string& where);
    void readLooks(const nlohmann::json& data, const std::string& where);

    const SceneFile* scene(const std::string& name) const;
    const SceneFile* scene(int buildIndex) const;
    const TemplateFile* templates(const std::string& name) const;
    const AnimatorGraph* graph(const std::string& name) const;
    // The same, shared with the animators that play it.
    std::shared_ptr<const AnimatorGraph> sharedGraph(const std::string& name) const;
    std::optional<std::string> text(const std::string& name) const;
    const Look* look(const std::string& sprite) const;
    const std::map<std::string, Look>& looks() const { return looks_; }
    std::vector<std::string> sceneNames() const;

    const std::filesystem::path& dir() const { return dir_; }
    AdSettings ads;
    std::string firstScene = "Main";

private:
    std::filesystem::path dir_;
    std::vector<SceneFile> scenes_;
    std::map<std::string, TemplateFile> templates_;
    std::map<std::string, std::shared_ptr<const AnimatorGraph>> graphs_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, Look> looks_;
};

// Reads a JSON file; a syntax error names the file, line and column, and so does nesting too
// deep to be scene data. Files past kMaxDataFileBytes are refused unread.
nlohmann::json readJsonFile(const std::filesystem::path& file);
// The same for a text already in memory; `where` names it in errors.
nlohmann::json parseJsonText(const std::string& text, const std::string& where);
// A whole text file of content (at most kMaxDataFileBytes), or SceneDataError naming it.
std::string readDataFile(const std::filesystem::path& file);
// Builds an animator graph from its data; `where` names the file in errors.
AnimatorGraph parseGraph(const nlohmann::json& j, const std::string& where);

}  // namespace sf
