/*
 * Moves the saved values between game state and progress record, and settles a close on a copy.
 */
#include "game/progress.h"

#include "game/pass_rules.h"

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

ProgressValues progressOnClose(const GameState& state)
{
    GameState left = state;
    // Play already being left keeps its own flag, so running out of lives is not turned into a
    // quit.
    if (left.phase.mode == Mode::play)
        left.escapeRequested = true;
    if (left.phase.mode == Mode::play || left.phase.mode == Mode::leaving)
        settleLeaving(left);
    return progressOf(left);
}
