// An input script: read, then fed to a checkpoint level, a scene-text level or the title for a
// hundred frames (the first byte picks the scene and the frame order).
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || tooLarge(size)) return 0;
    static const char* const kScenes[] = {"azt1", "csd8", "secondhub", "Main", "Level1Manager", "PreMain"};
    const char* scene = kScenes[(data[0] & 0x7f) % 6];
    std::optional<sf::InputScript> script;
    try {
        script = sf::InputScript::parse(asText(data + 1, size - 1), "input.txt");
    } catch (const sf::InputScriptError&) {
        return 0;
    }
    play(scene, 100, {.input = &*script, .shuffle = (data[0] & 0x80) != 0});
    return 0;
}
