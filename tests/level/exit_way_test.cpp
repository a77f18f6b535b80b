#include "level/exit_way.h"

#include "game/cues.h"
#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/map_parser.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

#include <cmath>
#include <limits>
#include <random>
#include <string>

// The way to the exit the compass follows, measured with the game's own numbers
// (cues::wayRules): on small maps drawn in the test, where the answer is plain, and on every
// generated cave in the build's Resources.
namespace {

// The fixtures are 1024 pixels a side: the ship's square is 20.5 pixels wide, a level unit
// 1024 pixels, and level position 0 lies at pixel 128.
constexpr int fixtureSize = 1024;

struct Box {
    int left, top, right, bottom; // pixels, right and bottom exclusive
};

// A map of rock with the boxes cleared to open space.
TestMap rockWithOpenings(std::initializer_list<Box> openings)
{
    TestMap map(fixtureSize, fixtureSize, wallPixel);
    for (const Box& box : openings) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x)
                map.set(x, y, clearPixel);
        }
    }
    return map;
}

LevelPoint atPixel(double x, double y)
{
    const double origin = fixtureSize / 8;
    return {static_cast<float>((x - origin) / fixtureSize), static_cast<float>((y - origin) / fixtureSize)};
}

ExitWay wayThrough(TestMap& map, LevelPoint exit)
{
    return ExitWay::find(map.pixels.data(), map.width, map.height, exit, cues::wayRules);
}

// The difference between two angles in degrees, -180 to 180.
float turn(float from, float to)
{
    return std::remainder(to - from, 360.0f);
}

// A U of passages: along the top from left to right, down the right side and back left
// along the bottom; the rock between the two arms is the U's tongue.
TestMap uPassage()
{
    return rockWithOpenings({{150, 200, 850, 320}, {730, 200, 850, 700}, {150, 580, 850, 700}});
}

TEST(ExitWay, TheNeedleFollowsAUPassageRoundItsBendNotThroughTheTongue)
{
    TestMap map = uPassage();
    const LevelPoint exit = atPixel(250, 640);
    const ExitWay way = wayThrough(map, exit);
    ASSERT_TRUE(way.known());
    struct Case {
        const char* name;
        double x, y;
        float degrees; // where the needle points, within tolerance
        float tolerance;
    };
    const Case cases[] = {
        {"in the top arm: to the right, along it", 250, 260, 0, 3},
        {"further along the top arm", 500, 250, 0, 10},
        {"down the right side", 790, 330, -90, 10},
        // From here the exit is in sight along the bottom arm.
        {"in the bottom arm", 700, 640, 180, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPoint ship = atPixel(c.x, c.y);
        const NeedleAngle angle = way.needleFrom(ship);
        ASSERT_TRUE(angle.known);
        EXPECT_NEAR(turn(c.degrees, angle.degrees), 0, c.tolerance) << angle.degrees;
        // The needle aims at a point the ship sees: nothing but open space between.
        EXPECT_TRUE(way.clearLine(ship, way.aimFrom(ship)));
    }
    // The tongue is in the way of the straight line.
    EXPECT_FALSE(way.clearLine(atPixel(250, 260), exit));
    // The way from the top arm runs right round the bend: far longer than the straight line.
    EXPECT_GT(way.distanceAt(atPixel(250, 260)), 1.2f);
}

// A left room and a right room, the exit in the right one, joined by a gap in the wall
// between them low down and by a long passage over the top. The straight line from the
// ship to the exit crosses the wall.
TestMap twoRooms(int gapHeight)
{
    return rockWithOpenings({
        {100, 300, 400, 700}, // the left room
        {600, 300, 900, 700}, // the right room
        {400, 600, 600, 600 + gapHeight}, // the gap low in the wall between them
        {150, 100, 250, 300}, // up from the left room,
        {150, 100, 850, 200}, // across the top,
        {750, 100, 850, 300}, // and down into the right room
    });
}

TEST(ExitWay, AGapTooNarrowForTheShipIsNotTaken)
{
    struct Case {
        const char* name;
        int gapHeight; // pixels; the ship's square is 20.5 wide
        bool throughTheGap;
    };
    const Case cases[] = {
        {"a gap the ship cannot pass", 16, false},
        {"a gap as wide as the ship, with no room to spare", 21, false},
        {"a gap with room for the ship", 80, true},
    };
    const LevelPoint ship = atPixel(300, 420);
    const LevelPoint exit = atPixel(700, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map = twoRooms(c.gapHeight);
        const ExitWay way = wayThrough(map, exit);
        ASSERT_TRUE(way.known());
        ASSERT_FALSE(way.clearLine(ship, exit));
        const NeedleAngle angle = way.needleFrom(ship);
        ASSERT_TRUE(angle.known);
        // Through the gap the way runs down and right, over the top it starts up and left.
        if (c.throughTheGap) {
            EXPECT_LT(angle.degrees, 0);
            EXPECT_GT(angle.degrees, -90);
            EXPECT_LT(way.distanceAt(ship), 0.8f);
        } else {
            EXPECT_GT(angle.degrees, 90);
            EXPECT_LT(angle.degrees, 180);
            EXPECT_GT(way.distanceAt(ship), 1.0f);
        }
    }
}

TEST(ExitWay, WithTheExitInSightTheNeedlePointsStraightAtIt)
{
    TestMap map = rockWithOpenings({{100, 100, 924, 924}});
    const LevelPoint ship = atPixel(500, 500);
    struct Case {
        const char* name;
        double x, y;
        float degrees;
    };
    const Case cases[] = {
        {"right", 800, 500, 0},
        {"up", 500, 150, 90},
        {"left", 150, 500, 180},
        {"down", 500, 900, -90},
        {"up and to the right", 800, 200, 45},
        {"a little below the right", 880, 560, -8.972627f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPoint exit = atPixel(c.x, c.y);
        const ExitWay way = wayThrough(map, exit);
        const LevelPoint aim = way.aimFrom(ship);
        EXPECT_EQ(aim.x, exit.x);
        EXPECT_EQ(aim.y, exit.y);
        const NeedleAngle angle = way.needleFrom(ship);
        ASSERT_TRUE(angle.known);
        EXPECT_NEAR(angle.degrees, c.degrees, 1e-4f);
        // The angle the compass draws is the bearing it drew before the way was known.
        const cues::Bearing drawn = cues::bearingFromDegrees(angle);
        ASSERT_TRUE(drawn.known);
        EXPECT_NEAR(drawn.angle, cues::exitBearing(ship, exit).angle, 1e-6f);
    }
}

// Where the way cannot be followed from the ship: the needle still leads to the way, or,
// with no way at all, straight to the exit.
TEST(ExitWay, FromRockOrACutOffPocketTheNeedleLeadsToTheNearestPartOfTheWay)
{
    // The U with a sealed pocket in its tongue, nearer the top arm than the bottom one.
    TestMap map
        = rockWithOpenings({{150, 200, 850, 320}, {730, 200, 850, 700}, {150, 580, 850, 700}, {400, 370, 480, 440}});
    const ExitWay way = wayThrough(map, atPixel(250, 640));
    struct Case {
        const char* name;
        double x, y;
    };
    const Case cases[] = {
        {"in the rock of the tongue, just below the top arm", 400, 335},
        {"in the sealed pocket", 440, 400},
        {"hard by the top arm's floor", 400, 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPoint ship = atPixel(c.x, c.y);
        const NeedleAngle angle = way.needleFrom(ship);
        ASSERT_TRUE(angle.known);
        // Up, towards the top arm, whose way runs right.
        EXPECT_GT(angle.degrees, 0);
        EXPECT_LT(angle.degrees, 135);
        EXPECT_GE(way.distanceAt(way.aimFrom(ship)), 0) << "the needle aims at the way";
    }
    // Hard by the floor the way is still in sight: the needle runs along the arm.
    const LevelPoint byTheFloor = atPixel(400, 312);
    EXPECT_TRUE(way.clearLine(byTheFloor, way.aimFrom(byTheFloor)));
    EXPECT_NEAR(way.needleFrom(byTheFloor).degrees, 0, 10);
}

// A way being measured for a cave nobody will enter any more is given up: with its stop
// set, the measuring ends with no way; unset, it measures the way in full.
TEST(ExitWay, AStoppedMeasuringGivesNoWay)
{
    TestMap map = uPassage();
    const LevelPoint exit = atPixel(200, 640);
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "going on");
        const std::atomic<bool> stop{stopped};
        const ExitWay way = ExitWay::find(map.pixels.data(), map.width, map.height, exit, cues::wayRules, &stop);
        EXPECT_EQ(way.known(), !stopped);
    }
}

TEST(ExitWay, WithoutAWayTheNeedlePointsStraightAtTheExitOrNowhere)
{
    const LevelPoint ship = atPixel(300, 300);
    const LevelPoint exit = atPixel(700, 500);
    const float straight = needleAngle(ship, exit).degrees;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    SCOPED_TRACE("an empty map");
    const ExitWay empty = ExitWay::find(nullptr, 0, 0, exit, cues::wayRules);
    EXPECT_FALSE(empty.known());
    EXPECT_FLOAT_EQ(empty.needleFrom(ship).degrees, straight);
    EXPECT_LT(empty.distanceAt(ship), 0);
    EXPECT_FALSE(ExitWay().known());
    EXPECT_FALSE(ExitWay().needleFrom(ship).known);

    SCOPED_TRACE("the exit in rock, walled off from the ship");
    TestMap walled = rockWithOpenings({{100, 100, 400, 400}});
    const ExitWay inRock = wayThrough(walled, exit);
    EXPECT_FALSE(inRock.known());
    EXPECT_TRUE(inRock.needleFrom(ship).known);
    EXPECT_FLOAT_EQ(inRock.needleFrom(ship).degrees, straight);

    SCOPED_TRACE("a map that marks no exit");
    TestMap open = rockWithOpenings({{100, 100, 924, 924}});
    const ExitWay noExit = wayThrough(open, {notANumber, notANumber});
    EXPECT_FALSE(noExit.known());
    EXPECT_FALSE(noExit.needleFrom(ship).known);

    SCOPED_TRACE("the ship at the exit");
    const ExitWay atExit = wayThrough(open, ship);
    EXPECT_FALSE(atExit.needleFrom(ship).known);

    SCOPED_TRACE("the ship nowhere: a position that is not a number");
    const ExitWay way = wayThrough(open, exit);
    ASSERT_TRUE(way.known());
    EXPECT_FALSE(way.needleFrom({notANumber, 0.5f}).known);
    EXPECT_LT(way.distanceAt({0.5f, notANumber}), 0);
    EXPECT_FALSE(way.clearLine({notANumber, notANumber}, exit));
}

TEST(ExitWay, NeedleAngleCountsDegreesAnticlockwiseFromTheRightWithLevelYDown)
{
    const LevelPoint from{0.5f, 0.5f};
    struct Case {
        LevelPoint to;
        float degrees;
    };
    const Case cases[] = {
        {{0.6f, 0.5f}, 0},
        {{0.5f, 0.4f}, 90},
        {{0.4f, 0.5f}, 180},
        {{0.5f, 0.6f}, -90},
        {{0.6f, 0.6f}, -45},
    };
    for (const Case& c : cases) {
        const NeedleAngle angle = needleAngle(from, c.to);
        ASSERT_TRUE(angle.known);
        EXPECT_NEAR(angle.degrees, c.degrees, 1e-3f) << c.to.x << ", " << c.to.y;
    }
    EXPECT_FALSE(needleAngle(from, from).known);
}

// A line is clear only where no rock texel lies on it, however it meets the texels.
TEST(ExitWay, ClearLinesMissEveryRockTexel)
{
    TestMap map = rockWithOpenings({{100, 100, 924, 924}});
    map.set(500, 500, wallPixel);
    const ExitWay way = wayThrough(map, atPixel(800, 800));
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        bool clear;
    };
    const Case cases[] = {
        {"through the texel's middle", 400.5, 500.5, 600.5, 500.5, false},
        {"along its top edge, inside", 400, 500.2, 600, 500.2, false},
        {"a pixel above it", 400, 498.5, 600, 498.5, true},
        {"diagonally through its corner", 490.3, 490.3, 510.7, 510.7, false},
        {"ending on it", 400.5, 400.5, 500.5, 500.5, false},
        {"out of the open room", 500, 300, 500, 50, false},
        {"off the map", 500, 300, 500, -50, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(way.clearLine(atPixel(c.x0, c.y0), atPixel(c.x1, c.y1)), c.clear) << c.name;
        EXPECT_EQ(way.clearLine(atPixel(c.x1, c.y1), atPixel(c.x0, c.y0)), c.clear) << c.name << ", reversed";
    }
}

// Texels fainter than the contact tests' solid alpha are open space, as in the game.
TEST(ExitWay, FaintTexelsAreOpenSpace)
{
    const int solid = static_cast<int>(std::ceil(rules::solidAlpha * 255));
    for (const int alpha : {solid - 1, solid}) {
        TestMap map = rockWithOpenings({{100, 100, 924, 924}});
        for (int x = 100; x < 924; ++x)
            map.set(x, 500, {200, 200, 200, static_cast<std::uint8_t>(alpha)});
        const ExitWay way = wayThrough(map, atPixel(500, 800));
        EXPECT_EQ(way.clearLine(atPixel(500, 300), atPixel(500, 800)), alpha < solid) << "alpha " << alpha;
    }
}

// The generated caves, as the loading reads them: the map decoded, its markers erased.
class GeneratedCaveWay : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const std::string path
            = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/cave" + std::to_string(GetParam()) + "c.png";
        ASSERT_TRUE(decodePngFile(path, 16384, map)) << path;
        parseLevelMap(map.pixels.data(), map.width, map.height, objects);
        way = ExitWay::find(map, objects.exit, cues::wayRules);
        ASSERT_TRUE(way.known());
    }

    // Whether any rock texel lies under a straight move, sampled every tenth of a pixel:
    // a check of its own, not the way's.
    bool crossesRock(LevelPoint from, LevelPoint to) const
    {
        const double origin = map.width / 8;
        const double x0 = from.x * map.width + origin;
        const double y0 = from.y * map.height + origin;
        const double x1 = to.x * map.width + origin;
        const double y1 = to.y * map.height + origin;
        const int samples = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 10) + 1;
        for (int i = 0; i <= samples; ++i) {
            const auto x = static_cast<long>(std::floor(x0 + (x1 - x0) * i / samples));
            const auto y = static_cast<long>(std::floor(y0 + (y1 - y0) * i / samples));
            if (x < 0 || y < 0 || x >= map.width || y >= map.height || rockAt(x, y))
                return true;
        }
        return false;
    }

    bool rockAt(long x, long y) const
    {
        return map.pixels[(static_cast<std::size_t>(y) * map.width + static_cast<std::size_t>(x)) * 4 + 3]
            >= std::ceil(rules::solidAlpha * 255);
    }

    // Whether the ship's square at a level position covers no rock.
    bool shipFits(LevelPoint at) const
    {
        const double origin = map.width / 8;
        const double half = cues::wayRules.shipHalf * map.width;
        const auto first
            = [&](double centre) { return static_cast<long>(std::floor(centre * map.width + origin - half)); };
        const auto end
            = [&](double centre) { return static_cast<long>(std::ceil(centre * map.width + origin + half)); };
        for (long y = first(at.y); y < end(at.y); ++y) {
            for (long x = first(at.x); x < end(at.x); ++x) {
                if (x < 0 || y < 0 || x >= map.width || y >= map.height || rockAt(x, y))
                    return false;
            }
        }
        return true;
    }

    bool atExit(LevelPoint at) const
    {
        return std::abs(at.x - objects.exit.x) <= cues::wayRules.exitReach
            && std::abs(at.y - objects.exit.y) <= cues::wayRules.exitReach;
    }

    DecodedImage map;
    Cave objects;
    ExitWay way;
};

// The ship starts drifting right along a straight runway: the needle points along it, not
// at the exit, wherever that lies. Checked over the first 0.1 level units of the drift
// (about a second and a half; a runway gives at least three seconds).
TEST_P(GeneratedCaveWay, OnTheRunwayTheNeedlePointsAlongIt)
{
    const LevelPoint start = objects.start;
    for (float ahead = 0; ahead <= 0.1f; ahead += 0.005f) {
        const LevelPoint ship{start.x + ahead, start.y};
        ASSERT_TRUE(shipFits(ship)) << ahead << " along the runway";
        const NeedleAngle angle = way.needleFrom(ship);
        ASSERT_TRUE(angle.known);
        EXPECT_NEAR(angle.degrees, 0, 3) << ahead << " along the runway";
    }
}

// From open places all over the cave, moving towards where the needle points, a short step
// at a time, reaches the exit without crossing rock; the needle turns gradually all the way
// while the ship has room round it.
TEST_P(GeneratedCaveWay, FollowingTheNeedleFromAnywhereReachesTheExit)
{
    constexpr int places = 300;
    constexpr float step = 0.004f;
    std::mt19937 random(static_cast<std::uint32_t>(GetParam()));
    std::uniform_real_distribution<float> coordinate(-0.125f, 0.875f);
    float sharpestTurn = 0;
    for (int tried = 0; tried < places;) {
        LevelPoint ship{coordinate(random), coordinate(random)};
        if (!shipFits(ship) || way.distanceAt(ship) < 0)
            continue;
        ++tried;
        // The way is never more than a few times the map's side; the steps allow ten.
        const int mostSteps = static_cast<int>(10 / step);
        int steps = 0;
        NeedleAngle last = way.needleFrom(ship);
        bool roomy = true;
        for (; steps < mostSteps && !atExit(ship); ++steps) {
            const LevelPoint aim = way.aimFrom(ship);
            const float length = std::hypot(aim.x - ship.x, aim.y - ship.y);
            ASSERT_GT(length, 0);
            const float share = std::min(1.0f, step / length);
            const LevelPoint next{ship.x + (aim.x - ship.x) * share, ship.y + (aim.y - ship.y) * share};
            ASSERT_FALSE(crossesRock(ship, next))
                << "from " << ship.x << ", " << ship.y << " to " << next.x << ", " << next.y;
            ship = next;
            const NeedleAngle now = way.needleFrom(ship);
            const bool nowRoomy = way.distanceAt(ship) >= 0;
            if (roomy && nowRoomy && last.known && now.known)
                sharpestTurn = std::max(sharpestTurn, std::abs(turn(last.degrees, now.degrees)));
            last = now;
            roomy = nowRoomy;
        }
        ASSERT_TRUE(atExit(ship)) << "place " << tried << " never reached the exit";
    }
    EXPECT_LT(sharpestTurn, 20) << "degrees in one step";
}

INSTANTIATE_TEST_SUITE_P(EveryCave, GeneratedCaveWay, ::testing::Range(1, 8));

} // namespace
