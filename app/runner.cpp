#include "app/runner.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/register_all.hpp"
#include "app/terminal_view.hpp"
#include "platform/dump.hpp"
#include "platform/engine.hpp"

namespace stonefall {

std::string defaultContentDir() {
    if (const char* d = std::getenv("STONEFALL_CONTENT"); d && *d) return d;
    return STONEFALL_CONTENT_DIR;
}

namespace {

struct Options {
    std::string scene;
    int frames = -1;
    std::string input;
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    sf::FrameOrder order = sf::FrameOrder::Creation;
    std::string dump = "all";
    bool json = false;
    std::string content;
    std::string platform = "Headless";
    std::string prefs;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse(const std::vector<std::string>& args, bool play) {
    Options o;
    o.content = defaultContentDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        auto number = [&](auto& out) {
            const std::string& v = value();
            try {
                std::size_t used = 0;
                if constexpr (std::is_same_v<std::decay_t<decltype(out)>, float>)
                    out = std::stof(v, &used);
                else
                    out = static_cast<std::decay_t<decltype(out)>>(std::stoll(v, &used));
                if (used != v.size()) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                throw UsageError(a + ": \"" + v + "\" is not a number");
            }
        };
        if (a == "--frames") number(o.frames);
        else if (a == "--input") o.input = value();
        else if (a == "--dt") number(o.dt);
        else if (a == "--seed") number(o.seed);
        else if (a == "--order") {
            const std::string& v = value();
            if (v == "creation") o.order = sf::FrameOrder::Creation;
            else if (v == "shuffle") o.order = sf::FrameOrder::Shuffle;
            else throw UsageError("--order takes creation or shuffle");
        } else if (a == "--dump") {
            o.dump = value();
            if (o.dump != "objects" && o.dump != "events" && o.dump != "all")
                throw UsageError("--dump takes objects, events or all");
        } else if (a == "--json") o.json = true;
        else if (a == "--content") o.content = value();
        else if (a == "--platform") o.platform = value();
        else if (a == "--prefs") o.prefs = value();
        else if (!a.empty() && a[0] == '-') throw UsageError("unknown option " + a);
        else if (o.scene.empty()) o.scene = a;
        else throw UsageError("one scene only");
    }
    if (!play) {
        if (o.scene.empty()) throw UsageError("run needs a SCENE");
        if (o.frames < 0) throw UsageError("run needs --frames N");
        if (o.dt <= 0) throw UsageError("--dt must be above 0");
    }
    return o;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        Options o = parse(args, false);
        sf::Content content = sf::Content::load(o.content);
        sf::Registry registry;
        registerAll(registry);
        sf::Engine engine(content, registry);
        engine.app().platform = o.platform;
        engine.random().seed(o.seed);
        engine.setFrameOrder(o.order, o.seed);
        if (!o.prefs.empty()) engine.setPrefs(std::make_unique<sf::FilePrefs>(o.prefs, &engine.events(), &engine.log()));
        std::optional<sf::InputScript> script;
        if (!o.input.empty()) {
            script = sf::InputScript::fromFile(o.input);
            engine.setInputSource(&*script);
        }
        engine.loadSceneNow(o.scene);
        for (int f = 0; f < o.frames && !engine.app().quitRequested; ++f) engine.step(o.dt);
        sf::Json report;
        report["scene"] = engine.activeSceneName();
        report["frames"] = engine.frameCount();
        report["time"] = engine.time();
        report["timeScale"] = engine.timeScale();
        if (o.dump != "events") report["objects"] = sf::dumpObjects(engine);
        if (o.dump != "objects") {
            report["events"] = sf::dumpEvents(engine);
            sf::Json prefs = sf::Json::object();
            if (auto* mp = dynamic_cast<sf::MemoryPrefs*>(&engine.prefs()))
                for (const auto& [k, v] : mp->values()) prefs[k] = v;
            report["prefs"] = prefs;
        }
        if (o.json) {
            out << report.dump(2) << '\n';
        } else {
            out << "scene " << engine.activeSceneName() << " after " << engine.frameCount() << " frames, time "
                << engine.time() << ", time scale " << engine.timeScale() << '\n';
            if (report.contains("objects")) out << "== objects\n" << sf::formatObjects(report["objects"]);
            if (report.contains("events")) {
                out << "== events\n" << sf::formatEvents(report["events"]);
                out << "== prefs\n";
                for (auto& [k, v] : report["prefs"].items()) out << k << " = " << v.dump() << '\n';
            }
        }
        return 0;
    } catch (const UsageError& e) {
        err << "stonefall run: " << e.what() << '\n';
        return 2;
    } catch (const sf::SceneDataError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    } catch (const sf::InputScriptError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    }
}

int playCommand(const std::vector<std::string>& args, std::ostream& err) {
    try {
        Options o = parse(args, true);
        sf::Content content = sf::Content::load(o.content);
        sf::Registry registry;
        registerAll(registry);
        sf::Engine engine(content, registry);
        engine.app().platform = "Linux";
        engine.random().seed(std::uint32_t(std::random_device{}()));
        engine.setPrefs(std::make_unique<sf::FilePrefs>(
            o.prefs.empty() ? sf::userDataDir() / "progress.json" : std::filesystem::path(o.prefs), &engine.events(),
            &engine.log()));
        engine.loadSceneNow(o.scene.empty() ? content.firstScene : o.scene);
        return runTerminal(engine, err);
    } catch (const UsageError& e) {
        err << "stonefall play: " << e.what() << '\n';
        return 2;
    } catch (const sf::SceneDataError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace stonefall
