#include "level/map_parser.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 32 by 32 pixels: k = 4, one pixel is 1/32 = 0.03125 level units.
constexpr int side = 32;

TEST(MarkerRuns, RunLengthDecidesHowManyObjects)
{
    struct Case {
        const char* name;
        int length;
        int pickups;
    };
    const Case cases[] = {
        {"seven is no marker", 7, 0},
        {"eight is one", 8, 1},
        {"nine is one", 9, 1},
        {"twelve is one", 12, 1},
        {"fifteen is one", 15, 1},
        {"sixteen is two", 16, 2},
        {"twenty-three is two", 23, 2},
        {"twenty-four is three", 24, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(side, side);
        map.run(3, 5, markerPickup, c.length);
        const Cave cave = map.parse();

        ASSERT_EQ(cave.pickupCount, c.pickups);
        for (int i = 0; i < c.pickups; ++i) {
            EXPECT_EQ(cave.pickups[i].x, (3 + 8 * i - 4) / 32.0f);
            EXPECT_EQ(cave.pickups[i].y, (5 - 4) / 32.0f);
        }
        // Erased runs turn transparent; what is left of the grey stays as ordinary rock.
        const int erased = c.pickups * markerRunLength;
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ(map.at(3 + i, 5), i < erased ? clearPixel : grey(markerPickup)) << "pixel " << i;
    }
}

TEST(MarkerRuns, EachCodeNamesItsObject)
{
    struct Case {
        std::uint8_t code;
        int blocks;
        float stepX;
        float stepY;
        int pickups;
        bool start;
        bool exit;
    };
    const Case cases[] = {
        {markerVerticalDown, 1, 0.0f, 0.001f, 0, false, false},
        {markerHorizontalLeft, 1, -0.001f, 0.0f, 0, false, false},
        {markerHorizontalRight, 1, 0.001f, 0.0f, 0, false, false},
        {markerVerticalUp, 1, 0.0f, -0.001f, 0, false, false},
        {markerExit, 0, 0.0f, 0.0f, 0, false, true},
        {markerStart, 0, 0.0f, 0.0f, 0, true, false},
        {markerPickup, 0, 0.0f, 0.0f, 1, false, false},
    };
    const LevelPoint expected{(12 - 4) / 32.0f, (20 - 4) / 32.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        TestMap map(side, side);
        map.run(12, 20, c.code);
        const Cave cave = map.parse();

        ASSERT_EQ(cave.blockCount, c.blocks);
        ASSERT_EQ(cave.pickupCount, c.pickups);
        if (c.blocks == 1) {
            EXPECT_EQ(cave.blocks[0].x, expected.x);
            EXPECT_EQ(cave.blocks[0].y, expected.y);
            EXPECT_EQ(cave.blocks[0].velX, c.stepX);
            EXPECT_EQ(cave.blocks[0].velY, c.stepY);
        }
        if (c.pickups == 1) {
            EXPECT_EQ(cave.pickups[0].x, expected.x);
            EXPECT_EQ(cave.pickups[0].y, expected.y);
        }
        EXPECT_EQ(cave.start.x, c.start ? expected.x : 0.0f);
        EXPECT_EQ(cave.start.y, c.start ? expected.y : 0.0f);
        EXPECT_EQ(cave.exit.x, c.exit ? expected.x : 0.0f);
        EXPECT_EQ(cave.exit.y, c.exit ? expected.y : 0.0f);
        for (int i = 0; i < markerRunLength; ++i)
            EXPECT_EQ(map.at(12 + i, 20), clearPixel);
    }
}

TEST(MarkerRuns, NearMissesAreLeftAlone)
{
    struct Case {
        const char* name;
        Pixel pixel;
    };
    const Case cases[] = {
        {"alpha 254", {133, 133, 133, 254}},
        {"blue differs", {133, 133, 134, 255}},
        {"green differs", {133, 132, 133, 255}},
        {"grey 130", {130, 130, 130, 255}},
        {"grey 138", {138, 138, 138, 255}},
        {"white", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(16, 16);
        for (int i = 0; i < 12; ++i)
            map.setAt(map.indexOf(2, 3) + i, c.pixel);
        const std::vector<std::uint8_t> before = map.pixels;
        const Cave cave = map.parse();
        EXPECT_EQ(cave.pickupCount + cave.blockCount, 0);
        EXPECT_EQ(map.pixels, before);
    }

    // Eight marker greys of two codes make no run either.
    TestMap mixed(16, 16);
    mixed.run(0, 4, markerStart, 4);
    mixed.run(4, 4, markerExit, 4);
    const std::vector<std::uint8_t> before = mixed.pixels;
    const Cave cave = mixed.parse();
    EXPECT_EQ(cave.start.x, 0.0f);
    EXPECT_EQ(cave.exit.x, 0.0f);
    EXPECT_EQ(mixed.pixels, before);
}

TEST(MarkerRuns, RunWrapsIntoTheNextRowAndIsErasedThere)
{
    // 16 wide: k = 2. The run starts in column 11 and ends in column 2 of the next row.
    TestMap map(16, 16);
    map.run(11, 6, markerExit);
    map.set(3, 7, wallPixel);
    const Cave cave = map.parse();

    EXPECT_EQ(cave.exit.x, (11 - 2) / 16.0f);
    EXPECT_EQ(cave.exit.y, (6 - 2) / 16.0f);
    for (int column = 11; column < 16; ++column)
        EXPECT_EQ(map.at(column, 6), clearPixel) << column;
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(map.at(column, 7), clearPixel) << column;
    EXPECT_EQ(map.at(3, 7), wallPixel);
}

TEST(MarkerRuns, EndOfTheBuffer)
{
    struct Case {
        const char* name;
        int width;
        int height;
        int column;
        int row;
        int length;
        bool found;
    };
    const Case cases[] = {
        {"run ends on the last pixel", 10, 10, 2, 9, 8, true},
        {"run cut off by the end", 10, 10, 5, 9, 5, false},
        {"seven columns wide, run over two rows", 7, 3, 6, 1, 8, true},
        {"one pixel", 1, 1, 0, 0, 1, false},
        {"seven pixels in all", 7, 1, 0, 0, 7, false},
        {"eight pixels in a column", 1, 8, 0, 0, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(c.width, c.height);
        map.run(c.column, c.row, markerStart, c.length);
        Cave cave;
        cave.start = {0.75f, 0.25f};
        map.parseInto(cave);
        EXPECT_EQ(cave.start.x != 0.75f, c.found);
        EXPECT_EQ(map.at(c.column, c.row), c.found ? clearPixel : grey(markerStart));
    }
}

TEST(MarkerRuns, LaterStartAndExitWin)
{
    TestMap map(side, side);
    map.run(20, 3, markerStart);
    map.run(2, 6, markerStart); // lower: wins
    map.run(2, 10, markerExit);
    map.run(12, 10, markerExit); // same row, further right: wins
    const Cave cave = map.parse();
    EXPECT_EQ(cave.start.x, (2 - 4) / 32.0f);
    EXPECT_EQ(cave.start.y, (6 - 4) / 32.0f);
    EXPECT_EQ(cave.exit.x, (12 - 4) / 32.0f);
    EXPECT_EQ(cave.exit.y, (10 - 4) / 32.0f);
    EXPECT_EQ(map.at(20, 3), clearPixel);
    EXPECT_EQ(map.at(2, 10), clearPixel);
}

TEST(MarkerRuns, CountsStartAgainButStartAndExitStay)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool pixels;
    };
    const Case cases[] = {
        {"map without markers", 16, 16, true},
        {"one pixel", 1, 1, true},
        {"no pixels", 0, 0, false},
        {"zero width", 0, 5, false},
        {"negative sizes", -8, -8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(c.width > 0 ? c.width : 0, c.height > 0 ? c.height : 0, wallPixel);
        Cave cave;
        cave.blockCount = 7;
        cave.pickupCount = 9;
        cave.start = {0.3f, 0.4f};
        cave.exit = {0.6f, 0.7f};
        parseLevelMap(c.pixels ? map.pixels.data() : nullptr, c.width, c.height, cave);
        EXPECT_EQ(cave.blockCount, 0);
        EXPECT_EQ(cave.pickupCount, 0);
        EXPECT_EQ(cave.start.x, 0.3f);
        EXPECT_EQ(cave.start.y, 0.4f);
        EXPECT_EQ(cave.exit.x, 0.6f);
        EXPECT_EQ(cave.exit.y, 0.7f);
    }
}

// A cave cannot be played without its start and exit, so the parse tells which it found: a
// map that lacks one is reported by the loader.
TEST(MarkerRuns, TellsWhetherStartAndExitWereMarked)
{
    struct Case {
        const char* name;
        Pixel fill;
        int startLength;
        int exitLength;
        bool start;
        bool exit;
    };
    const Case cases[] = {
        {"both", clearPixel, 8, 8, true, true},
        {"start only", clearPixel, 8, 0, true, false},
        {"exit only", clearPixel, 0, 8, false, true},
        {"neither", clearPixel, 0, 0, false, false},
        {"a start run cut to seven", clearPixel, 7, 8, false, true},
        {"a white map", Pixel{255, 255, 255, 255}, 0, 0, false, false},
        {"both twice", clearPixel, 16, 16, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(side, side, c.fill);
        map.run(3, 5, markerStart, c.startLength);
        map.run(3, 20, markerExit, c.exitLength);
        Cave cave;
        const MapMarks marks = parseLevelMap(map.pixels.data(), map.width, map.height, cave);
        EXPECT_EQ(marks.start, c.start);
        EXPECT_EQ(marks.exit, c.exit);
        EXPECT_EQ(marks.complete(), c.start && c.exit);
    }
    Cave cave;
    EXPECT_FALSE(parseLevelMap(nullptr, 0, 0, cave).start) << "an empty map marks nothing";
}

TEST(MarkerRuns, HundredAndFirstObjectIsErasedButNotRecorded)
{
    struct Case {
        const char* name;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"pickups", markerPickup}, {"horizontal blocks", markerHorizontalRight}, {"vertical blocks", markerVerticalUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 101 runs back to back from the top left corner: one grey line of 808 pixels.
        TestMap map(side, side);
        map.run(0, 0, c.code, 101 * markerRunLength);
        Cave cave;
        cave.exit = {0.5f, 0.5f};
        map.parseInto(cave);

        const std::int64_t last = 99 * markerRunLength;
        const LevelPoint lastPosition{
            static_cast<float>(last % side - 4) / side, static_cast<float>(last / side - 4) / side};
        if (c.code == markerPickup) {
            EXPECT_EQ(cave.pickupCount, maxPickups);
            EXPECT_EQ(cave.pickups[99].x, lastPosition.x);
            EXPECT_EQ(cave.pickups[99].y, lastPosition.y);
            // The entry after the pickups is the exit: untouched.
            EXPECT_EQ(cave.exit.x, 0.5f);
            EXPECT_EQ(cave.exit.y, 0.5f);
        } else {
            EXPECT_EQ(cave.blockCount, maxBlocks);
            EXPECT_EQ(cave.blocks[99].x, lastPosition.x);
            EXPECT_EQ(cave.blocks[99].y, lastPosition.y);
            EXPECT_EQ(cave.blocks[0].y, -4.0f / side);
            EXPECT_EQ(cave.pickupCount, 0);
        }
        for (std::int64_t i = 0; i < 101 * markerRunLength; ++i)
            ASSERT_EQ(map.atIndex(i), clearPixel) << "pixel " << i;
    }
}

TEST(MarkerRuns, PickupAtTheOffsetIsAlreadyCollected)
{
    // k is the size * 256 / 2048 rounded down; a pickup there sits at (0, 0).
    struct Case {
        int size;
        int k;
    };
    const Case cases[] = {{8, 1}, {15, 1}, {16, 2}, {20, 2}, {100, 12}, {2048, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        TestMap map(c.size, c.size);
        map.run(c.k, c.k, markerPickup);
        const Cave cave = map.parse();
        ASSERT_EQ(cave.pickupCount, 1);
        EXPECT_EQ(cave.pickups[0].x, 0.0f);
        EXPECT_EQ(cave.pickups[0].y, 0.0f);
    }
}

TEST(BlockRooms, MeasuredToTheFirstBlockingPixel)
{
    // 16 by 16: k = 2, one pixel is 1/16. Free counts are worked out by hand in each row.
    struct Case {
        const char* name;
        std::uint8_t code;
        int column;
        int row;
        std::vector<std::pair<int, int>> walls;
        std::int64_t freeNeg;
        std::int64_t freePos;
    };
    const Case cases[] = {
        // Left: the wall right beside the marker still leaves 1. Right: the seven erased
        // pixels of the run and columns 11 to 13, plus 1.
        {"horizontal, wall beside it on the left", markerHorizontalRight, 3, 8, {{2, 8}, {14, 8}}, 1, 11},
        // Right: the seven erased pixels, plus 1. Left: columns 3 to 0 and every row above,
        // since the scan runs on across row ends to the start of the buffer: 132, plus 1.
        {"horizontal, wall right after its run", markerHorizontalLeft, 4, 8, {{12, 8}}, 133, 8},
        // Directly below a wall: no room at all upwards; downwards rows 5 to 15.
        {"vertical, wall right above", markerVerticalDown, 5, 4, {{5, 3}}, 0, 11},
        {"vertical, wall right below", markerVerticalUp, 5, 10, {{5, 11}}, 10, 0},
        // Up stops after row 0, down after the last row.
        {"vertical in an open column", markerVerticalUp, 9, 6, {}, 6, 9},
        {"vertical in the top row", markerVerticalDown, 9, 0, {{9, 15}}, 0, 14},
        // The last pixel of the buffer ends the right scan as a wall would.
        {"horizontal, last run of the buffer", markerHorizontalRight, 8, 15, {{7, 15}}, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(16, 16);
        for (const auto& wall : c.walls)
            map.set(wall.first, wall.second, wallPixel);
        map.run(c.column, c.row, c.code);
        const Cave cave = map.parse();
        ASSERT_EQ(cave.blockCount, 1);
        EXPECT_EQ(cave.blocks[0].roomNeg, roomOf(c.freeNeg, 16));
        EXPECT_EQ(cave.blocks[0].roomPos, roomOf(c.freePos, 16));
        EXPECT_EQ(cave.blocks[0].x, (c.column - 2) / 16.0f);
        EXPECT_EQ(cave.blocks[0].y, (c.row - 2) / 16.0f);
    }
}

TEST(BlockRooms, RoundedInSinglePrecisionBeforeTheMargin)
{
    // One pixel of 16 is 0.0625; less 0.005 is 0.0575. A wall right above gives -0.005.
    TestMap map(16, 16);
    map.set(2, 8, wallPixel);
    map.run(3, 8, markerHorizontalRight);
    map.set(6, 11, wallPixel);
    map.run(6, 12, markerVerticalDown);
    const Cave cave = map.parse();
    ASSERT_EQ(cave.blockCount, 2);
    EXPECT_EQ(cave.blocks[0].roomNeg, 0.0575f);
    EXPECT_EQ(cave.blocks[1].roomNeg, -0.005f);
}

TEST(BlockRooms, ScansPassOverMarkersAndFreeColours)
{
    // Only R and G decide: blue and alpha are not looked at, and marker greys, erased or
    // not, are free. The right scan from (0, 8) passes its own erased run, a lone 7-pixel
    // grey, a white pixel and a free colour with odd blue and alpha, and stops at a pixel
    // whose G is 1.
    TestMap map(16, 16);
    map.run(0, 8, markerHorizontalRight);
    map.run(8, 8, markerExit, 7);
    map.set(15, 8, {255, 255, 255, 255});
    map.set(0, 9, {0, 0, 200, 77});
    map.set(1, 9, {131, 255, 3, 0});
    map.set(2, 9, {0, 1, 0, 0});
    const Cave cave = map.parse();
    ASSERT_EQ(cave.blockCount, 1);
    EXPECT_EQ(cave.blocks[0].roomPos, roomOf(17 + 1, 16));
    // Leftwards everything above is open, back to the start of the buffer: 128 pixels, plus 1.
    EXPECT_EQ(cave.blocks[0].roomNeg, roomOf(128 + 1, 16));
}

TEST(BlockRooms, MarkerCloserThanTheMarginGetsANegativeRoom)
{
    // 256 wide: one pixel is under 0.005 level units.
    TestMap map(256, 256);
    map.set(99, 40, wallPixel);
    map.run(100, 40, markerHorizontalLeft);
    map.set(120, 39, wallPixel);
    map.run(120, 40, markerVerticalUp);
    const Cave cave = map.parse();
    ASSERT_EQ(cave.blockCount, 2);
    // 1/256 = 0.00390625 less 0.005, rounded once: the margin is subtracted as the exact
    // 0.005, not as a single-precision number of its own (that would give -0.00109374989).
    EXPECT_EQ(cave.blocks[0].roomNeg, -0.00109375f);
    EXPECT_EQ(cave.blocks[1].roomNeg, -0.005f);
}

TEST(BlockRooms, SeveralBlocksInOneOpenStretch)
{
    // Horizontal blocks that share a stretch of free pixels measure it from their own place.
    TestMap map(32, 4, wallPixel);
    for (int column = 2; column < 30; ++column)
        map.set(column, 1, clearPixel);
    map.run(2, 1, markerHorizontalRight);
    map.run(12, 1, markerHorizontalLeft);
    map.run(20, 1, markerHorizontalRight);
    const Cave cave = map.parse();
    ASSERT_EQ(cave.blockCount, 3);
    const int columns[] = {2, 12, 20};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cave.blocks[i].roomNeg, roomOf(columns[i] - 2 + 1, 32));
        EXPECT_EQ(cave.blocks[i].roomPos, roomOf(29 - columns[i] + 1, 32));
    }
}

TEST(NonSquareMap, EachAxisScalesByItsOwnSize)
{
    // 64 wide, 32 high: k is 8 across and 4 down.
    TestMap map(64, 32);
    map.run(40, 20, markerPickup);
    map.set(7, 10, wallPixel);
    map.run(8, 10, markerHorizontalRight);
    map.set(31, 10, wallPixel);
    map.set(50, 3, wallPixel);
    map.run(50, 4, markerVerticalDown);
    map.set(50, 25, wallPixel);
    const Cave cave = map.parse();

    ASSERT_EQ(cave.pickupCount, 1);
    EXPECT_EQ(cave.pickups[0].x, 0.5f);
    EXPECT_EQ(cave.pickups[0].y, 0.5f);
    ASSERT_EQ(cave.blockCount, 2);
    // The vertical block comes first in scan order (row 4): both rooms in heights.
    EXPECT_EQ(cave.blocks[0].x, 42 / 64.0f);
    EXPECT_EQ(cave.blocks[0].y, 0.0f);
    EXPECT_EQ(cave.blocks[0].roomNeg, roomOf(0, 32));
    EXPECT_EQ(cave.blocks[0].roomPos, roomOf(20, 32));
    // Horizontal: both rooms in widths.
    EXPECT_EQ(cave.blocks[1].x, 0.0f);
    EXPECT_EQ(cave.blocks[1].y, 6 / 32.0f);
    EXPECT_EQ(cave.blocks[1].roomNeg, roomOf(1, 64));
    EXPECT_EQ(cave.blocks[1].roomPos, roomOf(23, 64));
}

TEST(HugeMap, FullOfMarkersStaysInsideTheBuffer)
{
    struct Case {
        const char* name;
        std::uint8_t code;
    };
    const Case cases[] = {{"horizontal blocks", markerHorizontalLeft}, {"vertical blocks", markerVerticalDown},
        {"pickups", markerPickup}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(4096, 4096, grey(c.code));
        const Cave cave = map.parse();
        EXPECT_EQ(cave.blockCount + cave.pickupCount, 100);
        if (cave.blockCount == 100) {
            // Everything is free, so the rooms reach the ends of the buffer or the column.
            const bool horizontal = c.code == markerHorizontalLeft;
            EXPECT_EQ(cave.blocks[99].roomNeg, roomOf(horizontal ? 99 * 8 + 1 : 0, 4096));
            EXPECT_EQ(cave.blocks[99].roomPos, roomOf(horizontal ? 4096 * 4096 - 99 * 8 : 4095, 4096));
        }
        bool allErased = true;
        for (std::uint8_t byte : map.pixels)
            allErased = allErased && byte == 0;
        EXPECT_TRUE(allErased);
    }
}

TEST(BlockFreePixels, OnlyRedAndGreenDecide)
{
    struct Case {
        Pixel pixel;
        bool free;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, true},
        {{0, 0, 90, 255}, true},
        {{131, 137, 5, 7}, true},
        {{255, 255, 255, 255}, true},
        {{255, 0, 1, 1}, true},
        {{134, 134, 134, 255}, true},
        {{130, 0, 0, 0}, false},
        {{0, 138, 0, 0}, false},
        {{1, 0, 0, 0}, false},
        {{0, 254, 0, 0}, false},
        {{90, 70, 50, 255}, false},
        {{137, 128, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel[0]) + "," + std::to_string(c.pixel[1]) + "," + std::to_string(c.pixel[2])
            + "," + std::to_string(c.pixel[3]));
        EXPECT_EQ(isBlockFree(c.pixel.data()), c.free);
    }
}

TEST(ScanFree, FourDirections)
{
    // 5 by 4, open but for two walls:
    //   . . . . .
    //   . W . . .
    //   . . P . .
    //   . . W . .
    TestMap map(5, 4);
    map.set(1, 1, wallPixel);
    map.set(2, 3, wallPixel);
    struct Case {
        const char* name;
        int column;
        int row;
        ScanDirection direction;
        std::int64_t free;
    };
    const Case cases[] = {
        {"up to row 0", 2, 2, ScanDirection::up, 2},
        {"down to a wall", 2, 2, ScanDirection::down, 0},
        {"up stops at a wall", 1, 3, ScanDirection::up, 1},
        {"down to the last row", 4, 0, ScanDirection::down, 3},
        {"up from row 0", 3, 0, ScanDirection::up, 0},
        // Leftwards over (1, 2), (0, 2) and row 1 back to its wall: 5 free, plus 1.
        {"left across a row end", 2, 2, ScanDirection::left, 6},
        // Rightwards over (3, 2), (4, 2), (0, 3), (1, 3) to the wall: 4 free, plus 1.
        {"right across a row end", 2, 2, ScanDirection::right, 5},
        {"left from the first pixel", 0, 0, ScanDirection::left, 1},
        {"right from the last pixel", 4, 3, ScanDirection::right, 1},
        {"left to the start of the buffer", 0, 1, ScanDirection::left, 6},
        {"right to the end of the buffer", 3, 3, ScanDirection::right, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanFree(map.pixels.data(), 5, 4, map.indexOf(c.column, c.row), c.direction), c.free);
    }
}

} // namespace
