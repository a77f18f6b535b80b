/*
 * Runs single play passes over a game state built in memory and compares the recorded picture and
 * the changed state with figures worked out by hand. The fixture holds the state and a run bound
 * to it: a test sets fields of the state, runs the scene rules, then reads the picture for what
 * was shown and the state for what carries on to the next pass. Neither is reset between passes,
 * so a loop over cases must put back whatever its last case changed. The boost and the ageing of
 * effects are also called directly where a test wants them without the rest of the pass.
 */
#include "game/numbers.h"
#include "render/slots.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <cmath>

// The scene's rules of a play pass, without a display: what the pass records for the
// picture, and what it decides on the way (the blink, the blocks' motion, the effects'
// ageing, the boost, the tether's pulse). How the picture is drawn is in play_frame_test.cpp
// and hud_test.cpp.
namespace {

class SceneRulesTest : public ::testing::Test {
protected:
    // Fast enough that the boost leaves it alone unless a test slows it down.
    void SetUp() override { s.shipVelX = 0.002f; }

    // Appends to the cave's table, so blocks keep the order they were added in and the count must
    // be put back to 0 before a table is built anew.
    void addBlock(LevelPoint p, float velX, float velY)
    {
        s.cave.blocks[s.cave.blockCount++] = {p.x, p.y, velX, velY, 1, 1};
    }

    // Gives a reference into the run's output, not a copy: after another pass it shows that pass's
    // picture.
    const Picture& picture() const { return run.out.picture; }

    GameState s = states::inPlayAt({0.5f, 0.5f});
    // Declared after the state because members are initialised in that order and the run works on
    // this very state.
    RuleRun run{s};
};

TEST_F(SceneRulesTest, PictureHoldsThisPassesSceneAndNothingLeftFromTheLast)
{
    // A picture left by an earlier pass with more in it than this scene has.
    run.out.picture.kind = PictureKind::title;
    run.out.picture.sign = SignKind::levelComplete;
    run.out.picture.blockCount = 5;
    run.out.picture.pickupCount = 7;
    run.out.picture.effectCount = 3;
    // A value part of the way, so that the check below can tell that the pass itself moved it.
    s.menuSlide = 0.5f;

    s.slideOffset = -0.5f;
    s.hookX = 0.53f;
    s.hookY = 0.47f;
    s.lives = 4;
    s.level = 6;
    s.runStartLevel = 3;
    s.cave.pickupCount = 2;
    // A place of 0, 0 marks a pickup as taken.
    s.cave.pickups[0] = {0, 0};
    s.cave.pickups[1] = {0.55f, 0.45f};
    s.cave.exit = {0.7f, 0.3f};

    runSceneRules(run.pass);

    const Picture& shown = picture();
    EXPECT_EQ(shown.kind, PictureKind::play);
    EXPECT_EQ(shown.aspect, 0.75f);
    // 0.75 - 1 - 0.5 = -0.75. Each term is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(shown.sceneOffsetX, -0.75f) << "aspect - 1 + slideOffset";
    EXPECT_EQ(s.sceneOffsetX, -0.75f);
    EXPECT_EQ(s.menuSlide, rules::menuSlideAway) << "the title is gone once play shows";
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
    // The contact rules judge the hook and the exit where this picture shows them.
    EXPECT_EQ(s.shown.sceneOffsetX, -0.75f);
    EXPECT_EQ(s.shown.hook.x, 0.53f);
    EXPECT_EQ(s.shown.hook.y, 0.47f);
    EXPECT_EQ(s.shown.ship.x, 0.5f);
    EXPECT_EQ(s.shown.exit.x, 0.7f);
    EXPECT_EQ(s.shown.pickupCount, 2);
}

// The counter is taken down first and the blink judged by what is left, so a multiple of the
// period left shows the ship. Just after a crash that puts the hidden half first.
TEST_F(SceneRulesTest, ShipBlinksSlowlyThenFasterWhileProtected)
{
    // After a crash the first five passes hide the ship, the sixth shows it.
    s.invulnerablePasses = rules::protectionPasses;
    for (int pass = 1; pass <= 6; ++pass) {
        runSceneRules(run.pass);
        EXPECT_EQ(picture().shipVisible, pass == 6) << "pass " << pass;
    }
    EXPECT_EQ(s.invulnerablePasses, rules::protectionPasses - 6);

    // Periods 10, 6 and 2 by the passes left after this one, showing the first half of each.
    struct Case {
        const char* name;
        std::int32_t before;
        bool shows;
    };
    // The cases stand on both sides of each change of period. From 248, 247 are left: 247 % 6 = 1
    // shows the ship, where a period of 10 would give 7 and hide it. From 101, 100 are left: 100 %
    // 6 = 4 hides it, where periods of 10 or 2 would give 0 and show it.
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
        s.invulnerablePasses = c.before;
        runSceneRules(run.pass);
        EXPECT_EQ(picture().shipVisible, c.shows);
        // The counter stops at 0 and does not run on below it.
        EXPECT_EQ(s.invulnerablePasses, c.before > 0 ? c.before - 1 : 0);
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
        Phase phase;
        std::int32_t slideState;
        bool moves;
    };
    // Each case but the first departs from plain play in its slide, its mode, its course or its
    // sign, and one such departure is enough to hold the blocks still. In the sliding case the
    // phase is that of plain play, so the slide alone must stop them.
    const Case cases[] = {
        {"playing", 0, {Mode::play, Course::playing, Signs::none}, slide::still, true},
        {"scene sliding", -0.5f, {Mode::play, Course::playing, Signs::none}, slide::in, false},
        {"next cave come to rest", 0, {Mode::play, Course::nextCave, Signs::none}, slide::still, false},
        {"next level waiting", 0, {Mode::play, Course::startNext, Signs::none}, slide::still, false},
        {"level complete", 0, {Mode::play, Course::levelComplete, Signs::none}, slide::out, false},
        {"leaving", 0, {Mode::leaving, Course::playing, Signs::none}, slide::out, false},
        {"quit sign", 0, {Mode::play, Course::playing, Signs::quit}, slide::still, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before may have moved the blocks, so each case builds its three afresh.
        s.cave.blockCount = 0;
        addBlock(horizontal, 0.005f, 0);
        addBlock(vertical, 0, 0.005f);
        addBlock(farAway, -0.005f, 0);
        s.slideOffset = c.slideOffset;
        s.slideState = c.slideState;
        s.phase = c.phase;

        runSceneRules(run.pass);

        // While playing, the first block goes from 0.6 to 0.605 in the state, yet the picture
        // still has it at 0.6.
        const float step = c.moves ? 0.005f : 0;
        EXPECT_EQ(s.cave.blocks[0].x, horizontal.x + step);
        EXPECT_EQ(s.cave.blocks[0].y, horizontal.y);
        EXPECT_EQ(s.cave.blocks[1].x, vertical.x);
        EXPECT_EQ(s.cave.blocks[1].y, vertical.y + step);
        EXPECT_EQ(s.cave.blocks[2].x, farAway.x - step);

        // Shown where each stood before this pass's step.
        const Picture& shown = picture();
        ASSERT_EQ(shown.blockCount, 3);
        EXPECT_EQ(shown.blocks[0].at.x, horizontal.x);
        EXPECT_EQ(shown.blocks[0].at.y, horizontal.y);
        EXPECT_FALSE(shown.blocks[0].vertical);
        EXPECT_EQ(shown.blocks[1].at.x, vertical.x);
        EXPECT_EQ(shown.blocks[1].at.y, vertical.y);
        // The direction follows from the velocity, which a held block keeps, so this is true in
        // the cases without motion too.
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
    // The limit is on the length of the velocity and is itself fast enough. Parts of 0.001 give
    // about 0.00141, which is boosted; parts of 0.0011 give about 0.00156, which is not.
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
        s.shipVelX = c.velX;
        s.shipVelY = c.velY;

        applyLowSpeedBoost(s);

        // Both parts take the same factor, so the ship's direction is unchanged.
        const float factor = c.boosted ? 1.1f : 1.0f;
        EXPECT_FLOAT_EQ(s.shipVelX, c.velX * factor);
        EXPECT_FLOAT_EQ(s.shipVelY, c.velY * factor);
    }
}

TEST_F(SceneRulesTest, SlowShipIsSpedUpInEveryPlayPass)
{
    // Also while nothing moves: here the quit sign shows.
    s.phase.signs = Signs::quit;
    s.shipVelX = rules::startVelX;
    s.shipVelY = 0;
    const auto speed = [this] { return std::sqrt(s.shipVelX * s.shipVelX + s.shipVelY * s.shipVelY); };
    // Each pass multiplies the speed by 1.1, about 14.4 times in all after 28 passes and 15.9
    // after 29; the limit lies between the two. A change to the start speed, the limit or the
    // factor moves this count.
    for (int pass = 1; pass <= 28; ++pass)
        runSceneRules(run.pass);
    EXPECT_LT(speed(), rules::lowSpeed);
    runSceneRules(run.pass);
    EXPECT_GE(speed(), rules::lowSpeed);
    // The last boost began below the limit, so it can't carry the speed to 1.1 times the limit or
    // past it.
    EXPECT_LT(speed(), rules::lowSpeed * rules::lowSpeedBoost);
    const float reached = s.shipVelX;
    runSceneRules(run.pass);
    EXPECT_EQ(s.shipVelX, reached) << "fast enough: left alone";
    EXPECT_EQ(s.shipVelY, 0.0f);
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
    const Case cases[] = {
        {"pickup", rules::pickupEffectAge, slotPickup, 50, 0.025f, 0.975f, true},
        {"crash", rules::crashEffectAge, slotExplosion, 61, 0.1475f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table, so that the new effect takes row 0, the row whose age is read below.
        s.effectCount = 0;
        spawnEffect(s, c.age, c.slot, 0.25f, 0.75f);

        // Starts beyond the first scale on the side that makes the first comparison hold: 0.025 is
        // above 0, and 0.1475 is not above 1.
        float lastScale = c.grows ? 0 : 1;
        for (int pass = 1; pass <= c.passes; ++pass) {
            SCOPED_TRACE(pass);
            runSceneRules(run.pass);
            const Picture& shown = picture();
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
            // An age of 0 means a free row. The last pass both records the effect and frees its
            // row, so the picture still has one effect when the state has none alive.
            if (pass < c.passes) {
                EXPECT_NE(s.effects.age[0], 0.0f);
                EXPECT_GT(effect.alpha, 0.0f);
            } else {
                EXPECT_EQ(s.effects.age[0], 0.0f) << "freed on its last pass";
                EXPECT_LE(effect.alpha, 0.0f) << "faded out on its last pass";
            }
        }
        runSceneRules(run.pass);
        EXPECT_EQ(picture().effectCount, 0);
        EXPECT_EQ(s.effectCount, 1) << "the row stays in the table, free";
    }
}

TEST_F(SceneRulesTest, CrashStaysOpaqueThenFadesWithItsAge)
{
    spawnEffect(s, rules::crashEffectAge, slotExplosion, s.shipX, s.shipY);
    struct Sample {
        int pass;
        float alpha;
    };
    // Age -2 after 20 passes, -1 after 40, -0.5 after 50, -0.2 after 56.
    const Sample samples[] = {{20, 1}, {40, 1}, {50, 0.5f}, {56, 0.2f}};
    // The count runs on from sample to sample with the same effect, so the samples must stand in
    // rising order of pass.
    int pass = 0;
    for (const Sample& sample : samples) {
        while (pass < sample.pass) {
            ageEffects(s, run.out.picture);
            ++pass;
        }
        ASSERT_EQ(picture().effectCount, 1);
        // The age rises by 0.05 a pass, and the alpha is the age without its sign, held to 1 at
        // most: -2 gives 1, -0.5 gives 0.5. The tolerance takes up the rounding of the many small
        // steps.
        EXPECT_NEAR(picture().effects[0].alpha, sample.alpha, 1e-4f) << "pass " << pass;
    }
}

TEST_F(SceneRulesTest, OnlyLiveEffectsAreShownInTheirRowsOrder)
{
    spawnEffect(s, rules::crashEffectAge, slotExplosion, 0.1f, 0.1f);
    spawnEffect(s, 0, slotPickup, 0.2f, 0.2f);
    // Takes the free row left by the spawn before it, so three spawns fill two rows.
    spawnEffect(s, rules::pickupEffectAge, slotPickup, 0.3f, 0.3f);
    ASSERT_EQ(s.effectCount, 2) << "an effect of age 0 takes a row that stays free";

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ageEffects(s, run.out.picture);
        ASSERT_EQ(picture().effectCount, 2);
        EXPECT_EQ(picture().effects[0].slot, slotExplosion);
        EXPECT_EQ(picture().effects[0].at.x, 0.1f);
        EXPECT_EQ(picture().effects[1].slot, slotPickup);
        EXPECT_EQ(picture().effects[1].at.x, 0.3f);
    }

    // With the first row free, the live one comes first in the picture.
    s.effects.age[0] = 0;
    ageEffects(s, run.out.picture);
    ASSERT_EQ(picture().effectCount, 1);
    // An effect's index in the picture is not its row: this one is still in row 1.
    EXPECT_EQ(picture().effects[0].at.x, 0.3f);
}

TEST_F(SceneRulesTest, TetherPulsesThroughTenGreysOnePerPlayPass)
{
    for (int pass = 1; pass <= 20; ++pass) {
        SCOPED_TRACE(pass);
        runSceneRules(run.pass);
        // Pass 9 gives 0.9, pass 10 wraps to 0 and pass 11 gives 0.1 again. Two full cycles are
        // run so that the wrap is met twice.
        const int inCycle = pass % 10;
        const float grey = 0.1f * static_cast<float>(inCycle);
        EXPECT_NEAR(picture().tetherGrey, grey, 1e-6f);
        EXPECT_EQ(s.tetherPulse, picture().tetherGrey);
    }
}

} // namespace
