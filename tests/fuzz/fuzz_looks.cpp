// The sprite look table: read in place of the game's, then a level drawn by the terminal view
// every few frames.
#include "app/terminal_view.hpp"
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || tooLarge(size)) return 0;
    static const sf::Json original = sf::readJsonFile(content().dir() / "looks.json");
    static const char* const kScenes[] = {"azt1", "csd8", "Level1Manager", "Main"};
    try {
        content().readLooks(sf::parseJsonText(std::string(asText(data + 1, size - 1)), "looks.json"), "looks.json");
    } catch (const sf::SceneDataError&) {
        content().readLooks(original, "looks.json");
        return 0;
    }
    auto script = walkAbout();
    std::size_t drawn = 0;
    play(kScenes[data[0] % 4], 32, {.input = &script, .eachFrame = [&](sf::Engine& e) {
                                        if (e.frameCount() % 8 == 0) drawn += stonefall::renderFrame(e, 40, 16, true).size();
                                    }});
    content().readLooks(original, "looks.json");
    return drawn == 1;   // keeps the drawing from being optimised away; libFuzzer ignores the value
}
