#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// The progress file "gameData": lives, level, run start level, the music setting and a
// spare value, read once at start and written when the player quits from the title menu.
// Both directions are silent: a file that cannot be read leaves the game's values as they
// were, a file that cannot be written leaves the old file as it was.

// The five stored values, in file order.
struct ProgressValues {
    std::int32_t lives;
    std::int32_t level;
    std::int32_t runStartLevel;
    bool musicOn;
    std::int32_t spareSetting;
};

// The most characters parseProgress takes from its stream. A real file is under 60 bytes;
// the bound keeps a huge or endless file from holding up the start.
constexpr std::size_t progressReadLimit = 4096;

// <user data folder>/Quillmoor, or "." when the system gives no such folder.
std::string progressFolder();

// The progress file's path inside progressFolder().
std::string progressFilePath();

// The file's bytes: each value in decimal, CR CR LF after the first four, CR LF at the end.
std::string formatProgress(const ProgressValues& values);

// Reads values in order, each after optional whitespace as an optional sign and digits;
// the music setting must be 0 or 1, the others must fit 32 bits. The first value that is
// missing, malformed or out of range stops the reading: it and every value after it keep
// what they held. A value not finished within progressReadLimit characters counts as
// missing. Returns how many values were read, 0 to 5.
int parseProgress(std::istream& in, ProgressValues& values);
