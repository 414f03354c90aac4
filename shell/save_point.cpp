#include "shell/save_point.hpp"

namespace stonefall {

int seivScript::seivFiolCoins = 0;
int seivScript::seivKeys = 0;

void seivScript::describe(sf::Describer<seivScript>&) {}

}  // namespace stonefall
