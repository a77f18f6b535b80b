#pragma once

#include "game/game_state.h"
#include "save/progress_file.h"

// What the progress file keeps of the game's state, and the state with the file's values.
ProgressValues progressOf(const GameState& state);
void applyProgress(GameState& state, const ProgressValues& values);
