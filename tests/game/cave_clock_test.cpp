/*
 * Checks the text of the cave clock, which turns a count of passes, 45 to the second, into times,
 * signed differences and marks. The first three tests pin those pieces down one by one. The last
 * checks how they are put together into an upper and a lower line, with a tone for the lower.
 */
#include "game/cave_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using caveClock::Best;
using caveClock::ClockPicture;
using caveClock::Lines;

TEST(CaveClock, ShowsTheCavesPassesAsMinutesSecondsAndHundredths)
{
    // The last row is the largest 32-bit count: times 100 it would overflow 32 bits, so the
    // conversion needs wider arithmetic.
    const struct {
        std::int32_t passes;
        const char* text;
    } cases[] = {
        {-1, "0:00.00"}, // the title, before the cave's pass 0
        {0, "0:00.00"},
        {1, "0:00.02"}, // 2.22 hundredths
        {2, "0:00.04"}, // 4.44
        {9, "0:00.20"},
        {44, "0:00.98"}, // 97.78
        {45, "0:01.00"},
        {46, "0:01.02"},
        {2699, "0:59.98"},
        {2700, "1:00.00"},
        {27000, "10:00.00"},
        {2147483647, "795364:18.82"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(caveClock::timeText(c.passes), c.text) << c.passes;
}

// Halves of a hundredth round up: 9 passes are 0.2 s exactly, 81 passes 1.8 s; a pass
// short of a half (4.5 hundredths would be 2.025 passes) rounds down.
TEST(CaveClock, SaysTheDifferenceToTheBestWithItsSignRoundedOnce)
{
    // The first row tells rounding once from rounding twice: the clock shows 500 and 538 passes as
    // 0:11.11 and 0:11.96, which are 0.85 apart, not 0.84. Zero takes a plus, and 60 seconds stay
    // seconds, without minutes.
    const struct {
        std::int32_t passes, best;
        const char* text;
    } cases[] = {
        {500, 538, "-0.84"}, // 38 passes: 84.44 hundredths
        {554, 500, "+1.20"}, // 54 passes: exactly 1.2 s
        {500, 500, "+0.00"}, {500, 499, "+0.02"}, {499, 500, "-0.02"}, {0, 2700, "-60.00"},
        // 57 passes are 126.67 hundredths: the difference of the two times as the clock
        // rounds them (0:01.27 - 0:00.00) agrees; 3 passes each way of a half do too.
        {57, 0, "+1.27"}, {3, 0, "+0.07"}, // 6.67
    };
    for (const auto& c : cases)
        EXPECT_EQ(caveClock::differenceText(c.passes, c.best), c.text) << c.passes << " against " << c.best;
}

// The percentage comes first and is left out at 100; G and W follow in that order.
TEST(CaveClock, MarksTheAssistsABestWasPlayedWith)
{
    EXPECT_EQ(caveClock::assistMarks(100, false, false), "");
    EXPECT_EQ(caveClock::assistMarks(100, true, false), "G");
    EXPECT_EQ(caveClock::assistMarks(50, true, true), "50%GW");
    EXPECT_EQ(caveClock::assistMarks(85, false, true), "85%W");
}

TEST(CaveClock, TheLowerLineFollowsTheBestAndTheRunsEnd)
{
    const Best none;
    const Best current{Best::Kind::current, 538, 100, true, false};
    // 300 passes are 6.67 s; the 70 gives "70%" and the kind the closing "~".
    const Best older{Best::Kind::olderCave, 300, 70, false, false};
    const Best mine{Best::Kind::current, 500, 100, true, false};
    // At the run's end the difference is taken from the second Best, 500 - 538 for "a new best",
    // and carries no G. Where that one is empty or of an older cave, the full time stands instead.
    // A tie earns no star.
    const struct {
        const char* name;
        ClockPicture clock;
        const char* time;
        const char* lower;
        Lines::Tone tone;
    } cases[] = {
        {"no best yet", {true, 120, false, none, none, false}, "0:02.67", "-:--.--", Lines::Tone::dim},
        {"a best of this cave", {true, 120, false, current, current, false}, "0:02.67", "0:11.96G", Lines::Tone::plain},
        {"a best of an older cave", {true, 120, false, older, older, false}, "0:02.67", "0:06.6770%~",
            Lines::Tone::dim},
        {"a new best", {true, 500, true, mine, current, true}, "0:11.11", "-0.84*", Lines::Tone::better},
        {"slower", {true, 554, true, mine, mine, false}, "0:12.31", "+1.20", Lines::Tone::worse},
        {"as fast", {true, 500, true, mine, mine, false}, "0:11.11", "+0.00", Lines::Tone::worse},
        {"the first best", {true, 500, true, mine, none, true}, "0:11.11", "0:11.11G*", Lines::Tone::better},
        {"beating an older cave's", {true, 500, true, mine, older, true}, "0:11.11", "0:11.11G*", Lines::Tone::better},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lines are also searched for characters without a glyph cell, so a new mark needs
        // one too.
        const Lines lines = caveClock::clockLines(c.clock);
        EXPECT_EQ(lines.time, c.time);
        EXPECT_EQ(lines.lower, c.lower);
        EXPECT_EQ(lines.lowerTone, c.tone);
        for (const char glyph : lines.time + lines.lower)
            EXPECT_GE(caveClock::glyphCell(glyph), 0) << "no cell for " << glyph;
    }
}

} // namespace
