// A shared template file: the first byte picks one of the game's template files, the rest
// replaces it, and every scene that includes it is played a little.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

namespace {

bool includes(const sf::Json& scene, const std::string& name) {
    if (!scene.contains("include") || !scene["include"].is_array()) return false;
    for (const auto& n : scene["include"])
        if (n == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || tooLarge(size)) return 0;
    static const std::vector<std::string> names = fileNames("templates");
    const std::string& name = names[data[0] % names.size()];
    sf::Json j;
    try {
        j = sf::parseJsonText(std::string(asText(data + 1, size - 1)), "templates/" + name + ".json");
    } catch (const sf::SceneDataError&) {
        return 0;
    }
    const sf::TemplateFile original = *content().templates(name);
    content().addTemplates(name, j, original.file);
    int played = 0;
    for (const auto& scene : content().sceneNames()) {
        if (!includes(content().scene(scene)->data, name)) continue;
        auto script = walkAbout();
        play(scene, 32, {.input = &script});
        if (++played == 2) break;
    }
    content().addTemplates(name, original.data, original.file);
    return 0;
}
