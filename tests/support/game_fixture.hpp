#pragma once
#include <memory>
#include <string>

#include "platform/engine.hpp"

namespace stonefall::testing {

// A headless game for scenario tests: every behaviour type registered, an in-memory content
// that a test fills, and an engine to step.
struct TestGame {
    sf::Content content;
    sf::Registry registry;
    std::unique_ptr<sf::Engine> engine;

    TestGame();
    // The real game content, for tests that play its scenes.
    static std::unique_ptr<TestGame> withGameContent();

    sf::Engine& e() { return *engine; }
    void load(const sf::Json& sceneData, const std::string& name = "Test", int buildIndex = 0);
    void run(int frames, float dt = 1.0f / 60.0f);
    sf::SceneObject& obj(const std::string& name);
};

}  // namespace stonefall::testing
