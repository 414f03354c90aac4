// Scene data of the real game made bad in the ways that once crashed it: every one is an error
// naming the file and the field, the half-built scene is gone, and the next load works.
#include <gtest/gtest.h>

#include "checkpoint/hub.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

struct BadEdit {
    const char* label;
    const char* scene;
    const char* type;    // the behaviour whose field is set
    const char* field;
    sf::Json value;      // null: the name of the object the behaviour is on
    const char* fragment;
};

// A hub's template link naming the hub itself would copy the hub, whose copy copies itself
// again from its creation step, until the stack runs out.
const BadEdit kEdits[] = {
    {"CheckpointHubStoneIsTheHub", "azt1", "plrScrpt", "stone", nullptr, "which is being created"},
    {"SceneTextHubWallIsTheHub", "csd8", "Act1LevManager", "wall", nullptr, "which is being created"},
};

class BadGameScene : public ::testing::TestWithParam<BadEdit> {};

TEST_P(BadGameScene, IsAnErrorNamingTheFieldAndTheNextLoadWorks) {
    const BadEdit& c = GetParam();
    resetCheckpointStatics();
    auto g = TestGame::withGameContent();
    const sf::SceneFile* file = g->content.scene(c.scene);
    ASSERT_NE(file, nullptr);
    sf::Json data = file->data;
    std::string path;
    for (std::size_t i = 0; i < data["objects"].size() && path.empty(); ++i) {
        sf::Json& o = data["objects"][i];
        if (!o.contains("behaviours")) continue;
        for (std::size_t k = 0; k < o["behaviours"].size(); ++k) {
            sf::Json& b = o["behaviours"][k];
            if (b["type"] != c.type) continue;
            b["fields"][c.field] = c.value.is_null() ? o["name"] : c.value;
            path = "/objects/" + std::to_string(i) + "/behaviours/" + std::to_string(k) + "/fields/" + c.field;
            break;
        }
    }
    ASSERT_FALSE(path.empty()) << "no " << c.type << " in " << c.scene;
    try {
        g->e().loadSceneData(c.scene, file->buildIndex, data, "scenes/bad.json");
        ADD_FAILURE() << "no error";
    } catch (const sf::SceneDataError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("scenes/bad.json: " + path + ": "), std::string::npos) << m;
        EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
    }
    EXPECT_TRUE(g->e().objects().empty());
    resetCheckpointStatics();
    g->e().loadSceneNow(c.scene);
    g->run(3);
    EXPECT_FALSE(g->e().objects().empty());
}

INSTANTIATE_TEST_SUITE_P(Edits, BadGameScene, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
