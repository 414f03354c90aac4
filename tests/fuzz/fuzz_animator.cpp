// An animator graph: the first byte picks one of the game's graphs, the rest is read as its
// file and, when it reads, takes that graph's place in a level that uses it.
#include "fuzz_common.hpp"

using namespace stonefall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || tooLarge(size)) return 0;
    static const std::vector<std::string> names = fileNames("animators");
    static const char* const kScenes[] = {"azt1", "csd8", "secondhub", "Level1Manager", "Main", "sample"};
    const std::string& name = names[data[0] % names.size()];
    const char* scene = kScenes[data[1] % (sizeof kScenes / sizeof *kScenes)];
    const std::string where = "animators/" + name + ".json";
    sf::AnimatorGraph g;
    try {
        g = sf::parseGraph(sf::parseJsonText(std::string(asText(data + 2, size - 2)), where), where);
    } catch (const sf::SceneDataError&) {
        return 0;
    }
    static std::map<std::string, sf::AnimatorGraph> originals;
    if (!originals.count(name)) originals.emplace(name, *content().graph(name));
    g.name = name;   // one file, one graph: it stands for the one it replaces
    content().addGraph(std::move(g));
    auto script = walkAbout();
    play(scene, 64, {.input = &script});
    content().addGraph(originals.at(name));
    return 0;
}
