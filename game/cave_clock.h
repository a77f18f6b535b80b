#pragma once

#include <cstdint>
#include <string>

// The cave's clock in the border strip, between the LIVES and the LEVEL frames: the cave's
// time (its passes, 45 to a second, whatever the speed the passes come at), and beneath it
// the best time of the cave with a mark for each assist it was played with. Once the exit is
// reached, for as long as the level-complete sign is up, the lower line shows this run
// against the best it was measured by, and marks a new best. The generator letters the
// glyphs from clockGlyphs; the game sets the lines from them.
namespace caveClock {

// The figures' image holds these glyphs side by side, in cells of glyphWidth by glyphHeight
// pixels of the 800 by 600 picture, painted glyphTexels texels to a pixel. '-' is a minus as
// wide as the plus; '%' follows a speed below full; 'G' marks a run played with the guide,
// 'W' one with the way shown; '*' a new best; '~' a best of an older cave's map.
constexpr char glyphs[] = "0123456789:.+-%GW*~";
constexpr int glyphCount = 19;
static_assert(sizeof glyphs == glyphCount + 1, "one cell a glyph");
constexpr float glyphWidth = 16;
constexpr float glyphHeight = 22;
constexpr int glyphTexels = 2;
// The image has a row of the glyphs for each tone of Lines::Tone but the dim one, which is
// the plain row drawn faint.
constexpr int toneRows = 3;

// A glyph's cell in the image; -1 for a character it does not hold.
int glyphCell(char glyph);
// How far the pen moves on after a glyph, in pixels of the picture at full size: the
// figures are as wide as each other, so the time does not jitter as it counts.
float glyphAdvance(char glyph);

// Where the clock stands in the border image's own pixels (x from its left edge, y down
// from its top); the generator paints its frame from the same numbers.
constexpr float frameTop = 224;
constexpr float frameBottom = 304;
constexpr float timeCentreY = 247;
constexpr float bestCentreY = 282;
constexpr float centreX = 107;
// The best line stands right of its label.
constexpr float bestCentreX = 118;
// A best that is not this cave's (or none yet) is drawn this faint.
constexpr float dimAlpha = 0.5f;
// The time is set a little larger than the figures are lettered, the best line smaller.
constexpr float timeScale = 1.2f;
constexpr float bestScale = 0.85f;

// "m:ss.hh" for a count of the cave's passes (none below 0 is shown: the clock reads 0
// until the cave's pass 0), rounded to the nearest hundredth of a second.
std::string timeText(std::int32_t passes);
// This run against the best, in seconds to the hundredth: "-0.84" for a run 0.84 s faster,
// "+1.20" for one slower, "+0.00" for one as fast. The difference is taken in passes first,
// then rounded, so it is never off by the two times' roundings.
std::string differenceText(std::int32_t passes, std::int32_t bestPasses);
// The marks of a run's assists: its speed below full ("70%"), "G" with the guide, "W" with
// the way shown.
std::string assistMarks(std::int32_t speedPercent, bool guide, bool wayShown);

// A best as the clock shows it.
struct Best {
    enum class Kind : std::int8_t { none, current, olderCave } kind = Kind::none;
    std::int32_t passes = 0;
    std::int32_t speedPercent = 100;
    bool guide = false;
    bool wayShown = false;
};

// What the clock shows with a play picture. The shell fills it: the best is not the pass's.
struct ClockPicture {
    bool shown = false;
    std::int32_t cavePass = -1;
    // The level-complete sign is up: the run has reached the exit.
    bool finished = false;
    // The cave's best as it stands, and, once finished, the one the run was measured by
    // and whether the run beat it.
    Best best;
    Best measuredBy;
    bool newBest = false;
};

// The clock's two lines of text, in the glyphs above.
struct Lines {
    std::string time;
    std::string lower;
    enum class Tone : std::int8_t { plain, dim, better, worse } lowerTone = Tone::plain;
};
Lines clockLines(const ClockPicture& clock);

} // namespace caveClock
