// The settings file: read in place of the game's, then its first scene played, level exits
// and their advertising included.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (tooLarge(size)) return 0;
    static const sf::Json original = sf::readJsonFile(content().dir() / "settings.json");
    try {
        content().readSettings(sf::parseJsonText(std::string(asText(data, size)), "settings.json"), "settings.json");
        auto script = walkAbout();
        play(content().firstScene, 64, {.input = &script});
    } catch (const sf::SceneDataError&) {
    }
    content().readSettings(original, "settings.json");
    return 0;
}
