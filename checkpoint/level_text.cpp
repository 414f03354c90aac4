#include "checkpoint/level_text.hpp"

namespace stonefall {

namespace {

using P = plrScrpt;

const TemplateEntry kTable[] = {
    {"0", PlrCell::Empty, nullptr, "", 0, 0},
    {"1", PlrCell::Wall, nullptr, "", 0, 0},
    {"2", PlrCell::Diamond, &P::diamPurple, "diamPurple", -2, -2},
    {"3", PlrCell::Player, nullptr, "", 0, 0},
    {"4", PlrCell::SavePoint, &P::seiv, "seiv", -5, -5},
    {"5", PlrCell::Stone, &P::stone, "stone", -1, -1},
    {"6", PlrCell::Soil, &P::grass, "grass", -5, -5},
    {"7", PlrCell::HorizontalSnake, &P::zmei_7, "zmei_7", -2, -2},
    {"8", PlrCell::VerticalSnake, &P::zmei_8, "zmei_8", -2, -2},
    {"9", PlrCell::Box, &P::box, "box", -2, -2},
    {"11", PlrCell::Mine, &P::mine, "mine", -5, -5},
    {"14", PlrCell::SpikeLeft, &P::shipleft, "shipleft", -5, -5},
    {"15", PlrCell::DiamondChest, &P::sunduk, "sunduk", -3, -2},
    {"16", PlrCell::SpikeRight, &P::shipright, "shipright", -5, -5},
    {"27", PlrCell::ArenaHorizontalSnake, &P::defzmei_7, "defzmei_7", -1, -1},
    {"28", PlrCell::ArenaVerticalSnake, &P::defzmei_8, "defzmei_8", -1, -1},
    {"30", PlrCell::KeyChest, &P::sundukkey, "sundukkey", -3, -2},
    {"37", PlrCell::Bear, &P::Grizz, "Grizz", -1, -1},
    {"44", PlrCell::Lock, &P::doorkey, "doorkey", -1, -1},
    {"45", PlrCell::ArenaDoor, &P::doordefobject, "doordefobject", -1, -1},
    {"46", PlrCell::ArenaTrigger, &P::defobject, "defobject", -1, -1},
    {"62", PlrCell::Knight, &P::richar, "richar", -1, -1},
    {"64", PlrCell::KnightMirrored, &P::richar, "richar", -1, -1},
    {"65", PlrCell::BlastableWall, &P::breakwall2, "breakwall2", -1, -1},
    {"66", PlrCell::BreakableWall, &P::breakwall, "breakwall", -1, -1},
    {"69", PlrCell::SpikeTrap, &P::szhip, "szhip", -1, -1},
    {"75", PlrCell::Cart, &P::telega, "telega", -1, -1},
    {"91", PlrCell::HeavyBox, &P::box2, "box2", -2, -2},
    {"93", PlrCell::TntBox, &P::boxTnt, "boxTnt", -2, -2},
};

}  // namespace

const TemplateEntry* entryForToken(std::string_view token) {
    for (const auto& e : kTable)
        if (token == e.token) return &e;
    return nullptr;
}

const TemplateEntry* entryForCode(PlrCell code) {
    for (const auto& e : kTable)
        if (e.code == code) return &e;
    return nullptr;
}

LevelTokens splitLevelText(std::string_view text) {
    LevelTokens out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    for (int x = 0; x < 32; ++x) {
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
            if (tpos > line.size()) {
                out.complete = false;
                break;
            }
            std::size_t comma = line.find(',', tpos);
            out.token[x][y] = std::string(line.substr(tpos, comma == std::string_view::npos ? std::string_view::npos : comma - tpos));
            tpos = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        }
    }
    return out;
}

}  // namespace stonefall
