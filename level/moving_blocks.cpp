// Placeholder until this module is written.
#include "level/moving_blocks.h"
void moveBlock(int, CCSprite&) {}
