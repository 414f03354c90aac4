#pragma once
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace stonefall {

// The level data of one scene, if it is a level: its level text (checkpoint) or level resource
// (scene-text) has the board's size and only codes the reader knows, it places the player once,
// and the player's start is open (after the first frame his cell still holds him, and not all
// four cells around it are wall). Each problem names the file and the place: line and column
// for a text, the cell for a board.
void checkLevelData(const sf::Content& content, const sf::Registry& registry, const std::string& scene,
                    std::vector<std::string>& problems);

// The built-in map tables: each holds width x height cells of codes the built-in-map rules know.
void checkMapTables(std::vector<std::string>& problems);

}  // namespace stonefall
