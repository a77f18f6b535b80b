/*
 * Gives blendPictures the pictures of two successive passes and a fraction, and checks which
 * output fields lie between the two and which are taken whole from the later one. The pictures
 * come from one builder and differ only in the fields a test is about, so a wrong value points to
 * a single rule.
 */
#include "game/picture_blend.h"

#include <gtest/gtest.h>

// Pictures between two passes: what moves steadily is placed part of the way, nothing is
// blended across a jump.
namespace {

// shipX carries the ship, hook and first block along together; slide moves both the scene offset
// and the sign's time. Two calls with different arguments therefore look like one steady motion.
Picture playPicture(float shipX, float slide)
{
    Picture p;
    p.kind = PictureKind::play;
    p.sceneOffsetX = -0.25f + slide;
    p.ship = {shipX, 0.5f};
    p.hook = {shipX + 0.01f, 0.5f};
    p.blockCount = 1;
    p.blocks[0] = {{shipX + 0.1f, 0.4f}, true};
    p.effectCount = 1;
    p.effects[0] = {3, 23, {0.2f, 0.3f}, 0.1f, 1.0f};
    p.sign = SignKind::levelComplete;
    p.signTime = slide;
    p.hud = {7, 2, 1};
    p.tetherGrey = 0.4f;
    return p;
}

TEST(PictureBlendTest, SteadyMotionIsPlacedPartOfTheWay)
{
    const Picture before = playPicture(0.50f, -0.2f);
    Picture after = playPicture(0.51f, -0.1f);
    after.effects[0].scale = 0.2f;
    after.hud.lives = 6;
    after.tetherGrey = 0.5f;
    // The ring fading in, and a recall's flash starting.
    after.reach = 0.4f;
    after.recallFlash = 1;
    Picture out;

    // Each blended value is before + 0.25 x (after - before): the ship goes from 0.50 to 0.5025,
    // and the reach from its initial 0 to 0.1.
    blendPictures(before, after, 0.25f, out);

    EXPECT_FLOAT_EQ(out.ship.x, 0.5025f);
    EXPECT_FLOAT_EQ(out.hook.x, 0.5125f);
    EXPECT_FLOAT_EQ(out.blocks[0].at.x, 0.6025f);
    EXPECT_FLOAT_EQ(out.sceneOffsetX, -0.425f);
    EXPECT_FLOAT_EQ(out.signTime, -0.175f);
    EXPECT_FLOAT_EQ(out.effects[0].scale, 0.125f);
    EXPECT_FLOAT_EQ(out.reach, 0.1f);
    EXPECT_FLOAT_EQ(out.recallFlash, 0.25f);
    // Counts and pulses are the last pass's.
    EXPECT_EQ(out.hud.lives, 6);
    EXPECT_EQ(out.tetherGrey, 0.5f);
}

TEST(PictureBlendTest, NothingIsBlendedAcrossAJumpOrAtTheLastPassItself)
{
    const Picture before = playPicture(0.50f, 0);
    struct Case {
        const char* name;
        Picture after;
        float blend;
    };
    // The ship is at 0.9 here against 0.5 before, so a blend of a half would show as 0.7.
    Picture jumped = playPicture(0.9f, 0);
    jumped.followsOn = false;
    Picture title = playPicture(0.9f, 0);
    title.kind = PictureKind::title;
    Picture newEffect = playPicture(0.9f, 0);
    newEffect.effects[0].row = 4;
    newEffect.effects[0].scale = 0.7f;
    Picture moreBlocks = playPicture(0.9f, 0);
    moreBlocks.blockCount = 2;
    moreBlocks.blocks[1] = {{0.3f, 0.3f}, false};
    Picture otherSign = playPicture(0.9f, -1);
    otherSign.sign = SignKind::gameOver;
    const Case cases[] = {
        {"a jump of the view", jumped, 0.5f},
        {"another kind of picture", title, 0.5f},
        {"blend 1 is the last pass", playPicture(0.9f, 0), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture out;
        blendPictures(before, c.after, c.blend, out);
        EXPECT_EQ(out.ship.x, c.after.ship.x);
        EXPECT_EQ(out.blocks[0].at.x, c.after.blocks[0].at.x);
        EXPECT_EQ(out.effects[0].scale, c.after.effects[0].scale);
        EXPECT_EQ(out.kind, c.after.kind);
    }

    // These pictures do follow on, so only the part that cannot be matched is taken from the later
    // one. The same output is reused, so each call must overwrite what the last one left.
    Picture out;
    blendPictures(before, newEffect, 0.5f, out);
    EXPECT_EQ(out.effects[0].scale, 0.7f) << "a new effect starts at its own size";
    // The block count goes from 1 to 2, so even the first block stays at the later 1.0 instead of
    // a blended 0.8.
    blendPictures(before, moreBlocks, 0.5f, out);
    EXPECT_EQ(out.blocks[0].at.x, moreBlocks.blocks[0].at.x) << "another cave's blocks are not matched up";
    blendPictures(before, otherSign, 0.5f, out);
    EXPECT_EQ(out.signTime, -1.0f) << "a new sign starts at its own time";
    // A changed sign stops only its own time from blending; the ship is still halfway between 0.5
    // and 0.9.
    EXPECT_FLOAT_EQ(out.ship.x, 0.7f);
}

TEST(PictureBlendTest, TheTitleFallsPartOfTheWay)
{
    Picture before;
    before.kind = PictureKind::title;
    before.titleY = 1.0f;
    Picture after = before;
    after.titleY = 0.95f;
    // An item number has no in-between, so the later highlight shows at once while the title is
    // still falling.
    after.highlightedItem = 2;
    Picture out;
    blendPictures(before, after, 0.5f, out);
    EXPECT_FLOAT_EQ(out.titleY, 0.975f);
    EXPECT_EQ(out.highlightedItem, 2);
}

} // namespace
