#pragma once

#include <cstdint>
#include <string>

// The caves the player has found: a cave counts as found once its exit has been reached.
// Kept in a small file of its own, "found" beside the progress file (whose five values and
// format stay as they are), so that the way (game/way.h) is shown only until then.
//
//     quillmoor-found 1
//     caves 1 2 5
//
// The first line names the format and its number; the second the caves found, each once,
// in increasing order, 1 to 7 (none: "caves" alone).

constexpr std::int32_t foundCaveCount = 7;
// A real file is some thirty bytes; anything far larger is not one.
constexpr std::int64_t foundReadLimit = 4096;

struct FoundCaves {
    bool cave[foundCaveCount] = {};

    bool has(std::int32_t number) const { return number >= 1 && number <= foundCaveCount && cave[number - 1]; }
    // Marks the cave numbered number (1 to 7); true when it was not found before.
    bool add(std::int32_t number);
};

bool operator==(const FoundCaves& a, const FoundCaves& b);

// The file's path: "found" in progressFolder().
std::string foundFilePath();

std::string formatFound(const FoundCaves& found);
// False, with problem saying what is wrong and found left empty, for a text that is not the
// format: a damaged record counts as nothing found.
bool parseFound(const std::string& text, FoundCaves& found, std::string& problem);

// Reads the record at path: true and nothing found when there is no file; false with problem
// naming the file when it is damaged or cannot be read (nothing found then too).
// *mayReplace, when given, is false for a file that could not be read (anything but a plain
// file, one too large, one that cannot be opened or read), which must never be written over.
bool loadFoundFile(const std::string& path, FoundCaves& found, std::string& problem, bool* mayReplace = nullptr);

// Writes the record to path atomically, making its folder on the first save; false with
// failure set when it cannot, the old file left whole.
bool saveFoundFile(const std::string& path, const FoundCaves& found, std::string& failure);
