#include "game/progress.h"

ProgressValues progressOf(const GameState& s)
{
    return {s.lives, s.level, s.runStartLevel, s.musicOn, s.spareSetting};
}

void applyProgress(GameState& s, const ProgressValues& values)
{
    s.lives = values.lives;
    s.level = values.level;
    s.runStartLevel = values.runStartLevel;
    s.musicOn = values.musicOn;
    s.spareSetting = values.spareSetting;
}
