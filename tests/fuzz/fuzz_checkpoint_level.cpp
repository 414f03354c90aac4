// A checkpoint level text: the first level's text replaced by the input, then a walk about it.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (tooLarge(size)) return 0;
    static const std::string original = *content().text("levels/azt1");
    content().addText("levels/azt1", std::string(asText(data, size)));
    auto script = walkAbout();
    play("azt1", 64, {.input = &script});
    content().addText("levels/azt1", original);
    return 0;
}
