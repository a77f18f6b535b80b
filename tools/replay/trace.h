#pragma once

#include <cstdio>

class CCGame;
struct GameState;

// The replay trace: one CSV row of the game's state per pass of the loop (held ones too). Flags are 0 or 1,
// integers decimal, and single-precision values printed with "%.9g", so that a row
// holds each value exactly.
// withGuide: the header of the release guide's columns too (writeGuideColumns).
void writeTraceHeader(std::FILE* out, bool withGuide = false);
// The columns keep the names the game's fields had when the trace was first written: the
// mode's flags, and frames where passes are meant.
// Writes the row without its line end.
void writeTraceRow(std::FILE* out, long pass, const GameState& state);

// The release guide's columns after a row: whether the pass's contact tests found the ship
// touching rock or a block, the pass of the first contact the guide foresees (0 for none),
// the compass needle's angle in degrees, the cave's pass (GameState::cavePass), and the
// guide's other futures: while the rope holds, the pass of the first contact if no click
// comes; while it does not, the pass in which a hook fired by a click at the pointer in the
// next pass anchors (0 for none); and where the way's ghost is (game/way.h: its ship, level
// units), in every pass it plays, in the play square or not, both empty when none plays.
void writeGuideColumns(std::FILE* out, long pass, const CCGame& game);
