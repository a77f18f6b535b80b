#pragma once

#include <cstdint>

// The lives in the border strip's LIVES frame: a ship for each life up to mostIcons, as
// many as the frame has places for, and the lives beyond them as a count, "+3", in gold
// figures on the plate at the frame's foot. The generator paints the plate and the figures
// from these numbers, and the game places the count by the same ones.
namespace livesTally {

constexpr std::int32_t mostIcons = 9;

// The plate, in the border image's own pixels (x from its left edge, y down from its top);
// the border strip is drawn pixel for pixel, centred at screen x = aspect.
constexpr float plateImageX = 107;
constexpr float plateTop = 184;
constexpr float plateBottom = 210;

// The figures' image: the glyphs of figureGlyphs side by side, each in the middle of a
// cell figureWidth by figureHeight pixels of the 800 by 600 picture, with room round it;
// the count's pen moves on by figureAdvance a glyph. It is painted figureTexels texels to a
// picture pixel, and sampled smoothly, so that the count stays sharp on a window larger
// than the picture.
constexpr char figureGlyphs[] = "+0123456789";
constexpr int figureCount = 11;
static_assert(sizeof figureGlyphs == figureCount + 1, "one cell a glyph");
constexpr float figureWidth = 16;
constexpr float figureHeight = 22;
constexpr float figureAdvance = 10.5f;
constexpr int figureTexels = 2;

// The count shown for a number of lives: its glyphs and how many there are, none while
// every life has its icon.
struct Count {
    char glyphs[16];
    int length;
};
Count countFor(std::int32_t lives);

// A glyph's cell in the figures' image; -1 for a character it does not hold.
int figureCell(char glyph);

} // namespace livesTally
