/*
 * Puts a game into the state of a level in play, runs single passes of its rules with no graphics
 * context, and compares what comes out with worked numbers. A test changes fields of game or rows
 * of sprite, calls runSceneRules, or one of its steps directly (applyLowSpeedBoost, ageEffects),
 * then reads game.picture and the state left for the next pass. Both objects carry over from pass
 * to pass, so tests with a table of cases put back whatever the case before changed. Several
 * expectations rest on order inside a pass: blocks are recorded before they move, while effects,
 * the blink and the tether step first and are recorded after.
 */
#include "game/game.h"
#include "game/numbers.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The scene's rules of a play pass, without a display: what the pass records for the
// picture, and what it decides on the way (the blink, the blocks' motion, the effects'
// ageing, the boost, the tether's pulse). How the picture is drawn is in play_frame_test.cpp
// and hud_test.cpp.
namespace {

// The test framework builds a new fixture for each test, so sprite and game start fresh; state
// outside them has to be reset in SetUp.
class SceneRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game works on the fixture's own sprite, so rows a test writes through sprite are the
        // ones the rules read, and their changes can be checked there.
        game.sprite = sprite;
        // Height over width of the 800 by 600 size given to game: 600 / 800.
        game.aspect = 0.75f;
        game.inMenu = false;
        game.menuSlide = rules::menuSlideAway;
        game.lives = 9;
        game.level = 1;
        game.runStartLevel = 1;
        game.shipX = 0.5f;
        game.shipY = 0.5f;
        game.hookX = game.shipX;
        game.hookY = game.shipY;
        // Fast enough that the boost leaves it alone unless a test slows it down.
        game.shipVelX = 0.002f;
        // This lives outside the fixture and outlasts a test. Without the reset the tether test
        // would start at whatever grey an earlier test's passes had reached.
        tetherPulse = 0;
    }

    // Appends a block in the row at blockCount. The tests rely on rows following the order of the
    // calls, and on the velocity telling a horizontal block (velY 0) from a vertical one (velX 0).
    void addBlock(LevelPoint p, float velX, float velY)
    {
        const int i = sprite->blockCount++;
        sprite->blockX[i] = p.x;
        sprite->blockY[i] = p.y;
        sprite->blockVelX[i] = velX;
        sprite->blockVelY[i] = velY;
        // Both rooms are 1, large against the 0.005 steps of the tests, which expect a full step
        // from a moving block.
        sprite->blockRoomNeg[i] = 1;
        sprite->blockRoomPos[i] = 1;
    }

    std::shared_ptr<CCSprite> sprite = std::make_shared<CCSprite>();
    // Declared after sprite, so it is destroyed first, while the fixture still holds its own
    // reference to the sprite.
    CCGame game{nullptr, 800, 600};
};

TEST_F(SceneRulesTest, PictureHoldsThisPassesSceneAndNothingLeftFromTheLast)
{
    // A picture left by an earlier pass with more in it than this scene has.
    game.picture.kind = PictureKind::title;
    // Each leftover differs from what the pass should record (no sign, 0 blocks, 2 pickups, 0
    // effects), so a field left alone or a count added to instead of restarted would show.
    game.picture.sign = SignKind::levelComplete;
    game.picture.blockCount = 5;
    game.picture.pickupCount = 7;
    game.picture.effectCount = 3;
    // Part way through the slide, so the later check proves that the pass itself sets the value
    // SetUp had already given.
    game.menuSlide = 0.5f;

    // 0.75 - 1 - 0.5 is -0.75, and all these values are exact in binary, which is why the offset
    // can be compared with plain equality.
    game.slideOffset = -0.5f;
    game.hookX = 0.53f;
    game.hookY = 0.47f;
    game.lives = 4;
    game.level = 6;
    game.runStartLevel = 3;
    sprite->pickupCount = 2;
    // The position (0, 0) marks a pickup as taken; its row still counts towards pickupCount.
    sprite->pickupPositions[0] = {0, 0};
    sprite->pickupPositions[1] = {0.55f, 0.45f};
    sprite->exitPosition = {0.7f, 0.3f};

    game.runSceneRules();

    const Picture& shown = game.picture;
    EXPECT_EQ(shown.kind, PictureKind::play);
    EXPECT_EQ(shown.aspect, 0.75f);
    EXPECT_EQ(shown.sceneOffsetX, -0.75f) << "aspect - 1 + slideOffset";
    EXPECT_EQ(game.sceneOffsetX, -0.75f);
    EXPECT_EQ(game.menuSlide, rules::menuSlideAway) << "the title is gone once play shows";
    EXPECT_EQ(shown.ship.x, 0.5f);
    EXPECT_EQ(shown.ship.y, 0.5f);
    EXPECT_EQ(shown.hook.x, 0.53f);
    EXPECT_EQ(shown.hook.y, 0.47f);
    EXPECT_TRUE(shown.shipVisible);
    EXPECT_EQ(shown.blockCount, 0);
    EXPECT_EQ(shown.effectCount, 0);
    EXPECT_EQ(shown.sign, SignKind::none) << "the level's course records its own sign";
    // A taken pickup keeps its entry; the drawing skips it.
    ASSERT_EQ(shown.pickupCount, 2);
    EXPECT_EQ(shown.pickups[0].x, 0.0f);
    EXPECT_EQ(shown.pickups[0].y, 0.0f);
    EXPECT_EQ(shown.pickups[1].x, 0.55f);
    EXPECT_EQ(shown.pickups[1].y, 0.45f);
    EXPECT_EQ(shown.exit.x, 0.7f);
    EXPECT_EQ(shown.exit.y, 0.3f);
    EXPECT_EQ(shown.hud.lives, 4);
    EXPECT_EQ(shown.hud.level, 6);
    EXPECT_EQ(shown.hud.runStartLevel, 3);
}

TEST_F(SceneRulesTest, ShipBlinksSlowlyThenFasterWhileProtected)
{
    // After a crash the first five passes hide the ship, the sixth shows it.
    game.invulnerableFrames = rules::protectionFrames;
    // The count drops before the blink is judged. The first five passes leave counts ending in 9
    // down to 5, the hidden half of a period of 10; the sixth leaves one ending in 4, in the shown
    // half.
    for (int pass = 1; pass <= 6; ++pass) {
        game.runSceneRules();
        EXPECT_EQ(game.picture.shipVisible, pass == 6) << "pass " << pass;
    }
    EXPECT_EQ(game.invulnerableFrames, rules::protectionFrames - 6);

    // Periods 10, 6 and 2 by the passes left after this one, showing the first half of each.
    struct Case {
        const char* name;
        std::int32_t before;
        bool shows;
    };
    // The values sit where a wrong period would give another answer. 251 leaves 250: 250 % 10 = 0
    // shows, while period 6 would give 4 and hide. 248 leaves 247: 247 % 6 = 1 shows, while period
    // 10 would give 7 and hide. 101 leaves 100: 100 % 6 = 4 hides, while period 2 would give 0 and
    // show.
    const Case cases[] = {
        {"slow, first half", 495, true},
        {"slow, second half", 496, false},
        {"last slow pass, a period's start", 251, true},
        {"first faster pass, second half", 250, false},
        {"faster, first half", 248, true},
        {"last faster pass, second half", 101, false},
        {"first fastest pass, second half", 100, false},
        {"fastest, first half", 99, true},
        {"last protected pass", 1, true},
        {"not protected", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.invulnerableFrames = c.before;
        game.runSceneRules();
        EXPECT_EQ(game.picture.shipVisible, c.shows);
        // An unprotected ship stays at 0; the count must not go negative.
        EXPECT_EQ(game.invulnerableFrames, c.before > 0 ? c.before - 1 : 0);
    }
}

TEST_F(SceneRulesTest, BlocksAreRecordedThenMovedOnlyWhileTheLevelIsPlayed)
{
    const LevelPoint horizontal{0.6f, 0.41f};
    const LevelPoint vertical{0.4f, 0.41f};
    // Far out of view: the picture and the motion take it all the same.
    const LevelPoint farAway{1.0f, 0.5f};
    struct Case {
        const char* name;
        float slideOffset;
        // The one game flag to raise for this case, as a pointer to member; null where the slide
        // alone, or nothing, is what differs from ordinary play.
        bool CCGame::*flag;
        std::int32_t slideState;
        bool moves;
    };
    const Case cases[] = {
        {"playing", 0, nullptr, slide::still, true},
        {"scene sliding", -0.5f, nullptr, slide::in, false},
        {"next level waiting", 0, &CCGame::levelAdvancePending, slide::still, false},
        {"level complete", 0, &CCGame::levelComplete, slide::out, false},
        {"leaving", 0, &CCGame::leaveRequested, slide::out, false},
        {"quit sign", 0, &CCGame::quitDialogOpen, slide::still, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table makes the three blocks land in rows 0, 1 and 2 again, at their
        // starting places, whatever the last case moved.
        sprite->blockCount = 0;
        addBlock(horizontal, 0.005f, 0);
        addBlock(vertical, 0, 0.005f);
        addBlock(farAway, -0.005f, 0);
        game.slideOffset = c.slideOffset;
        game.slideState = c.slideState;
        // The cases share one game, so a flag raised by an earlier case would otherwise hold the
        // blocks still in the next.
        game.levelAdvancePending = game.levelComplete = game.leaveRequested = game.quitDialogOpen = false;
        if (c.flag)
            game.*c.flag = true;

        game.runSceneRules();

        const float step = c.moves ? 0.005f : 0;
        EXPECT_EQ(sprite->blockX[0], horizontal.x + step);
        EXPECT_EQ(sprite->blockY[0], horizontal.y);
        EXPECT_EQ(sprite->blockX[1], vertical.x);
        EXPECT_EQ(sprite->blockY[1], vertical.y + step);
        // This block's velocity is negative, so its step is subtracted.
        EXPECT_EQ(sprite->blockX[2], farAway.x - step);

        // Shown where each stood before this pass's step.
        const Picture& shown = game.picture;
        // The count is 3 in the halted cases too: stopping the motion must not take blocks out of
        // the picture.
        ASSERT_EQ(shown.blockCount, 3);
        EXPECT_EQ(shown.blocks[0].at.x, horizontal.x);
        EXPECT_EQ(shown.blocks[0].at.y, horizontal.y);
        EXPECT_FALSE(shown.blocks[0].vertical);
        EXPECT_EQ(shown.blocks[1].at.x, vertical.x);
        EXPECT_EQ(shown.blocks[1].at.y, vertical.y);
        EXPECT_TRUE(shown.blocks[1].vertical);
        EXPECT_EQ(shown.blocks[2].at.x, farAway.x);
        EXPECT_FALSE(shown.blocks[2].vertical);
    }
}

TEST_F(SceneRulesTest, LowSpeedBoostSpeedsUpASlowShipAlongItsCourse)
{
    struct Case {
        const char* name;
        float velX;
        float velY;
        bool boosted;
    };
    // The limit applies to the length of the velocity, not to its parts. (-0.001, 0.001) has
    // length about 0.00141, below 0.0015, and is boosted; (0.0011, -0.0011) has about 0.00156 and
    // is not.
    const Case cases[] = {
        {"drifting right at the start speed", rules::startVelX, 0, true},
        {"just below the limit", 0.00149f, 0, true},
        {"at the limit", 0.0015f, 0, false},
        {"slow on a slant", -0.001f, 0.001f, true},
        // Each part is below the limit, the speed is not.
        {"fast on a slant", 0.0011f, -0.0011f, false},
        {"upwards, fast", 0, -0.002f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.shipVelX = c.velX;
        game.shipVelY = c.velY;

        game.applyLowSpeedBoost();

        // Both parts take the same factor, so the ship gains speed without changing direction.
        const float factor = c.boosted ? 1.1f : 1.0f;
        EXPECT_FLOAT_EQ(game.shipVelX, c.velX * factor);
        EXPECT_FLOAT_EQ(game.shipVelY, c.velY * factor);
    }
}

TEST_F(SceneRulesTest, SlowShipIsSpedUpInEveryPlayPass)
{
    // Also while nothing moves: here the quit sign shows.
    game.quitDialogOpen = true;
    // Replaces the fast velocity from SetUp, which the boost would leave alone.
    game.shipVelX = rules::startVelX;
    game.shipVelY = 0;
    const auto speed = [this] { return std::sqrt(game.shipVelX * game.shipVelX + game.shipVelY * game.shipVelY); };
    for (int pass = 1; pass <= 28; ++pass)
        game.runSceneRules();
    // The boosts compound: 28 of them multiply the start speed by about 14.4, still short of the
    // limit, and the 29th brings that to about 15.9 and crosses it.
    EXPECT_LT(speed(), rules::lowSpeed);
    game.runSceneRules();
    EXPECT_GE(speed(), rules::lowSpeed);
    // The last boost began below the limit, so it cannot end at or above the limit times the
    // factor.
    EXPECT_LT(speed(), rules::lowSpeed * rules::lowSpeedBoost);
    const float reached = game.shipVelX;
    game.runSceneRules();
    EXPECT_EQ(game.shipVelX, reached) << "fast enough: left alone";
    EXPECT_EQ(game.shipVelY, 0.0f);
}

TEST_F(SceneRulesTest, EffectsLiveTheirNumberOfPassesAndAreShownOnTheLast)
{
    struct Case {
        const char* name;
        float age;
        int slot;
        int passes;
        float firstScale;
        float firstAlpha;
        // The scale grows or shrinks from pass to pass.
        bool grows;
    };
    // The first scale and alpha already include one step of ageing, since the pass ages an effect
    // before recording it.
    const Case cases[] = {
        {"pickup", rules::pickupEffectAge, slotPickup, 50, 0.025f, 0.975f, true},
        {"crash", rules::crashEffectAge, slotExplosion, 61, 0.1475f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the effect land in row 0, the row whose age is checked below.
        game.effectCount = 0;
        game.spawnEffect(c.age, c.slot, 0.25f, 0.75f);

        // Starts on the far side of the first scale, so the comparison holds on pass 1 too: 0.025
        // is above 0 for the pickup, 0.1475 is below 1 for the crash.
        float lastScale = c.grows ? 0 : 1;
        for (int pass = 1; pass <= c.passes; ++pass) {
            SCOPED_TRACE(pass);
            game.runSceneRules();
            const Picture& shown = game.picture;
            ASSERT_EQ(shown.effectCount, 1);
            const EffectPicture& effect = shown.effects[0];
            EXPECT_EQ(effect.slot, c.slot);
            EXPECT_EQ(effect.at.x, 0.25f);
            EXPECT_EQ(effect.at.y, 0.75f);
            if (pass == 1) {
                EXPECT_NEAR(effect.scale, c.firstScale, 1e-5f);
                EXPECT_NEAR(effect.alpha, c.firstAlpha, 1e-5f);
            }
            EXPECT_EQ(effect.scale > lastScale, c.grows);
            lastScale = effect.scale;
            if (pass < c.passes) {
                EXPECT_NE(game.effects.age[0], 0.0f);
                EXPECT_GT(effect.alpha, 0.0f);
            } else {
                // Age 0 is the mark of a free row. The picture still holds the effect in this
                // pass, so recording must not skip a row that has just run out.
                EXPECT_EQ(game.effects.age[0], 0.0f) << "freed on its last pass";
                EXPECT_LE(effect.alpha, 0.0f) << "faded out on its last pass";
            }
        }
        game.runSceneRules();
        EXPECT_EQ(game.picture.effectCount, 0);
        // effectCount is the number of rows in use, live or free, so it can exceed the picture's
        // count.
        EXPECT_EQ(game.effectCount, 1) << "the row stays in the table, free";
    }
}

TEST_F(SceneRulesTest, CrashStaysOpaqueThenFadesWithItsAge)
{
    game.spawnEffect(rules::crashEffectAge, slotExplosion, game.shipX, game.shipY);
    struct Sample {
        int pass;
        float alpha;
    };
    // Age -2 after 20 passes, -1 after 40, -0.5 after 50, -0.2 after 56.
    const Sample samples[] = {{20, 1}, {40, 1}, {50, 0.5f}, {56, 0.2f}};
    int pass = 0;
    for (const Sample& s : samples) {
        // pass runs on from sample to sample, so the passes must be listed in rising order.
        while (pass < s.pass) {
            game.ageEffects();
            ++pass;
        }
        ASSERT_EQ(game.picture.effectCount, 1);
        // The tolerance allows for rounding built up over as many as 56 small steps.
        EXPECT_NEAR(game.picture.effects[0].alpha, s.alpha, 1e-4f) << "pass " << pass;
    }
}

TEST_F(SceneRulesTest, OnlyLiveEffectsAreShownInTheirRowsOrder)
{
    game.spawnEffect(rules::crashEffectAge, slotExplosion, 0.1f, 0.1f);
    game.spawnEffect(0, slotPickup, 0.2f, 0.2f);
    game.spawnEffect(rules::pickupEffectAge, slotPickup, 0.3f, 0.3f);
    // The third effect reused row 1, which the age 0 one had left free, so the rows now hold the
    // crash and then the pickup at 0.3.
    ASSERT_EQ(game.effectCount, 2) << "an effect of age 0 takes a row that stays free";

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        game.ageEffects();
        ASSERT_EQ(game.picture.effectCount, 2);
        EXPECT_EQ(game.picture.effects[0].slot, slotExplosion);
        EXPECT_EQ(game.picture.effects[0].at.x, 0.1f);
        EXPECT_EQ(game.picture.effects[1].slot, slotPickup);
        EXPECT_EQ(game.picture.effects[1].at.x, 0.3f);
    }

    // With the first row free, the live one comes first in the picture.
    game.effects.age[0] = 0;
    game.ageEffects();
    ASSERT_EQ(game.picture.effectCount, 1);
    EXPECT_EQ(game.picture.effects[0].at.x, 0.3f);
}

TEST_F(SceneRulesTest, TetherPulsesThroughTenGreysOnePerPlayPass)
{
    for (int pass = 1; pass <= 20; ++pass) {
        SCOPED_TRACE(pass);
        game.runSceneRules();
        // The pulse steps before it is recorded, so pass 1 shows 0.1, pass 9 shows 0.9 and pass 10
        // is back at 0. Twenty passes cover the wrap twice.
        const int inCycle = pass % 10;
        const float grey = 0.1f * static_cast<float>(inCycle);
        EXPECT_NEAR(game.picture.tetherGrey, grey, 1e-6f);
        // Exact equality: the picture must take the stepped value itself, which is also where the
        // next pass starts.
        EXPECT_EQ(tetherPulse, game.picture.tetherGrey);
    }
}

} // namespace
