#pragma once

#include "game/game_state.h"
#include "save/progress_file.h"

// What the progress file keeps of the game's state, and the state with the file's values.
ProgressValues progressOf(const GameState& state);
void applyProgress(GameState& state, const ProgressValues& values);

// What quitting from the title would save if the game were left now, for a window closed or
// a program asked to end: on the title, the state as it is; in play, the state as Escape and
// Yes would leave it on the title (the lives of the level's start back, the level reached
// kept); while play is being left, as that leaving ends.
ProgressValues progressOnClose(const GameState& state);
