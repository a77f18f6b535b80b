// Placeholder until this module is written.
#include "game/game.h"
void CCGame::spawnEffect(float, int, float, float) {}
void CCGame::drawEffects() {}
