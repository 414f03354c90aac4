/*
 * Keeps pointers to the built-in map tables in one fixed list and finds a table by comparing names
 * from the front.
 */
#include "builtinmap/maps/tables.hpp"

#include <array>

namespace stonefall {

namespace {
// The length is spelled out: a 24th pointer fails to compile, while a missing one leaves a null
// entry that findMapTable would dereference.
const std::array<const MapTable*, 23> kTables{
    &maps::map1,        &maps::map14,     &maps::map2csd2,  &maps::map2csdm1,   &maps::map2cdsm, &maps::map3laz,
    &maps::map4pervuy,  &maps::map3tel,   &maps::map41mod,  &maps::map2ships,   &maps::map2csdm221,
    &maps::map2pref,    &maps::map13,     &maps::map16,     &maps::map17,       &maps::map3egdlaz2,
    &maps::map3pref,    &maps::map3te2,   &maps::map12,     &maps::map15,       &maps::map3lazm,
    &maps::map3box,     &maps::mapproto};
}  // namespace

std::span<const MapTable* const> mapTables() { return kTables; }

const MapTable* findMapTable(std::string_view name) {
    for (const MapTable* t : kTables)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace stonefall
