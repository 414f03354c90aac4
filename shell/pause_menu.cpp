#include "shell/pause_menu.hpp"

namespace stonefall {

bool PauseScript::GameIsPaused = false;
bool PauseScript::ft = false;
PlrBoard PauseScript::arraysec2D;
int PauseScript::checkpoint = 0;

void PauseScript::describe(sf::Describer<PauseScript>&) {}

}  // namespace stonefall
