#include "game/lives_tally.h"

namespace livesTally {

Count countFor(std::int32_t lives)
{
    Count count{{}, 0};
    if (lives <= mostIcons)
        return count;
    // The digits come out last first; the sign and at most ten digits fit the buffer.
    char digits[16];
    int digitCount = 0;
    for (std::int32_t rest = lives - mostIcons; rest > 0; rest /= 10)
        digits[digitCount++] = static_cast<char>('0' + rest % 10);
    count.glyphs[count.length++] = '+';
    while (digitCount > 0)
        count.glyphs[count.length++] = digits[--digitCount];
    return count;
}

int figureCell(char glyph)
{
    for (int cell = 0; cell < figureCount; ++cell) {
        if (figureGlyphs[cell] == glyph)
            return cell;
    }
    return -1;
}

} // namespace livesTally
