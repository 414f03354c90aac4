#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "scenetext/hub.hpp"

namespace stonefall {

// The second hub's board: 50 x 50, holding whatever numbers its resource gives. Outside it every
// read finds a border wall, so no step or push leaves it.
using Level2Board = sf::Grid<ActCell, 50, 50, ActCell::EdgeWall>;

// What the player may step into on the second hub's board: air, a diamond, a web, a chest.
inline constexpr ActCodeSet kLevel2Enterable{ActCell::Empty, ActCell::Diamond, ActCell::Web, ActCell::Chest};

// On the second hub's board everything but air is ground, beams and wind included.
inline bool isLevel2Ground(ActCell c) { return c != ActCell::Empty; }

// An item of the second hub's resource read as a decimal integer: an optional sign, white space
// around it; nullopt when it is anything else or does not fit 32 bits.
std::optional<std::int32_t> parseBoardNumber(std::string_view item);

// The hub of the second kind of scene-text level: its board is read from the resource named
// after the scene with every item taken as a number, the player and the camera start at fixed
// places, and the player walks in half steps like on the main hub's board, into fewer codes.
// It has no key or violet counters, leaves the sound alone, never kills and loads no scene.
class Level2Manager : public sf::BehaviourOf<Level2Manager>, public SceneTextHub {
public:
    Level2Manager();

    Level2Board array2D;

    static void describe(sf::Describer<Level2Manager>& d);
    void create() override;
    void frame() override { walkFrame(); }
    void lateFrame() override { cameraFrame(); }

    ActCell cellAt(int x, int y) const override { return array2D.get(x, y); }
    void setCell(int x, int y, ActCell c) override { array2D.set(x, y, c); }
    sf::Engine& hubEngine() const override { return engine(); }
    sf::Behaviour& hubBehaviour() override { return *this; }

    // Where the player and the camera start, whatever the scene data says.
    static constexpr sf::Vec3 kPlayerStart{6, 30, -1};
    static constexpr sf::Vec3 kCameraStart{9, 30, -12};

private:
    void readResource();

    int i = -1;   // the column being read
    int j = -1;   // the row being read
};

}  // namespace stonefall
