/*
 * Plays the walk-in that opens a level. start hides the player and shuts the door's cell on the
 * board, frame moves a figure cell by cell and lowers the door, and finish swaps the figure for
 * the player. fm stays true until that swap, and k counts the steps taken.
 */
#include "scenetext/level_start.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/stand_in.hpp"

namespace stonefall {

void BeginText2csd1::describe(sf::Describer<BeginText2csd1>& d) {
    using B = BeginText2csd1;
    d.link("brd", &B::brd).link("playerBeg", &B::playerBeg).link("dver", &B::dver);
    d.state("posplb", &B::posplb).state("posdver", &B::posdver).state("k", &B::k).state("fm", &B::fm);
}

void BeginText2csd1::start() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        engine().warn("BeginText2csd1 on \"" + object().name + "\": no hub linked; there is no walk-in");
        fm = false;
        return;
    }
    if (sf::SceneObject* fig = playerBeg.get()) posplb = fig->position();
    if (sf::SceneObject* door = dver.get()) {
        posdver = door->position();
        // The door slides into this cell later; from now on it is shut for the whole level.
        hub->array2D.set(int(posdver.x), int(posdver.y - 1), ActCell::EntranceDoor);
    } else {
        engine().warn("BeginText2csd1 on \"" + object().name + "\": no entrance door linked");
    }
    // Must come before the finish below, which shows the player again.
    hidePlayerFor(*hub);
    if (!playerBeg) {
        // Without a figure there is nothing to wait for: the player starts at once.
        engine().warn("BeginText2csd1 on \"" + object().name + "\": no walk-in figure linked; the player starts at once");
        finish();
    }
}

void BeginText2csd1::finish() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    showSprite(playerBeg.get(), false);
    showPlayerAgain(*hub);
    fm = false;
}

void BeginText2csd1::frame() {
    Act1LevManager* hub = brd.get();
    sf::SceneObject* fig = playerBeg.get();
    if (!hub || !fig) return;
    // Each arrival sets the next target. A figure starting at x = 2 is sent to 3, 4, 5, 6 and 7
    // while k goes from 0 to 5, and reaching 7 ends the walk. The door gets its lower target with
    // the fourth step, at k = 3.
    if (fm && sf::sameSpot(fig->position(), posplb)) {
        if (k > 4) {
            finish();
        } else {
            if (k == 3) posdver.y -= 1;
            posplb.x += 1;
            ++k;
        }
    }
    // The glide goes on after finish, so a door still on its way reaches its cell.
    const float step = engine().deltaTime() * hub->speed;
    fig->setPosition(sf::moveTowards(fig->position(), posplb, step));
    if (sf::SceneObject* door = dver.get()) door->setPosition(sf::moveTowards(door->position(), posdver, step));
}

}  // namespace stonefall
