#include "level/cave.h"
#include "level/moving_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float startX = 0.5f;
constexpr float startY = 0.25f;

struct BlockSetup {
    bool vertical;
    float step;
    float roomNeg;
    float roomPos;
};

// The block under test is entry 1; entry 0 is a bystander that must not change.
Cave caveWith(const BlockSetup& setup)
{
    Cave cave;
    cave.blockCount = 2;
    cave.blocks[0].x = 0.1f;
    cave.blocks[0].y = 0.2f;
    cave.blocks[0].velX = 0.001f;
    cave.blocks[0].roomNeg = 0.3f;
    cave.blocks[0].roomPos = 0.4f;
    cave.blocks[1].x = startX;
    cave.blocks[1].y = startY;
    (setup.vertical ? cave.blocks[1].velY : cave.blocks[1].velX) = setup.step;
    cave.blocks[1].roomNeg = setup.roomNeg;
    cave.blocks[1].roomPos = setup.roomPos;
    return cave;
}

struct Travel {
    float lowest;
    float highest;
};

// Moves block 1 for a number of passes and checks what must hold in every one of them: the
// other axis never moves, only the sign of the step changes, the bystander stays.
Travel travel(Cave& cave, bool vertical, int passes)
{
    Travel seen{vertical ? startY : startX, vertical ? startY : startX};
    for (int pass = 0; pass < passes; ++pass) {
        moveBlock(cave.blocks[1]);
        const float along = vertical ? cave.blocks[1].y : cave.blocks[1].x;
        seen.lowest = std::min(seen.lowest, along);
        seen.highest = std::max(seen.highest, along);
        EXPECT_EQ(vertical ? cave.blocks[1].x : cave.blocks[1].y, vertical ? startX : startY);
        EXPECT_EQ(std::fabs(vertical ? cave.blocks[1].velY : cave.blocks[1].velX), 0.001f);
        EXPECT_EQ(vertical ? cave.blocks[1].velX : cave.blocks[1].velY, 0.0f);
    }
    EXPECT_EQ(cave.blocks[0].x, 0.1f);
    EXPECT_EQ(cave.blocks[0].y, 0.2f);
    EXPECT_EQ(cave.blocks[0].velX, 0.001f);
    EXPECT_EQ(cave.blocks[0].roomNeg, 0.3f);
    EXPECT_EQ(cave.blocks[0].roomPos, 0.4f);
    return seen;
}

TEST(MoveBlock, PatrolsItsSpanOvershootingEachEndByLessThanAStep)
{
    // Rooms that are not whole steps, so each turn overshoots by a clear half step or so.
    for (bool vertical : {false, true}) {
        for (float step : {0.001f, -0.001f}) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + (step > 0 ? ", forwards" : ", back"));
            Cave cave = caveWith({vertical, step, 0.0103f, 0.0205f});
            const float start = vertical ? startY : startX;
            // 2000 passes: some 65 trips along the 0.031 span.
            const Travel seen = travel(cave, vertical, 2000);
            EXPECT_GT(seen.highest, start + 0.0205f);
            EXPECT_LT(seen.highest, start + 0.0215f);
            EXPECT_LT(seen.lowest, start - 0.0103f);
            EXPECT_GT(seen.lowest, start - 0.0113f);
            EXPECT_NEAR(cave.blocks[1].roomNeg + cave.blocks[1].roomPos, 0.0308f, 1e-5f);
        }
    }
}

TEST(MoveBlock, TurnsInThePassItsRoomAheadGoesNegative)
{
    Cave cave = caveWith({false, 0.001f, 0.1f, 0.0025f});
    moveBlock(cave.blocks[1]);
    moveBlock(cave.blocks[1]);
    EXPECT_EQ(cave.blocks[1].velX, 0.001f);
    moveBlock(cave.blocks[1]); // room ahead now about -0.0005
    EXPECT_EQ(cave.blocks[1].velX, -0.001f);
    EXPECT_NEAR(cave.blocks[1].x, startX + 0.003f, 1e-6f);

    // A room that comes down to exactly 0 is not yet negative: one more step first. (0.002
    // is twice the step in single precision, so the subtractions are exact.)
    Cave exact = caveWith({true, 0.001f, 0.1f, 0.002f});
    moveBlock(exact.blocks[1]);
    moveBlock(exact.blocks[1]);
    EXPECT_EQ(exact.blocks[1].roomPos, 0.0f);
    EXPECT_EQ(exact.blocks[1].velY, 0.001f);
    moveBlock(exact.blocks[1]);
    EXPECT_EQ(exact.blocks[1].velY, -0.001f);
}

TEST(MoveBlock, NegativeRoomsJitterOrPatrol)
{
    struct Case {
        const char* name;
        BlockSetup setup;
        bool jitters;
    };
    const Case cases[] = {
        {"negative room ahead", {false, -0.001f, -0.0005f, 0.05f}, true},
        {"room behind below a step", {false, 0.001f, -0.003f, 0.05f}, true},
        {"both rooms negative", {false, 0.001f, -0.002f, -0.002f}, true},
        {"vertical, negative room below", {true, 0.001f, 0.05f, -0.0002f}, true},
        {"vertical, room above below a step", {true, 0.001f, -0.0011f, 0.05f}, true},
        {"slightly negative room behind", {false, 0.001f, -0.0005f, 0.05f}, false},
        {"vertical, slightly negative room below", {true, -0.001f, 0.05f, -0.0009f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cave cave = caveWith(c.setup);
        const Travel seen = travel(cave, c.setup.vertical, 300);
        if (c.jitters) {
            // Two places a step apart: where it stood and one step in its first direction.
            EXPECT_NEAR(seen.highest - seen.lowest, 0.001f, 1e-6f);
        } else {
            EXPECT_GT(seen.highest - seen.lowest, 0.045f);
        }
    }
}

} // namespace
