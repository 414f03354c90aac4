#include "checkpoint/bat.hpp"

namespace stonefall {

const EnemyTraits BatScript::traits{"bat", +1, false, false, true, false, "BatConfuseAnim", "GrizLetAnim"};

void BatScript::describe(sf::Describer<BatScript>& d) { describeShared(d); }

void BatScript::start() { begin(traits); }

void BatScript::frame() { step(traits); }

}  // namespace stonefall
