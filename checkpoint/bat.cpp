/*
 * Drives the bat through the stepping code it shares with the bear, steered by one rule table.
 */
#include "checkpoint/bat.hpp"

namespace stonefall {

// With gravity +1, a bat at (3, 5) tries (3, 6) first, then the cell ahead; blocked there, it
// turns if the cell behind is walkable.
const EnemyRules BatScript::kRules{.kind = "bat",
                                    .gravity = +1,
                                    .gravityWaitsForClimb = false,
                                    .climbs = false,
                                    .stoneEveryFrame = true,
                                    .walkPoses = false,
                                    .confuseState = "BatConfuseAnim",
                                    .afterConfuse = "GrizLetAnim"};

void BatScript::describe(sf::Describer<BatScript>& d) { describeShared(d); }

void BatScript::start() { begin(kRules); }

void BatScript::frame() { step(kRules); }

}  // namespace stonefall
