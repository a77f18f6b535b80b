// Placeholder until this module is written.
#include "game/game.h"
void CCGame::update() {}
void CCGame::launchHook(float, float) {}
void CCGame::resetShip() {}
void CCGame::constrainRope() {}
