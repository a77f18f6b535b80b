// Placeholder until this module is written.
#include "save/progress_file.h"
#include "game/game.h"
std::string progressFolder() { return "."; }
std::string progressFilePath() { return "./gameData"; }
std::string formatProgress(const ProgressValues&) { return {}; }
void parseProgress(std::istream&, ProgressValues&) {}
void CCGame::saveProgress() {}
void CCGame::loadProgress() {}
