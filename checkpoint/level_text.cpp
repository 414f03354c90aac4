/*
 * Cuts a level text into a 32 by 32 grid of tokens and looks up what a token or board code stands
 * for in one constant table. The splitter doesn't check tokens against the table, so an unknown
 * one shows up only when it is looked up. Both lookups return a pointer into the static table,
 * which the caller must not free, or nullptr when no row matches.
 */
#include "checkpoint/level_text.hpp"

namespace stonefall {

namespace {

using P = plrScrpt;

// A template is named by pointer to member, so a row needs a hub to reach the actual link. Tokens
// and codes each occur once, so the order of rows doesn't matter. The two knight codes share one
// template, and the knight mirrors itself at start by the code in its cell. The two chests are the
// only rows whose depth differs between text (-3) and snapshot (-2).
const TemplateEntry kTable[] = {
    {.token = "0", .code = PlrCell::Empty, .templ = nullptr, .templName = "", .zText = 0, .zSnapshot = 0},
    {.token = "1", .code = PlrCell::Wall, .templ = nullptr, .templName = "", .zText = 0, .zSnapshot = 0},
    {.token = "2", .code = PlrCell::Diamond, .templ = &P::diamPurple, .templName = "diamPurple",
     .zText = -2, .zSnapshot = -2},
    {.token = "3", .code = PlrCell::Player, .templ = nullptr, .templName = "", .zText = 0, .zSnapshot = 0},
    {.token = "4", .code = PlrCell::SavePoint, .templ = &P::seiv, .templName = "seiv", .zText = -5, .zSnapshot = -5},
    {.token = "5", .code = PlrCell::Stone, .templ = &P::stone, .templName = "stone", .zText = -1, .zSnapshot = -1},
    {.token = "6", .code = PlrCell::Soil, .templ = &P::grass, .templName = "grass", .zText = -5, .zSnapshot = -5},
    {.token = "7", .code = PlrCell::HorizontalSnake, .templ = &P::zmei_7, .templName = "zmei_7",
     .zText = -2, .zSnapshot = -2},
    {.token = "8", .code = PlrCell::VerticalSnake, .templ = &P::zmei_8, .templName = "zmei_8",
     .zText = -2, .zSnapshot = -2},
    {.token = "9", .code = PlrCell::Box, .templ = &P::box, .templName = "box", .zText = -2, .zSnapshot = -2},
    {.token = "11", .code = PlrCell::Mine, .templ = &P::mine, .templName = "mine", .zText = -5, .zSnapshot = -5},
    {.token = "14", .code = PlrCell::SpikeLeft, .templ = &P::shipleft, .templName = "shipleft",
     .zText = -5, .zSnapshot = -5},
    {.token = "15", .code = PlrCell::DiamondChest, .templ = &P::sunduk, .templName = "sunduk",
     .zText = -3, .zSnapshot = -2},
    {.token = "16", .code = PlrCell::SpikeRight, .templ = &P::shipright, .templName = "shipright",
     .zText = -5, .zSnapshot = -5},
    {.token = "27", .code = PlrCell::ArenaHorizontalSnake, .templ = &P::defzmei_7, .templName = "defzmei_7",
     .zText = -1, .zSnapshot = -1},
    {.token = "28", .code = PlrCell::ArenaVerticalSnake, .templ = &P::defzmei_8, .templName = "defzmei_8",
     .zText = -1, .zSnapshot = -1},
    {.token = "30", .code = PlrCell::KeyChest, .templ = &P::sundukkey, .templName = "sundukkey",
     .zText = -3, .zSnapshot = -2},
    {.token = "37", .code = PlrCell::Bear, .templ = &P::Grizz, .templName = "Grizz", .zText = -1, .zSnapshot = -1},
    {.token = "44", .code = PlrCell::Lock, .templ = &P::doorkey, .templName = "doorkey", .zText = -1, .zSnapshot = -1},
    {.token = "45", .code = PlrCell::ArenaDoor, .templ = &P::doordefobject, .templName = "doordefobject",
     .zText = -1, .zSnapshot = -1},
    {.token = "46", .code = PlrCell::ArenaTrigger, .templ = &P::defobject, .templName = "defobject",
     .zText = -1, .zSnapshot = -1},
    {.token = "62", .code = PlrCell::Knight, .templ = &P::richar, .templName = "richar", .zText = -1, .zSnapshot = -1},
    {.token = "64", .code = PlrCell::KnightMirrored, .templ = &P::richar, .templName = "richar",
     .zText = -1, .zSnapshot = -1},
    {.token = "65", .code = PlrCell::BlastableWall, .templ = &P::breakwall2, .templName = "breakwall2",
     .zText = -1, .zSnapshot = -1},
    {.token = "66", .code = PlrCell::BreakableWall, .templ = &P::breakwall, .templName = "breakwall",
     .zText = -1, .zSnapshot = -1},
    {.token = "69", .code = PlrCell::SpikeTrap, .templ = &P::szhip, .templName = "szhip", .zText = -1, .zSnapshot = -1},
    {.token = "75", .code = PlrCell::Cart, .templ = &P::telega, .templName = "telega", .zText = -1, .zSnapshot = -1},
    {.token = "91", .code = PlrCell::HeavyBox, .templ = &P::box2, .templName = "box2", .zText = -2, .zSnapshot = -2},
    {.token = "93", .code = PlrCell::TntBox, .templ = &P::boxTnt, .templName = "boxTnt", .zText = -2, .zSnapshot = -2},
};

}  // namespace

// The whole token must match: "1" doesn't find "11", and "01" or " 1" finds nothing. No row has an
// empty token, so the blanks of a short level give nullptr.
const TemplateEntry* entryForToken(std::string_view token) {
    for (const auto& e : kTable)
        if (token == e.token) return &e;
    return nullptr;
}

// Codes that objects write for themselves, such as the knight's lower half or a lock's door, have
// no row and give nullptr.
const TemplateEntry* entryForCode(PlrCell code) {
    for (const auto& e : kTable)
        if (e.code == code) return &e;
    return nullptr;
}

LevelTokens splitLevelText(std::string_view text) {
    LevelTokens out;
    // Left in place, the mark would become part of the first token, which would then match no row.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    for (int x = 0; x < 32; ++x) {
        // A position one past the size means the last line is used up. A position equal to the
        // size still yields one empty line, as after a final line end. Lines beyond the 32nd are
        // ignored and leave `complete` true.
        if (pos > text.size()) {
            out.complete = false;
            break;
        }
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // A level saved with Windows line ends loads like the same level with plain ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t tpos = 0;
        for (int y = 0; y < 32; ++y) {
            // The same test within a line: for "1,2" the position goes 0, 2, 4, and 4 exceeds the
            // length 3, so the third token is missing. The break ends this line only; later lines
            // are still read.
            if (tpos > line.size()) {
                out.complete = false;
                break;
            }
            std::size_t comma = line.find(',', tpos);
            // Copied into a string, so the result doesn't depend on the text staying alive. Two
            // commas in a row give an empty token that counts as present: "5,,7" is three tokens.
            out.token[x][y] = std::string(line.substr(tpos, comma == std::string_view::npos ? std::string_view::npos : comma - tpos));
            tpos = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        }
    }
    return out;
}

}  // namespace stonefall
