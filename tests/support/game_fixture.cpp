/*
 * Wires content, a registry of behaviours and an engine into a game that tests load with scene
 * data and step frame by frame.
 */
#include "support/game_fixture.hpp"

#include <gtest/gtest.h>

#include "app/register_all.hpp"

namespace stonefall::testing {

TestGame::TestGame() {
    registerAll(registry);
    engine = std::make_unique<sf::Engine>(content, registry);
}

std::unique_ptr<TestGame> TestGame::withGameContent() {
    auto g = std::make_unique<TestGame>();
    g->content = sf::Content::load(STONEFALL_CONTENT_DIR);
    // The constructor built its engine before this content was loaded, so a new one is made from
    // it.
    g->engine = std::make_unique<sf::Engine>(g->content, g->registry);
    return g;
}

void TestGame::load(const sf::Json& sceneData, const std::string& name, int buildIndex) {
    // A name already in the content keeps its entry, while the engine still gets the data passed
    // here.
    if (!content.scene(name)) content.addScene(name, buildIndex, sceneData, "test:" + name);
    engine->loadSceneData(name, buildIndex, sceneData, "test:" + name);
}

void TestGame::run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine->step(dt);
}

sf::SceneObject& TestGame::obj(const std::string& name) {
    sf::SceneObject* o = engine->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}

}  // namespace stonefall::testing
