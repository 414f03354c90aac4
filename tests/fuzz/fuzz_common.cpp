/*
 * Loads the game's content and behaviour registry on first use and keeps both for the life of the
 * process, while each scene run gets an engine of its own. The content is shared and mutable, so
 * what a target replaces stays in place for later runs until it is put back. A run clears the
 * static state, seeds the engine and steps it until the frame count or a quit request.
 */
#include "fuzz_common.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/register_all.hpp"
#include "checkpoint/hub.hpp"
#include "shell/pause_menu.hpp"

namespace stonefall::fuzz {

namespace {

std::string contentDir() {
    if (const char* d = std::getenv("STONEFALL_CONTENT"); d && *d) return d;
    return STONEFALL_CONTENT_DIR;
}

}  // namespace

sf::Content& content() {
    // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
    static sf::Content* c = new sf::Content(sf::Content::load(contentDir()));
    return *c;
}

const sf::Registry& registry() {
    static sf::Registry* r = [] {
        auto* reg = new sf::Registry;
        registerAll(*reg);
        return reg;
    }();
    return *r;
}

void play(const std::string& scene, int frames, const Run& run) {
    resetCheckpointStatics();
    clearLevelStatics();
    sf::Engine engine(content(), registry());
    // Fixed seeds let the same input replay the same run.
    engine.random().seed(7);
    engine.setFrameOrder(run.shuffle ? sf::FrameOrder::Shuffle : sf::FrameOrder::Creation, 7);
    if (run.input) engine.setInputSource(run.input);
    // setPrefs takes a unique_ptr, but run.prefs stays the caller's: the engine gets this
    // forwarding wrapper instead.
    struct Borrowed : sf::Prefs {
        sf::Prefs& p;
        explicit Borrowed(sf::Prefs& q) : p(q) {}
        bool hasKey(const std::string& k) const override { return p.hasKey(k); }
        int getInt(const std::string& k, int fb) const override { return p.getInt(k, fb); }
        void setInt(const std::string& k, int v) override { p.setInt(k, v); }
        void deleteAll() override { p.deleteAll(); }
    };
    if (run.prefs) engine.setPrefs(std::make_unique<Borrowed>(*run.prefs));
    try {
        if (run.sceneData) {
            const sf::SceneFile* f = content().scene(scene);
            engine.loadSceneData(scene, f ? f->buildIndex : 99, *run.sceneData, "scenes/fuzz.json");
        } else {
            engine.loadSceneNow(scene);
        }
        // Quit is tested before a step, so eachFrame still sees the frame that raised it.
        for (int f = 0; f < frames && !engine.app().quitRequested; ++f) {
            engine.step(1.0f / 30.0f);
            if (run.eachFrame) run.eachFrame(engine);
        }
    } catch (const sf::SceneDataError&) {
        // Bad scene data is reported to the player, at the start or by the frame that loads it.
    }
}

sf::InputScript walkAbout() {
    // The last event falls on frame 58, so a run of 64 frames plays the whole script.
    static const char* const kScript =
        "0 screen 1080 1920\n"
        "2 key d down\n12 key d up\n14 key s down\n24 key s up\n"
        "26 key a down\n36 key a up\n38 key w down\n48 key w up\n"
        "50 touch began 540 800\n51 touch moved 700 800\n52 touch ended 700 800\n"
        "54 escape\n58 escape\n";
    return sf::InputScript::parse(kScript, "walk about");
}

std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(contentDir()) / folder))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps an index taken from input bytes on the same
    // file.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace stonefall::fuzz
