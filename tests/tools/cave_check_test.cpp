#include "cave_check.h"
#include "distance_transform.h"

#include "level/map_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    MapBuilder()
        : pixels(std::size_t(mapSize) * mapSize * 4)
    {
        paint(0, 0, mapSize, mapSize, 70, 50, 40, 255);
    }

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

class CaveCheckSlot : public testing::TestWithParam<SlotCase> { };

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

class CaveCheckFault : public testing::TestWithParam<FaultCase> { };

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
