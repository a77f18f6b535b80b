#pragma once

#include <cstdio>

class CCGame;

// The sound log: one CSV row per sound the game plays, "pass,name,pan", taken from the
// pass's sounds rather than from the audio device, so that a run writes the same log on
// every machine, with a sound card or without.
void writeSoundLogHeader(std::FILE* out);
void writeSoundLogRows(std::FILE* out, long pass, const CCGame& game);
