#pragma once
// What every fuzz target shares: the real content of the game loaded once, every behaviour
// type registered, and a short headless run of a scene with the statics cleared first. Errors
// the readers report (bad scene data, a bad input script) are the expected answer to most
// inputs; anything else that escapes is a fault and ends the run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.hpp"

namespace stonefall::fuzz {

// The game's content, read from the content folder once per process. Targets may replace a
// text, graph or template file for one input and put it back afterwards.
sf::Content& content();
const sf::Registry& registry();

// Runs `scene` headless for `frames` frames with the given input source (or none): creation
// order, or the seeded shuffle when `shuffle`. Reported scene data errors are swallowed.
struct Run {
    sf::InputSource* input = nullptr;
    bool shuffle = false;
    sf::Prefs* prefs = nullptr;                              // borrowed for the run
    std::function<void(sf::Engine&)> eachFrame;              // after every frame
    const sf::Json* sceneData = nullptr;                     // build this in place of the scene's file
};
void play(const std::string& scene, int frames, const Run& run = {});

// A short walk about the board: every direction held in turn, a swipe, Escape twice.
sf::InputScript walkAbout();

// The names of the content's files under `folder` (templates, animators), without ".json".
std::vector<std::string> fileNames(const std::string& folder);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fuzz input too large to be one of our files is refused by every reader before it is parsed;
// the targets skip it to spend their time on what the readers do read.
inline bool tooLarge(std::size_t size) { return size > (std::size_t(1) << 20); }

}  // namespace stonefall::fuzz
