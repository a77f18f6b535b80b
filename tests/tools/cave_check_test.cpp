#include "cave_check.h"
#include "distance_transform.h"
#include "start_drift.h"

#include "level/map_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture maps are 512 pixels on a side: one level unit is 512 pixels, the ship's half-width
// about 5 pixels, the least playable clearance about 10 and the hook range about 31.
constexpr int mapSize = 512;

class MapBuilder {
public:
    MapBuilder() : pixels(std::size_t(mapSize) * mapSize * 4) { paint(0, 0, mapSize, mapSize, 70, 50, 40, 255); }

    // Fills columns x0 to x1 - 1 and rows y0 to y1 - 1.
    void paint(int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * mapSize + x) * 4];
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = a;
            }
        }
    }
    void open(int x0, int y0, int x1, int y1) { paint(x0, y0, x1, y1, 0, 0, 0, 0); }
    void rock(int x0, int y0, int x1, int y1) { paint(x0, y0, x1, y1, 70, 50, 40, 255); }
    void marker(int x, int y, std::uint8_t code) { paint(x, y, x + markerRunLength, y + 1, code, code, code, 255); }

    CaveReport check() const { return checkCaveMap(pixels.data(), mapSize, mapSize); }

    std::vector<std::uint8_t> pixels;
};

// A straight corridor 48 pixels tall (rows 232 to 279) from column 40 to 469, start near
// its left end and exit near its right end.
MapBuilder corridor()
{
    MapBuilder map;
    map.open(40, 232, 470, 280);
    map.marker(80, 256, markerStart);
    map.marker(440, 256, markerExit);
    return map;
}

float pixels(float levelUnits)
{
    return levelUnits * float(mapSize);
}

TEST(CaveCheck, StraightCorridorIsPlayable)
{
    const CaveReport report = corridor().check();
    EXPECT_TRUE(isPlayable(report)) << report.problems;
    EXPECT_EQ(report.startMarkers, 1);
    EXPECT_EQ(report.exitMarkers, 1);
    EXPECT_TRUE(report.wayFound);
    EXPECT_NEAR(pixels(report.narrowestClearance), 24.0f, 1.0f);
    EXPECT_GE(pixels(report.wayLength), 359.0f);
    EXPECT_LE(pixels(report.wayLength), 380.0f);
    EXPECT_FLOAT_EQ(report.hookShare, 1.0f);
    EXPECT_FALSE(report.openToEdge);
    // The start's own marker pixels are open space once erased, not rock.
    EXPECT_NEAR(pixels(report.startClearance), 24.0f, 1.0f);
    EXPECT_NEAR(pixels(report.startDrift + shipHalfWidth), 389.0f, 1.0f);
}

// A wall across the corridor with a slot of some height in the middle.
struct SlotCase {
    const char* name;
    int slot;
    unsigned expectedProblem; // 0: playable
    bool wayFound;
};

class CaveCheckSlot : public testing::TestWithParam<SlotCase> {};

TEST_P(CaveCheckSlot, SlotDecidesTheWay)
{
    const SlotCase& c = GetParam();
    MapBuilder map = corridor();
    map.rock(250, 232, 262, 280);
    map.open(250, 256 - c.slot / 2, 262, 256 - c.slot / 2 + c.slot);
    const CaveReport report = map.check();
    EXPECT_EQ(report.wayFound, c.wayFound);
    if (c.expectedProblem == 0) {
        EXPECT_TRUE(isPlayable(report)) << report.problems;
    } else {
        EXPECT_EQ(report.problems, c.expectedProblem);
    }
    if (c.wayFound) {
        EXPECT_NEAR(pixels(report.narrowestClearance), float(c.slot) / 2.0f, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, CaveCheckSlot,
    testing::Values(SlotCase{"wide", 30, 0, true}, SlotCase{"shipOnlySqueezesThrough", 16, caveNarrowWay, true},
        SlotCase{"tooSmallForTheShip", 8, caveNoWay, false}, SlotCase{"sealed", 0, caveNoWay, false}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// Changes to the corridor, each of which should raise one problem.
struct FaultCase {
    const char* name;
    std::function<void(MapBuilder&)> spoil;
    unsigned problem;
};

class CaveCheckFault : public testing::TestWithParam<FaultCase> {};

TEST_P(CaveCheckFault, RaisesItsProblem)
{
    const FaultCase& c = GetParam();
    MapBuilder map = corridor();
    c.spoil(map);
    const CaveReport report = map.check();
    EXPECT_TRUE(report.problems & c.problem) << "problems: " << report.problems;
    EXPECT_FALSE(isPlayable(report));
}

INSTANTIATE_TEST_SUITE_P(Faults, CaveCheckFault,
    testing::Values(FaultCase{"noStart", [](MapBuilder& m) { m.open(80, 256, 88, 257); }, caveStartCount},
        FaultCase{"twoStarts", [](MapBuilder& m) { m.marker(100, 256, markerStart); }, caveStartCount},
        FaultCase{"noExit", [](MapBuilder& m) { m.open(440, 256, 448, 257); }, caveExitCount},
        FaultCase{"corridorReachesTheEdge", [](MapBuilder& m) { m.open(470, 232, mapSize, 280); }, caveOpenEdge},
        // A hall 384 pixels wide: most of it is far beyond hook range of any wall.
        FaultCase{"hallFarFromWalls",
            [](MapBuilder& m) {
                m.open(64, 64, 448, 448);
                m.marker(80, 256, markerStart);
                m.marker(440, 256, markerExit);
            },
            caveFarFromWalls},
        FaultCase{"startFacingRock",
            [](MapBuilder& m) {
                m.open(80, 256, 88, 257);
                m.marker(450, 256, markerStart);
            },
            caveCrampedStart},
        FaultCase{"startAgainstTheCeiling",
            [](MapBuilder& m) {
                m.open(80, 256, 88, 257);
                m.marker(80, 236, markerStart);
            },
            caveCrampedStart},
        FaultCase{"exitAgainstTheCeiling",
            [](MapBuilder& m) {
                m.open(440, 256, 448, 257);
                m.marker(440, 236, markerExit);
            },
            caveExitOnRock},
        FaultCase{"pickupAgainstTheFloor", [](MapBuilder& m) { m.marker(300, 277, markerPickup); }, cavePickupOnRock},
        // Lengthwise the block's track runs the whole corridor, over start and exit.
        FaultCase{
            "blockAlongTheCorridor", [](MapBuilder& m) { m.marker(250, 256, markerHorizontalLeft); }, caveBadTrack},
        FaultCase{"blockAlongTheCorridorSweepsTheStart",
            [](MapBuilder& m) { m.marker(250, 256, markerHorizontalRight); }, caveBlockOnObject},
        FaultCase{
            "blockStartsAgainstTheCeiling", [](MapBuilder& m) { m.marker(250, 233, markerVerticalUp); }, caveBadTrack},
        FaultCase{"blockOverTheStart", [](MapBuilder& m) { m.marker(90, 240, markerVerticalDown); }, caveBlockOnObject},
        FaultCase{"blockOverThePickup",
            [](MapBuilder& m) {
                m.marker(300, 256, markerPickup);
                m.marker(310, 240, markerVerticalDown);
            },
            caveBlockOnObject},
        // White is a colour blocks pass through: a white seam in the rock above the
        // corridor lets the block run into the rock.
        FaultCase{"blockRunsIntoWhiteRock",
            [](MapBuilder& m) {
                m.paint(250, 210, 251, 232, 255, 255, 255, 255);
                m.marker(250, 256, markerVerticalDown);
            },
            caveBlockInRock}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(CaveCheck, BlockAcrossTheCorridorHasItsTrack)
{
    MapBuilder map = corridor();
    map.marker(250, 256, markerVerticalDown);
    const CaveReport report = map.check();
    EXPECT_TRUE(isPlayable(report)) << report.problems;
    ASSERT_EQ(report.blockCount, 1);
    EXPECT_EQ(report.blockMarkers, 1);
    const CaveBlockReport& block = report.blocks[0];
    EXPECT_TRUE(block.vertical);
    // 24 free pixels above the marker and 23 below: the corridor's height.
    EXPECT_NEAR(pixels(block.track), 48.0f, 0.5f);
    EXPECT_NEAR(block.roomNeg, 24.0f / mapSize - 0.005f, 1e-5f);
    EXPECT_NEAR(block.roomPos, 23.0f / mapSize - 0.005f, 1e-5f);
    EXPECT_FALSE(block.passesRock || block.reachesStart || block.reachesExit || block.reachesPickup);
}

TEST(CaveCheck, BlockAcrossAShaftHasItsTrack)
{
    // A shaft 40 pixels wide rising from the corridor; the block crosses it sideways.
    MapBuilder map = corridor();
    map.open(230, 100, 270, 232);
    map.marker(240, 150, markerHorizontalRight);
    const CaveReport report = map.check();
    EXPECT_TRUE(isPlayable(report)) << report.problems;
    ASSERT_EQ(report.blockCount, 1);
    const CaveBlockReport& block = report.blocks[0];
    EXPECT_FALSE(block.vertical);
    EXPECT_NEAR(pixels(block.track), 40.0f, 0.5f);
    EXPECT_FALSE(block.passesRock);
}

// A hall 200 pixels (0.39 level units) square, the exit tucked in at its left where the
// ship, setting off rightwards, never passes. The hook reaches about 31 pixels.
MapBuilder hall(int startRow)
{
    MapBuilder map;
    map.open(100, 150, 300, 350);
    map.marker(150, startRow, markerStart);
    map.marker(110, 300, markerExit);
    return map;
}

// The first pass of a drift with no click at which the ship's centre, set off from a
// marker at startColumn, has passed column (pixels). Worked out here from the rules as
// stated: velocity grows by a tenth a pass until it reaches 0.0015.
int passesToColumn(int startColumn, double column, bool fromTitle)
{
    double x = startColumn / double(mapSize);
    double velocity = 0.0001;
    if (fromTitle) {
        x += 41 * 0.0001;
        velocity = 0.0001 * std::pow(1.1, 29);
    }
    for (int pass = 0;; ++pass) {
        x += velocity;
        if (x > column / mapSize) {
            return pass;
        }
        if (velocity < 0.0015) {
            velocity *= 1.1;
        }
    }
}

// The first drift of the hall's ship, with no click: the ship's right edge (5.12 pixels
// from its centre) meets the far wall at column 300.
int passesToTheFarWall(int startColumn, bool fromTitle)
{
    return passesToColumn(startColumn, 300.0 - 0.01 * mapSize, fromTitle);
}

struct StartCase {
    const char* name;
    int startRow;
    // Extra rock, as a rectangle (x0, y0, x1, y1); none when x1 is 0.
    int rock[4];
    unsigned problems; // of caveStartOutOfReach and caveForcedCrash
};

class CaveCheckStart : public testing::TestWithParam<StartCase> {};

TEST_P(CaveCheckStart, FirstDriftNeedsAWallToSwingFrom)
{
    const StartCase& c = GetParam();
    MapBuilder map = hall(c.startRow);
    if (c.rock[2] > 0) {
        map.rock(c.rock[0], c.rock[1], c.rock[2], c.rock[3]);
    }
    const CaveReport report = map.check();
    EXPECT_EQ(report.problems & (caveStartOutOfReach | caveForcedCrash), c.problems) << report.problems;
    for (const bool fromTitle : {false, true}) {
        SCOPED_TRACE(fromTitle ? "from the title" : "after the start-next sign");
        const StartDriftReport& drift = fromTitle ? report.fromTitle : report.afterSign;
        EXPECT_NEAR(drift.contactPass, passesToTheFarWall(150, fromTitle), 1);
        EXPECT_EQ(drift.hookablePass < 0, (c.problems & caveStartOutOfReach) != 0);
        EXPECT_EQ(drift.rescue.found, c.problems == 0);
        if (drift.rescue.found) {
            // The click takes hold within the hook's range, and the rope turns the ship
            // before the wall ahead would have stopped it.
            EXPECT_GE(drift.rescue.anchorPass, drift.rescue.clickPass);
            EXPECT_LE(drift.rescue.rope, 0.06f);
            EXPECT_LT(drift.rescue.pullPass, drift.contactPass);
            EXPECT_TRUE(
                drift.rescue.nextContact < 0 || drift.rescue.nextContact > drift.rescue.pullPass + rescueHoldPasses);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, CaveCheckStart,
    testing::Values(
        // Walls all 100 pixels away until the far wall, which is straight ahead.
        StartCase{"acrossTheMiddleOfTheHall", 250, {0, 0, 0, 0}, caveStartOutOfReach | caveForcedCrash},
        // The ceiling 26 pixels above all the way: hook it, swing down and round.
        StartCase{"underTheCeiling", 176, {0, 0, 0, 0}, 0}, StartCase{"overTheFloor", 324, {0, 0, 0, 0}, 0},
        // Rock comes within reach only beside the far wall: the rope has no room to turn
        // the ship before it gets there.
        StartCase{"ledgeBesideTheFarWall", 250, {288, 150, 300, 226}, caveForcedCrash}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(CaveCheck, CorridorDriftReachesTheExitUntouched)
{
    const CaveReport report = corridor().check();
    EXPECT_EQ(report.afterSign.contactPass, -1);
    EXPECT_EQ(report.fromTitle.contactPass, -1);
    EXPECT_EQ(freeDriftPasses(report), driftHorizon);
}

// The free drift is the shorter of the two ways the ship sets off: from the title it
// starts ahead and at full speed.
TEST(CaveCheck, FreeDriftIsTheShorterOfTheTwoSetOffs)
{
    const CaveReport report = hall(250).check();
    EXPECT_NEAR(freeDriftPasses(report), passesToTheFarWall(150, true), 1);
    EXPECT_LT(freeDriftPasses(report), report.afterSign.contactPass);
}

// Rock within the hook's reach (about 31 pixels here) straight above and below counts from
// the start until either side opens out.
struct SidesCase {
    const char* name;
    // The open rectangle added to the corridor (x0, y0, x1, y1); none when x1 is 0.
    int opening[4];
    // The column from which a side is out of reach, or 0 when both sides stay in reach
    // until the exit, or -1 when they are never both in reach.
    int openFrom;
};

class CaveCheckSides : public testing::TestWithParam<SidesCase> {};

TEST_P(CaveCheckSides, RockAboveAndBelowCountsUntilASideOpens)
{
    const SidesCase& c = GetParam();
    MapBuilder map = corridor();
    if (c.opening[2] > 0) {
        map.open(c.opening[0], c.opening[1], c.opening[2], c.opening[3]);
        map.marker(80, 256, markerStart);
    }
    const CaveReport report = map.check();
    ASSERT_EQ(report.startMarkers, 1);
    for (const bool fromTitle : {false, true}) {
        SCOPED_TRACE(fromTitle ? "from the title" : "after the start-next sign");
        const StartDriftReport& drift = fromTitle ? report.fromTitle : report.afterSign;
        if (c.openFrom < 0) {
            EXPECT_EQ(drift.rockAboveAndBelowPasses, 0);
        } else if (c.openFrom == 0) {
            // The exit's square is reached as the ship's square meets it (from column 440,
            // its marker less its half-width of 3.2 pixels and the ship's of 5.12).
            EXPECT_NEAR(drift.rockAboveAndBelowPasses, passesToColumn(80, 440 - 3.2 - 5.12, fromTitle) + 1, 2);
        } else {
            EXPECT_NEAR(drift.rockAboveAndBelowPasses, passesToColumn(80, c.openFrom, fromTitle), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corridors, CaveCheckSides,
    testing::Values(
        // 24 pixels of room above and below the whole way.
        SidesCase{"narrowAllTheWay", {0, 0, 0, 0}, 0},
        // A shaft opens the ceiling from column 200 on: the ceiling is gone from there.
        SidesCase{"shaftAboveFromColumn200", {200, 150, 260, 232}, 200},
        SidesCase{"pitBelowFromColumn300", {300, 280, 330, 400}, 300},
        // The corridor opens into a hall 200 pixels tall round the start.
        SidesCase{"hallRoundTheStart", {40, 150, 200, 350}, -1}),
    [](const testing::TestParamInfo<SidesCase>& info) { return std::string(info.param.name); });

// The wall test counts the texels under a square: compared with counting them one by one.
TEST(WallMask, SquaresMatchBruteForce)
{
    const int size = 64;
    std::vector<std::uint8_t> wall(size * size, 0);
    std::uint32_t state = 777;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (std::uint8_t& texel : wall) {
        texel = next() % 100 < 3 ? 1 : 0;
    }
    const WallMask mask(wall, size);
    const int origin = size * 256 / 2048;
    for (int trial = 0; trial < 2000; ++trial) {
        const float x = float(next() % 6000) / 100000.0f * 16.0f - 0.125f;
        const float y = float(next() % 6000) / 100000.0f * 16.0f - 0.125f;
        const float half = float(1 + next() % 300) / 10000.0f;
        const float left = (x - half) * size + float(origin);
        const float top = (y - half) * size + float(origin);
        const float right = (x + half) * size + float(origin);
        const float bottom = (y + half) * size + float(origin);
        bool expected = left < 0 || top < 0 || right > float(size) || bottom > float(size);
        for (int r = 0; r < size && !expected; ++r) {
            for (int c = 0; c < size && !expected; ++c) {
                expected = wall[std::size_t(r * size + c)] && float(c + 1) > left && float(c)<right&& float(r + 1)> top
                    && float(r) < bottom;
            }
        }
        ASSERT_EQ(mask.touches(x, y, half), expected) << x << ", " << y << " half " << half;
    }
}

TEST(DistanceTransform, MatchesBruteForce)
{
    // A scatter of targets on a grid that is not square, from a fixed sequence.
    const int width = 37;
    const int height = 23;
    std::vector<std::uint8_t> mask(width * height, 0);
    std::uint32_t state = 12345;
    for (std::uint8_t& cell : mask) {
        state = state * 1664525u + 1013904223u;
        cell = (state >> 24) < 20 ? 1 : 0;
    }
    const std::vector<float> squared = squaredDistanceTo(mask, width, height, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int best = 1 << 30;
            for (int ty = 0; ty < height; ++ty) {
                for (int tx = 0; tx < width; ++tx) {
                    if (mask[ty * width + tx] == 1) {
                        best = std::min(best, (tx - x) * (tx - x) + (ty - y) * (ty - y));
                    }
                }
            }
            ASSERT_FLOAT_EQ(squared[y * width + x], float(best)) << x << ", " << y;
        }
    }
}

TEST(DistanceTransform, WithoutTargetsEverythingIsFar)
{
    const std::vector<std::uint8_t> mask(16 * 16, 0);
    for (const float d : squaredDistanceTo(mask, 16, 16, 1)) {
        EXPECT_GT(d, 2.0f * 16 * 16);
    }
}

TEST(CaveCheck, RejectsMapsThatAreNotSquare)
{
    const std::vector<std::uint8_t> pixels(64 * 128 * 4, 0);
    EXPECT_EQ(checkCaveMap(pixels.data(), 64, 128).problems, caveBadSize);
    EXPECT_EQ(checkCaveMap(nullptr, 0, 0).problems, caveBadSize);
}

std::string printed(const CaveReport& report)
{
    std::FILE* file = std::tmpfile();
    printCaveReport(file, report);
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        text += buffer;
    }
    std::fclose(file);
    return text;
}

TEST(CaveCheck, PrintsFiguresProblemsAndVerdict)
{
    const std::string good = printed(corridor().check());
    EXPECT_NE(good.find("markers: 1 start, 1 exit, 0 pickups, 0 blocks"), std::string::npos) << good;
    EXPECT_NE(good.find("verdict: playable"), std::string::npos) << good;

    MapBuilder bad = corridor();
    bad.open(440, 256, 448, 257);
    const std::string text = printed(bad.check());
    EXPECT_NE(text.find(std::string("problem: ") + caveProblemText(caveExitCount)), std::string::npos) << text;
    EXPECT_NE(text.find("verdict: not playable"), std::string::npos) << text;
}

} // namespace
