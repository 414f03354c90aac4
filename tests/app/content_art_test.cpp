// Every picture and sound the content names exists, so the window never falls back to a plain
// rectangle or silence for something a scene shows or plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& key) {
    std::set<std::string> out;
    const std::regex re("\"" + key + "\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& e : fs::recursive_directory_iterator(STONEFALL_CONTENT_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.insert((*it)[1]);
    }
    return out;
}

TEST(ContentArt, EverySpriteTheContentNamesHasAPicture) {
    std::set<std::string> sprites = namesIn("sprite");
    std::ifstream in(fs::path(STONEFALL_CONTENT_DIR) / "looks.json");
    const nlohmann::json looks = nlohmann::json::parse(in);   // kept alive while its items are read
    for (const auto& item : looks.items()) sprites.insert(item.key());
    ASSERT_FALSE(sprites.empty());
    for (const auto& name : sprites)
        EXPECT_TRUE(fs::is_regular_file(fs::path(STONEFALL_CONTENT_DIR) / "art" / (name + ".svg")))
            << "no picture for sprite \"" << name << "\" (run python3 scripts/make_art.py)";
}

TEST(ContentArt, EveryClipTheContentNamesHasASound) {
    const std::set<std::string> clips = namesIn("clip");
    ASSERT_FALSE(clips.empty());
    for (const auto& name : clips)
        EXPECT_TRUE(fs::is_regular_file(fs::path(STONEFALL_CONTENT_DIR) / "sounds" / (name + ".wav")))
            << "no sound for clip \"" << name << "\" (run python3 scripts/make_sounds.py)";
}

}  // namespace
