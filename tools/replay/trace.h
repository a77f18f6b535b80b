#pragma once

#include <cstdio>

class CCGame;

// The replay trace: one CSV row of the game's state per loop pass. Flags are 0 or 1,
// integers decimal, and single-precision values printed with "%.9g", so that a row
// holds each value exactly.
void writeTraceHeader(std::FILE* out);
void writeTraceRow(std::FILE* out, long frame, const CCGame& game);
