#include "level/moving_blocks.h"
#include "render/sprite.h"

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
CCSprite spriteWith(const BlockSetup& setup)
{
    CCSprite sprite;
    sprite.blockCount = 2;
    sprite.blockX[0] = 0.1f;
    sprite.blockY[0] = 0.2f;
    sprite.blockVelX[0] = 0.001f;
    sprite.blockRoomNeg[0] = 0.3f;
    sprite.blockRoomPos[0] = 0.4f;
    sprite.blockX[1] = startX;
    sprite.blockY[1] = startY;
    (setup.vertical ? sprite.blockVelY : sprite.blockVelX)[1] = setup.step;
    sprite.blockRoomNeg[1] = setup.roomNeg;
    sprite.blockRoomPos[1] = setup.roomPos;
    return sprite;
}

struct Travel {
    float lowest;
    float highest;
};

// Moves block 1 for a number of frames and checks what must hold in every one of them: the
// other axis never moves, only the sign of the step changes, the bystander stays.
Travel travel(CCSprite& sprite, bool vertical, int frames)
{
    Travel seen{vertical ? startY : startX, vertical ? startY : startX};
    for (int frame = 0; frame < frames; ++frame) {
        moveBlock(1, sprite);
        const float along = vertical ? sprite.blockY[1] : sprite.blockX[1];
        seen.lowest = std::min(seen.lowest, along);
        seen.highest = std::max(seen.highest, along);
        EXPECT_EQ(vertical ? sprite.blockX[1] : sprite.blockY[1], vertical ? startX : startY);
        EXPECT_EQ(std::fabs(vertical ? sprite.blockVelY[1] : sprite.blockVelX[1]), 0.001f);
        EXPECT_EQ(vertical ? sprite.blockVelX[1] : sprite.blockVelY[1], 0.0f);
    }
    EXPECT_EQ(sprite.blockX[0], 0.1f);
    EXPECT_EQ(sprite.blockY[0], 0.2f);
    EXPECT_EQ(sprite.blockVelX[0], 0.001f);
    EXPECT_EQ(sprite.blockRoomNeg[0], 0.3f);
    EXPECT_EQ(sprite.blockRoomPos[0], 0.4f);
    return seen;
}

TEST(MoveBlock, PatrolsItsSpanOvershootingEachEndByLessThanAStep)
{
    // Rooms that are not whole steps, so each turn overshoots by a clear half step or so.
    for (bool vertical : {false, true}) {
        for (float step : {0.001f, -0.001f}) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + (step > 0 ? ", forwards" : ", back"));
            CCSprite sprite = spriteWith({vertical, step, 0.0103f, 0.0205f});
            const float start = vertical ? startY : startX;
            // 2000 frames: some 65 trips along the 0.031 span.
            const Travel seen = travel(sprite, vertical, 2000);
            EXPECT_GT(seen.highest, start + 0.0205f);
            EXPECT_LT(seen.highest, start + 0.0215f);
            EXPECT_LT(seen.lowest, start - 0.0103f);
            EXPECT_GT(seen.lowest, start - 0.0113f);
            EXPECT_NEAR(sprite.blockRoomNeg[1] + sprite.blockRoomPos[1], 0.0308f, 1e-5f);
        }
    }
}

TEST(MoveBlock, TurnsInTheFrameItsRoomAheadGoesNegative)
{
    CCSprite sprite = spriteWith({false, 0.001f, 0.1f, 0.0025f});
    moveBlock(1, sprite);
    moveBlock(1, sprite);
    EXPECT_EQ(sprite.blockVelX[1], 0.001f);
    moveBlock(1, sprite); // room ahead now about -0.0005
    EXPECT_EQ(sprite.blockVelX[1], -0.001f);
    EXPECT_NEAR(sprite.blockX[1], startX + 0.003f, 1e-6f);

    // A room that comes down to exactly 0 is not yet negative: one more step first. (0.002
    // is twice the step in single precision, so the subtractions are exact.)
    CCSprite exact = spriteWith({true, 0.001f, 0.1f, 0.002f});
    moveBlock(1, exact);
    moveBlock(1, exact);
    EXPECT_EQ(exact.blockRoomPos[1], 0.0f);
    EXPECT_EQ(exact.blockVelY[1], 0.001f);
    moveBlock(1, exact);
    EXPECT_EQ(exact.blockVelY[1], -0.001f);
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
        CCSprite sprite = spriteWith(c.setup);
        const Travel seen = travel(sprite, c.setup.vertical, 300);
        if (c.jitters) {
            // Two places a step apart: where it stood and one step in its first direction.
            EXPECT_NEAR(seen.highest - seen.lowest, 0.001f, 1e-6f);
        } else {
            EXPECT_GT(seen.highest - seen.lowest, 0.045f);
        }
    }
}

} // namespace
