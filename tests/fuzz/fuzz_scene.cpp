// A scene file: the first byte picks which scene of the game the input stands in for (its name
// and build index matter to the hubs), the rest is read as that scene's JSON and played.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || tooLarge(size)) return 0;
    static const std::vector<std::string> names = content().sceneNames();
    const std::string& scene = names[data[0] % names.size()];
    sf::Json j;
    try {
        j = sf::parseJsonText(std::string(asText(data + 1, size - 1)), "scenes/fuzz.json");
    } catch (const sf::SceneDataError&) {
        return 0;
    }
    auto script = walkAbout();
    play(scene, 64, {.input = &script, .sceneData = &j});
    return 0;
}
