#include "app/pass_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The passes' clock, read at the pictures of displays of several refreshes. Times are in
// passes (seconds times 45), as the loop gives them.
namespace {

struct Shown {
    long passes;
    float blend;
};

// Reads the clock at pictures 0, 1, 2, ... of a display of hz pictures a second.
std::vector<Shown> picturesAt(double hz, int pictures)
{
    PassClock clock;
    std::vector<Shown> shown;
    for (int i = 0; i < pictures; ++i) {
        clock.passesDue(i * 45.0 / hz);
        shown.push_back({clock.passesRun(), clock.blend()});
    }
    return shown;
}

TEST(PassClockTest, PicturesAtThePassRateEachFollowOnePassInFull)
{
    const std::vector<Shown> shown = picturesAt(45, 200);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].passes, static_cast<long>(i) + 1);
        EXPECT_EQ(shown[i].blend, 1.0f);
    }
}

// What a player sees move: the pass count plus the blend, the picture's place on the
// passes' time line. Every refresh must advance it by the same step.
TEST(PassClockTest, EveryRefreshShowsTimeAdvancingEvenly)
{
    for (const double hz : {30.0, 45.0, 60.0, 75.0, 90.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hz);
        const std::vector<Shown> shown = picturesAt(hz, 600);
        double smallest = 1e9;
        double largest = 0;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const double before = shown[i - 1].passes + double(shown[i - 1].blend);
            const double now = shown[i].passes + double(shown[i].blend);
            smallest = std::min(smallest, now - before);
            largest = std::max(largest, now - before);
            ASSERT_GT(shown[i].blend, 0.0f);
            ASSERT_LE(shown[i].blend, 1.0f);
        }
        EXPECT_NEAR(smallest, 45.0 / hz, 1e-4);
        EXPECT_NEAR(largest, 45.0 / hz, 1e-4);
        // Passes keep to 45 a second whatever the refresh: 600 pictures span 600 / hz s.
        EXPECT_NEAR(shown.back().passes, 1 + 599 * 45.0 / hz, 1.0);
    }
}

TEST(PassClockTest, AFallingBehindGameRunsAFewPassesAPictureThenSlows)
{
    PassClock clock(4);
    EXPECT_EQ(clock.passesDue(0), 1);
    // Half a second without a picture: 22 passes due, 4 run, the rest given up.
    EXPECT_EQ(clock.passesDue(22.5), 4);
    EXPECT_EQ(clock.blend(), 1.0f);
    // From there the clock goes on at its own rate.
    EXPECT_EQ(clock.passesDue(23.0), 1);
    EXPECT_FLOAT_EQ(clock.blend(), 0.5f);
    EXPECT_EQ(clock.passesDue(23.5), 0);
    EXPECT_EQ(clock.blend(), 1.0f);
    EXPECT_EQ(clock.passesRun(), 6);
}

TEST(PassClockTest, RestartTakesUpAfterALongStartUp)
{
    PassClock clock;
    EXPECT_EQ(clock.passesDue(0), 1);
    // The start-up pass took 40 passes' time; from its end the passes come one by one.
    clock.restart(40);
    EXPECT_EQ(clock.blend(), 1.0f);
    EXPECT_EQ(clock.passesDue(40), 0);
    EXPECT_EQ(clock.passesDue(40.25), 1);
    EXPECT_FLOAT_EQ(clock.blend(), 0.25f);
    EXPECT_EQ(clock.passesDue(41), 0);
    EXPECT_EQ(clock.passesDue(41.01), 1);
}

} // namespace
