// Placeholder until this module is written.
#include "game/game.h"
void CCGame::runLevelFlow() {}
