// Placeholder until this module is written.
#include "game/game.h"
void CCGame::onMouseMove(float, float) {}
void CCGame::onMouseClick(float, float) {}
