// A scene-text level resource: the first byte picks the first or the second hub's level, the
// rest replaces its resource, then a walk about it in either frame order.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || tooLarge(size)) return 0;
    static const char* const kScenes[] = {"csd8", "secondhub"};
    const std::string scene = kScenes[data[0] & 1];
    const bool shuffle = (data[0] & 2) != 0;
    const std::string original = *content().text(scene);
    content().addText(scene, std::string(asText(data + 1, size - 1)));
    auto script = walkAbout();
    play(scene, 64, {.input = &script, .shuffle = shuffle});
    content().addText(scene, original);
    return 0;
}
