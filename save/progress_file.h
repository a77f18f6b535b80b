#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// The progress file "gameData": lives, level, run start level, the music setting and a
// spare value, read once at start and written when the player quits from the title menu.

// The five stored values, in file order.
struct ProgressValues {
    std::int32_t lives;
    std::int32_t level;
    std::int32_t runStartLevel;
    bool musicOn;
    std::int32_t spareSetting;
};

// <user data folder>/Quillmoor, or "." when the system gives no such folder.
std::string progressFolder();

// The progress file's path inside progressFolder().
std::string progressFilePath();

// The file's bytes: each value in decimal, CR CR LF after the first four, CR LF at the end.
std::string formatProgress(const ProgressValues& values);

// Reads values in order, each after optional whitespace as an optional sign and digits.
// The first value that is missing, malformed or out of range stops the reading: it and
// every value after it keep what they held.
void parseProgress(std::istream& in, ProgressValues& values);
