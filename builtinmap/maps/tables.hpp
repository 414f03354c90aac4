#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace stonefall {

// A built-in level map: width x height signed 32-bit cell codes stored column by column, so
// element x * height + y holds cell (x, y), rows counted upward from the bottom. The tables are
// constant data; a manager's board is a copy of one.
struct MapTable {
    std::string_view name;
    int width = 0;
    int height = 0;
    const std::int32_t* cells = nullptr;

    int size() const { return width * height; }
    std::int32_t element(int i) const { return cells[i]; }
    std::int32_t at(int x, int y) const { return cells[x * height + y]; }
};

namespace maps {
extern const MapTable map1, map14, map2csd2, map2csdm1, map2cdsm, map3laz, map4pervuy;
extern const MapTable map3tel, map41mod, map2ships, map2csdm221, map2pref, map13, map16, map17;
extern const MapTable map3egdlaz2, map3pref, map3te2;
extern const MapTable map12, map15, map3lazm;
extern const MapTable map3box, mapproto;
}  // namespace maps

// Every table, in a fixed order.
std::span<const MapTable* const> mapTables();
// The table of that name; nullptr when there is none.
const MapTable* findMapTable(std::string_view name);

}  // namespace stonefall
