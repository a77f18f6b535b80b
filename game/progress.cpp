#include "game/game.h"

#include "save/progress_file.h"

#include <cstdio>

// Saving happens on the way out, so a failure cannot be shown in a box; a player who
// started the game from a terminal at least learns that the progress was not kept.
void CCGame::saveProgress()
{
    std::string failure;
    if (!saveProgressFile({lives, level, runStartLevel, musicOn, spareSetting}, failure))
        std::fprintf(stderr, "quillmoor: progress not saved: %s\n", failure.c_str());
}

void CCGame::loadProgress()
{
    ProgressValues values{lives, level, runStartLevel, musicOn, spareSetting};
    loadProgressFile(values);
    lives = values.lives;
    level = values.level;
    runStartLevel = values.runStartLevel;
    musicOn = values.musicOn;
    spareSetting = values.spareSetting;
}
