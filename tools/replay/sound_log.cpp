/*
 * Writes the game's sound events as CSV rows, each with its loop pass and its pan to three
 * decimals.
 */
#include "sound_log.h"

#include "game/game.h"

void writeSoundLogHeader(std::FILE* out)
{
    std::fputs("pass,name,pan\n", out);
}

void writeSoundLogRows(std::FILE* out, long pass, const CCGame& game)
{
    for (const SoundEvent& event : game.soundsPlayed())
        std::fprintf(out, "%ld,%s,%.3f\n", pass, soundName(event.sound), static_cast<double>(event.pan));
}
