// Placeholder until this module is written.
#include "level/load_level.h"
void loadLevel(const std::string&, CCSprite&, const std::string&, const std::string&) {}
void loadLevelRow(CCSprite&, int) {}
