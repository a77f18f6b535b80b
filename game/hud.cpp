// Placeholder until this module is written.
#include "game/game.h"
float tetherPulse = 0;
void CCGame::drawLives() {}
void CCGame::drawLevels() {}
void drawTether(float, float, float, float) {}
