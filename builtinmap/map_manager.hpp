#pragma once
#include <string>
#include <string_view>

#include "builtinmap/cells.hpp"
#include "builtinmap/maps/tables.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// What every built-in-map manager shares: the board copied from its map table at construction,
// the tiles laid at its start, and the player and camera put at their starts. Each walker design
// derives from it and adds its own per-frame step; `Derived` is the level's own manager class.
//
// `Traits` gives the level's data:
//   static constexpr int W, H;                 the board size, the table's size
//   static constexpr std::string_view table;   the map table's name
//   static constexpr MapCodeSet background;    codes that get a background tile
//   static constexpr sf::Vec3 start;           the player's start, z its draw layer
//   static constexpr sf::Vec3 cameraStart;     the camera's start, z -12
//   static constexpr bool edgeWallTiles;       optional, true unless given: lay the outline tiles
template <class Derived, class Traits>
class MapManagerBase : public sf::BehaviourOf<Derived> {
public:
    static constexpr int W = Traits::W;
    static constexpr int H = Traits::H;
    using Board = MapBoard<W, H>;

    Board array2D;
    sf::Vec3 pospl;
    sf::Vec3 poscamera;
    sf::Link<sf::SceneObject> mcamera;
    sf::Link<sf::SceneObject> edgewall, backgr, wall;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    // Diamonds taken so far. No rule reads it: the level has no end, and the count is there for
    // whoever watches the level (the runner's dump, a solution's check).
    int diamondsTaken = 0;

    // Off the board this reads as rock.
    MapCell cellAt(int x, int y) const { return array2D.get(x, y); }
    // Whether the board holds the level's table (false: the table was missing or of another
    // size, and the board is solid rock).
    bool boardFromTable() const { return fromTable_; }

    // Shows one of the manager's sprites on the player; `field` names it in the warning when it
    // is not set. Sprite walkers show every step this way; on animated walker levels pushers
    // show `r2` and `l2`, breaking walls `l2`, `u2` and `d2`.
    void showOnPlayer(const std::string& sprite, const char* field) {
        sf::SceneObject* p = player.get();
        if (!p) return;   // startShared() warns about the missing player
        if (sprite.empty()) {
            this->warnOnce(std::string("sprite ") + field,
                           std::string("the sprite \"") + field + "\" is not set; the player keeps his picture");
            return;
        }
        if (!p->sprite) p->sprite.emplace();
        p->sprite->sprite = sprite;
    }

    // The shared part of the describe() table; each design adds its own fields after it.
    static void describeShared(sf::Describer<Derived>& d) {
        using B = MapManagerBase;
        d.field("pospl", &B::pospl).field("poscamera", &B::poscamera);
        d.link("mcamera", &B::mcamera).link("edgewall", &B::edgewall).link("backgr", &B::backgr);
        d.link("wall", &B::wall).link("player", &B::player).link("sw", &B::sw);
        d.field("array2D", &B::array2D);
        d.state("diamondsTaken", &B::diamondsTaken);
    }

protected:
    MapManagerBase() { fillFromTable(); }
    MapManagerBase(const MapManagerBase&) = default;
    MapManagerBase& operator=(const MapManagerBase&) = default;

    static constexpr bool edgeWallTiles() {
        if constexpr (requires { Traits::edgeWallTiles; })
            return Traits::edgeWallTiles;
        else
            return true;
    }

    // The steps of the start that every design shares, after its own first steps.
    void startShared() {
        if (!fromTable_)
            this->warnOnce("table", "no map table \"" + std::string(Traits::table) + "\" of " +
                                  std::to_string(W) + " x " + std::to_string(H) + "; the board is solid rock");
        layTiles();
        placePlayer();
        placeCamera();
    }

    // Column by column, bottom to top, one tile for each cell by the code it holds now. The tiles
    // are scenery: they stay as laid whatever the cell holds later.
    void layTiles() {
        for (int x = 0; x < W; ++x) {
            for (int y = 0; y < H; ++y) {
                const MapCell c = array2D.get(x, y);
                if (c == MapCell::EdgeWall) {
                    if (edgeWallTiles()) makeTile(edgewall, "edgewall", x, y);
                } else if (Traits::background.has(c)) {
                    makeTile(backgr, "backgr", x, y);
                } else if (c == MapCell::Rock) {
                    makeTile(wall, "wall", x, y);
                }
            }
        }
    }

    // The player's code goes into his start cell at once where the table left it open, so
    // nothing falls, rolls or is pushed into it while he stands there before his first step.
    void placePlayer() {
        pospl = Traits::start;
        const int sx = int(pospl.x), sy = int(pospl.y);
        if (array2D.get(sx, sy) == MapCell::Empty) array2D.set(sx, sy, MapCell::Player);
        if (sf::SceneObject* p = player.get())
            p->setPosition(pospl);
        else
            this->warnOnce("player", "no player is linked; nobody is placed");
    }

    void placeCamera() {
        poscamera = Traits::cameraStart;
        if (sf::SceneObject* cam = mcamera.get())
            cam->setPosition(poscamera);
        else
            this->warnOnce("mcamera", "no camera is linked; the view stays where it is");
    }

private:
    void fillFromTable() {
        const MapTable* t = findMapTable(Traits::table);
        fromTable_ = t && t->width == W && t->height == H;
        if (!fromTable_) {
            array2D.fill(MapCell::Rock);
            return;
        }
        // A Player code the table holds away from the level's start marks no one: it is open cave,
        // so the board never shows two players and no rule takes that cell for his.
        const int sx = int(Traits::start.x), sy = int(Traits::start.y);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const auto c = static_cast<MapCell>(t->at(x, y));
                const bool stale = c == MapCell::Player && (x != sx || y != sy);
                array2D.set(x, y, stale ? MapCell::Empty : c);
            }
    }

    void makeTile(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y) {
        // Without the template the code stays on the board; only the picture is missing.
        this->instantiateOrWarn(tmpl, name, {float(x), float(y), 0}, "its cells get no tile");
    }

    bool fromTable_ = false;
};

}  // namespace stonefall
