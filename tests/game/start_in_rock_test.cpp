// Whether the ship, put at a map's start, would touch rock at once: its square against the
// rock texels of the map, as the wall texture draws them, mirrored beyond the edges.
#include "game/cave_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// A 64 by 64 map (its level origin 8 texels in), open but for a rectangle of rock.
constexpr int side = 64;
constexpr float origin = 8.0f;

struct RockRect {
    int left, top, right, bottom; // inclusive texels
};

SolidMask mapWith(const RockRect& rock)
{
    std::vector<std::uint8_t> rgba(side * side * 4, 0);
    for (int row = rock.top; row <= rock.bottom; ++row) {
        for (int column = rock.left; column <= rock.right; ++column)
            rgba[(row * side + column) * 4 + 3] = 255;
    }
    return SolidMask(rgba.data(), side, side, 0.5f);
}

// The level position of a texel's centre.
LevelPoint centreOf(float column, float row)
{
    return {(column + 0.5f - origin) / side, (row + 0.5f - origin) / side};
}

struct StartCase {
    const char* name;
    RockRect rock;
    LevelPoint start;
    bool touches;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

// Four texels either way of the centre: the square covers the centres of nine columns.
constexpr float shipHalf = 4.0f / side;

class StartInRockTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartInRockTest, TheShipsSquareMeetsTheRockItCovers)
{
    const StartCase& c = GetParam();
    EXPECT_EQ(startTouchesRock(mapWith(c.rock), c.start, shipHalf), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartInRockTest,
    ::testing::Values(StartCase{"InOpenSpace", {0, 0, 3, 3}, centreOf(30, 30), false},
        StartCase{"OnRock", {28, 28, 32, 32}, centreOf(30, 30), true},
        StartCase{"RockAtTheSquaresLastColumn", {34, 0, 40, 63}, centreOf(30, 30), true},
        StartCase{"RockJustBeyondTheSquare", {35, 0, 40, 63}, centreOf(30, 30), false},
        StartCase{"RockJustAboveTheSquare", {0, 0, 63, 25}, centreOf(30, 30), false},
        // A run wrapped across the right edge: the square reaches past it, where the
        // edge's rock is reflected.
        StartCase{"AcrossTheEdgeIntoItsRock", {63, 0, 63, 63}, centreOf(60, 30), true},
        // Wholly beyond the edge, over the reflection of open space: no rock, since the
        // walls are drawn mirrored there.
        StartCase{"BeyondTheEdgeOverOpenSpace", {0, 0, 50, 63}, centreOf(70, 30), false},
        StartCase{"BeyondTheEdgeOverRock", {55, 0, 58, 63}, centreOf(70, 30), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
