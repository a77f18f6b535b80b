// Placeholder until this module is written.
#include "level/level_table.h"
const LevelImageNames levelImages[caveCount] = {};
int levelRow(int) { return 0; }
