#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A run: one cave played from the moment it is entered to its exit, kept as a text file so
// that it can be played again through the game and drawn without being played. It names
// the cave it belongs to (its number and the SHA-256 of its map image's bytes), the game
// version that wrote it and how the cave was entered; then the inputs, in the replay
// script's words, and the ship's and the hook's place after every pass from the cave's
// pass 0 to the pass in which the exit is reached. The reader takes no guesses: a file it
// cannot read exactly is refused, with its first bad line named.

// One input, in the pass of the cave it is given in.
struct RunInput {
    enum class Kind { move, click, release };
    // The cave's pass; negative before pass 0 (the title's Play, when entered from the
    // title).
    std::int32_t pass = 0;
    Kind kind = Kind::move;
    // Window pixels of the 800 by 600 picture, y downwards.
    float x = 0, y = 0;
};

// Where the ship and its hook are after a pass, level units.
struct RunPlace {
    float shipX = 0, shipY = 0;
    float hookX = 0, hookY = 0;
};

// How the cave was entered: Play on the title at rest, or the click on the Ready sign
// (which is the cave's pass 0).
enum class RunEntry { title, sign };

struct RunRecord {
    // The game version that wrote it.
    std::string version;
    // 1 to 7.
    std::int32_t cave = 0;
    // 64 lower-case hexadecimal digits: the SHA-256 of the cave's map image (caveNc.png).
    std::string mapSha256;
    RunEntry entered = RunEntry::title;
    // The cave's pass in which the exit is reached.
    std::int32_t passes = 0;
    std::int32_t livesLost = 0;
    // Percent of full speed, as the options give it.
    std::int32_t speed = 100;
    bool guide = true;
    // Whether the way (the cave's own run, as a trail and a ghost) was shown. Format 2 and
    // later; a format 1 file, which cannot say, reads as not shown.
    bool wayShown = false;
    // In pass order, none after pass `passes`.
    std::vector<RunInput> inputs;
    // places[p] after pass p, for p = 0 to passes.
    std::vector<RunPlace> places;
};

// The format number the writer gives; the reader takes it and every earlier one. Format 2
// added the "way" header key.
constexpr int runFormat = 2;
constexpr int firstRunFormat = 1;

// The most bytes readRunFile reads: a run of an hour at full speed is under 10 MB.
constexpr std::size_t runReadLimit = 32u * 1024 * 1024;

// The file's text: one item a line, "\n" after each; floats with "%.9g", which reads back
// to the same bits.
std::string formatRun(const RunRecord& run);

// Reads a run from text. On the first thing that is wrong returns false with error naming
// its line and what is wrong ("line 7: ..."), and run is left as it was.
bool parseRun(std::string_view text, RunRecord& run, std::string& error);

// Reads the run file at path: a regular file of at most runReadLimit bytes that parses.
// Otherwise false, with error naming the file and what is wrong; run is left as it was.
bool readRunFile(const std::string& path, RunRecord& run, std::string& error);

// Writes run to path atomically (a temporary file beside it, flushed, renamed over it), so
// that a failure leaves the old file whole. A record that would not read back (its places
// not one per pass, an input after the exit's pass, ...) is not written. False with error
// saying why.
bool writeRunFile(const std::string& path, const RunRecord& run, std::string& error);
