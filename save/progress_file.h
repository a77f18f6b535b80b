#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// The progress file "gameData": lives, level, run start level, the music setting and a
// spare value, read once at start and written when the player quits from the title menu.
// A file that cannot be read leaves the game's values as they were; a file that cannot be
// written leaves the old file as it was, and the caller is told why.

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
//
// An editor may have put a byte-order mark in front, or saved the file as UTF-16: after a
// UTF-8 mark the text is read as it is, and after a UTF-16 mark (either byte order) each
// 16-bit unit is one character, those beyond ASCII ending a value as any letter would.
// The limit counts characters after the mark. Without a mark the bytes are the text.
int parseProgress(std::istream& in, ProgressValues& values);

// Writes values to the progress file, making its folder (mode 0700) on the first save.
// On failure the old file is left whole and failure says what failed, where and why.
bool saveProgressFile(const ProgressValues& values, std::string& failure);

// What reading the progress file found, for the saves that will replace it.
struct ProgressReading {
    enum class Found {
        nothing, // no file, nothing but a plain file in its place, or an empty one
        whole, // all five values
        damaged, // a file from which fewer than five values could be read
        unreadable, // a plain file that could not be opened or read
    };
    Found found = Found::nothing;
    int valuesRead = 0;
};

// Reads the progress file into values: the values it gives, made playable (a count the
// game could not run with is replaced), the rest keeping what they held. A missing file,
// or anything but a plain file in its place, changes nothing.
ProgressReading loadProgressFile(ProgressValues& values);

// Makes it safe to save over what reading found. A damaged file's bytes are copied beside
// it first, to the first free one of <file>.damaged, <file>.damaged.1, ..., and kept says
// so once, in a sentence; from then on reading counts as whole. False, with failure saying
// why, when the bytes could not be kept, or when the file could not be read at all: such a
// file must not be written over. True with kept empty when there is nothing to keep.
bool keepDamagedProgress(ProgressReading& reading, std::string& kept, std::string& failure);
