#pragma once
#include <array>
#include <string>
#include <string_view>

#include "checkpoint/hub.hpp"

namespace stonefall {

// One row of the table that ties a level-text token (and a board code) to its template.
struct TemplateEntry {
    const char* token;
    PlrCell code;
    sf::Link<sf::SceneObject> plrScrpt::*templ;   // nullptr: the code creates nothing
    const char* templName;
    float zText;       // draw depth when made from the level text
    float zSnapshot;   // draw depth when made from the save-point snapshot
};

// Exact, character by character; nullptr for a token the game does not know.
const TemplateEntry* entryForToken(std::string_view token);
const TemplateEntry* entryForCode(PlrCell code);

// The tokens of a level text: line x, token y. Line ends may be LF or CRLF and a leading
// byte-order mark is skipped. Missing lines or tokens come back empty (unrecognised);
// `complete` tells whether the text had all 32 x 32.
struct LevelTokens {
    std::array<std::array<std::string, 32>, 32> token;
    bool complete = true;
};
LevelTokens splitLevelText(std::string_view text);

}  // namespace stonefall
