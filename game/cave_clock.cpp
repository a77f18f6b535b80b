/*
 * Turns pass counts and assist settings into the clock's short texts, keeping no state between
 * calls. Times go from passes to whole hundredths of a second in integer arithmetic, and are split
 * into digits only after that. clockLines puts these pieces together, choosing the lower line from
 * whether the run has finished, whether it is a new best and which kind of best there is to
 * compare with.
 */
#include "game/cave_clock.h"

#include "game/numbers.h"

#include <cstdlib>

namespace caveClock {

namespace {

// Hundredths of a second in so many passes, to the nearest (a half rounds up).
std::int64_t hundredths(std::int64_t passes)
{
    // Adds half the divisor before dividing. At 45 passes a second, 4 passes are 8.89 hundredths:
    // (800 + 45) / 90 gives 9. This rounds correctly only for counts of 0 or more, so callers
    // clamp or take the absolute value first.
    return (passes * 200 + rules::passesPerSecond) / (2 * rules::passesPerSecond);
}

// Needs a value from 0 to 99; 5 becomes "05".
std::string twoDigits(std::int64_t value)
{
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

std::string secondsText(std::int64_t hundredthsOfASecond)
{
    // Seconds do not carry into minutes here: 6100 hundredths read "61.00".
    return std::to_string(hundredthsOfASecond / 100) + "." + twoDigits(hundredthsOfASecond % 100);
}

} // namespace

int glyphCell(char glyph)
{
    // Stops before the string's closing zero, so a zero character is not found either.
    for (int cell = 0; cell < glyphCount; ++cell) {
        if (glyphs[cell] == glyph)
            return cell;
    }
    return -1;
}

float glyphAdvance(char glyph)
{
    switch (glyph) {
    case ':':
    case '.':
        return 5;
    case '%':
        return 13;
    case 'W':
        return 14;
    case '~':
    case '*':
        return 11;
    default:
        return 10.5f;
    }
}

std::string timeText(std::int32_t passes)
{
    const std::int64_t total = hundredths(passes < 0 ? 0 : passes);
    const std::int64_t minutes = total / 6000;
    // A total of 7384 hundredths gives 1 minute, 73 % 60 = 13 seconds and 84 hundredths:
    // "1:13.84".
    return std::to_string(minutes) + ":" + twoDigits(total / 100 % 60) + "." + twoDigits(total % 100);
}

std::string differenceText(std::int32_t passes, std::int32_t bestPasses)
{
    // Widened before subtracting, so that two far apart 32-bit counts cannot overflow.
    const std::int64_t difference = static_cast<std::int64_t>(passes) - bestPasses;
    return (difference < 0 ? "-" : "+") + secondsText(hundredths(std::llabs(difference)));
}

std::string assistMarks(std::int32_t speedPercent, bool guide, bool wayShown)
{
    std::string marks;
    if (speedPercent < 100)
        marks += std::to_string(speedPercent) + "%";
    if (guide)
        marks += "G";
    if (wayShown)
        marks += "W";
    return marks;
}

Lines clockLines(const ClockPicture& clock)
{
    Lines lines;
    lines.time = timeText(clock.cavePass);
    const auto bestLine = [](const Best& best) {
        return timeText(best.passes) + assistMarks(best.speedPercent, best.guide, best.wayShown);
    };
    // Must be tested before the next branch, which would otherwise show a new best as a worse run.
    if (clock.finished && clock.newBest) {
        // Against the best it beat, when that was of this cave; a first best, or one of a
        // cave since changed, is marked only.
        lines.lower = clock.measuredBy.kind == Best::Kind::current
            ? differenceText(clock.cavePass, clock.measuredBy.passes) + "*"
            : bestLine(clock.best) + "*";
        lines.lowerTone = Lines::Tone::better;
    } else if (clock.finished && clock.measuredBy.kind == Best::Kind::current) {
        lines.lower = differenceText(clock.cavePass, clock.measuredBy.passes);
        // A tie that is not a new best lands here too, as "+0.00" in the worse tone.
        lines.lowerTone = Lines::Tone::worse;
    } else if (clock.best.kind == Best::Kind::none) {
        lines.lower = "-:--.--";
        lines.lowerTone = Lines::Tone::dim;
    } else {
        // Also reached by a finished run with no best of this cave's current map to compare with,
        // as long as some best stands.
        lines.lower = bestLine(clock.best);
        if (clock.best.kind == Best::Kind::olderCave) {
            lines.lower += "~";
            lines.lowerTone = Lines::Tone::dim;
        }
    }
    return lines;
}

} // namespace caveClock
