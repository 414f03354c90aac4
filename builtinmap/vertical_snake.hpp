#pragma once
#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "builtinmap/half_step_walker.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The snake of a half-step walker level: it crawls up or down its column a cell at a time
// through open cave and turns round at anything else, the player included, whom it does not
// hurt. It goes half a second after a stone's code comes to stand in its cell, and leaves that
// code there.
class SnakeVer5 final : public MapMover<SnakeVer5, Level15Manager> {
public:
    bool ff = false;   // true while it crawls up
    sf::Link<Sw> sw;   // nothing uses it

    SnakeVer5() { speed = 2; }
    static void describe(sf::Describer<SnakeVer5>& d);
    void start() override;
    void frame() override;

    float glideSpeed() const { return speed; }
    bool dying() const { return dying_; }

private:
    void up(Level15Manager& m);
    void down(Level15Manager& m);
    void crawl(Level15Manager& m, int dy);

    int x = 0, y = 0;   // the start cell; nothing reads it
    float t = 0;        // nothing uses it
    bool dying_ = false;
};

}  // namespace stonefall
