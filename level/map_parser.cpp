// Placeholder until this module is written.
#include "level/map_parser.h"
void parseLevelMap(std::uint8_t*, int, int, CCSprite&) {}
bool isBlockFree(const std::uint8_t*) { return true; }
int scanFree(const std::uint8_t*, int, int, int, ScanDirection) { return 0; }
