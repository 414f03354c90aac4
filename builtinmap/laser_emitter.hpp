#pragma once
#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// The laser emitter of the laser level: a block the player pushes a whole cell left or right by
// walking against it, with a beam of three segment objects that move along. A box standing on a
// segment's cell hides that segment and those after it, an edge wall on the third segment's cell
// hides the third; a hidden segment is moved behind the tiles. The beam harms no one: a player
// standing on a shown segment only gets a "player die" line in the debug log.
class SamlazScript final : public sf::BehaviourOf<SamlazScript> {
public:
    sf::Link<Level3lazManager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<sf::SceneObject> laz1, laz2, laz3;
    sf::Link<Sw> sw;

    // Depths of a segment: in front of the tiles while shown, behind them while hidden.
    static constexpr float kShown = -1, kHidden = 2;

    static void describe(sf::Describer<SamlazScript>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

private:
    void push(Level3lazManager& m);
    void beam(Level3lazManager& m, sf::SceneObject* s[3]);
    void playerOnShown(const sf::SceneObject* const* segments, int count);

    sf::Vec3 pos;
    sf::Vec3 posl[3];
    float speed = 4;
};

}  // namespace stonefall
