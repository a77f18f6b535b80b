#include "app/game_loop.h"
#include "game/game.h"
#include "game/numbers.h"
#include "level/level_table.h"
#include "render/sprite.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The game's course through whole sequences of passes, without a display: input first,
// then update, then the pass's rules, as the main loop drives them. The contact tests are
// left out; where they would act (the ship reaching the exit, the last life lost) a test
// sets what they set. The caves are put in place by a loader of fixture caves, each with a
// start of its own, so a test can tell which one was loaded.
namespace {

std::vector<int> cavesLoaded;

float startX(int row)
{
    return 0.25f + 0.03125f * static_cast<float>(row);
}
constexpr float startY = 0.375f;

void loadFixtureCave(CCSprite& sprite, int row)
{
    cavesLoaded.push_back(row);
    sprite.startPosition = {startX(row), startY};
    // Far from the start, as in a real cave.
    sprite.exitPosition = {0.8f, 0.8f};
    sprite.blockCount = 0;
    sprite.pickupCount = 0;
}

// Pointer positions, y upwards from the bottom of the window.
constexpr float playItemX = 300, playItemY = 390;
constexpr float quitYesX = 255, quitYesY = 248;
constexpr float nowhereX = 700, nowhereY = 50;

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cavesLoaded.clear();
        game.sprite = std::make_shared<CCSprite>();
        game.loadCave = loadFixtureCave;
        game.aspect = 0.75f;
        game.lives = 9;
        game.livesAtLevelStart = 9;
        game.level = 1;
        game.runStartLevel = 1;
    }

    // Playing in the cave of level (its row of the cave table), the scene in place.
    void playLevel(std::int32_t level)
    {
        game.inMenu = false;
        game.menuSlide = rules::menuSlideAway;
        game.level = level;
        game.loadCave(*game.sprite, levelRow(level));
        game.resetShip();
        game.slideState = slide::still;
        game.slideOffset = 0;
    }

    // One pass of the main loop: the pass the game would run, its contact tests left out.
    void step()
    {
        game.update();
        if (game.inMenu) {
            game.runTitlePass();
        } else if (game.menuSlide < rules::menuSlideAway) {
            game.runMenuSlidePass();
        } else {
            game.runSceneRules();
            game.runLevelFlow();
        }
    }

    // Runs passes until done holds, and returns how many it took (at most limit).
    int stepUntil(const std::function<bool()>& done, int limit = 300)
    {
        int passes = 0;
        while (!done() && passes < limit) {
            step();
            ++passes;
        }
        EXPECT_TRUE(done()) << "still waiting after " << limit << " passes";
        return passes;
    }

    void click(float x, float y)
    {
        game.onMouseMove(x, y);
        game.onMouseClick(x, y);
    }

    void pressEscape() { deliverInput(game, {InputKind::escape}); }

    // Brings a running slide to its last step, where a test needs only the slide's end.
    void skipToSlideEnd()
    {
        ASSERT_NE(game.slideState, slide::still);
        game.slideOffset = game.slideState == slide::out ? -1.99f : -0.04f;
    }

    // What the contact tests do when the ship crashes with one life left.
    void crashLastLife()
    {
        game.lives = 0;
        game.invulnerableFrames = rules::protectionFrames;
        game.leaveRequested = true;
    }

    TempFolder folder;
    // The title passes never save here, but a progress file must never land in the home.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.path()};
    CCGame game{nullptr, 800, 600};
};

TEST_F(LevelFlowTest, JourneyThroughEveryModeOfPlay)
{
    game.inMenu = true;
    game.menuSlide = 0;

    // Title menu: Play loads the level's cave and the title slides away.
    click(playItemX, playItemY);
    ASSERT_FALSE(game.inMenu);
    EXPECT_EQ(cavesLoaded, std::vector<int>{0});
    EXPECT_EQ(game.shipX, startX(0));
    stepUntil([&] { return game.menuSlide >= rules::menuSlideAway; });
    EXPECT_EQ(game.slideState, slide::in) << "the scene waits for the title";
    EXPECT_EQ(game.slideOffset, rules::slideOutEnd);

    // Level slide-in, nothing moving, then play.
    const float slidInX = game.shipX;
    // Rounding leaves the 40th step a hair short of 0.
    EXPECT_EQ(stepUntil([&] { return game.slideState == slide::still; }), 41);
    EXPECT_EQ(game.slideOffset, 0.0f);
    EXPECT_EQ(game.shipX, slidInX);
    EXPECT_EQ(game.picture.sign, SignKind::none);
    step();
    EXPECT_GT(game.shipX, slidInX) << "playing: the ship drifts";

    // Escape shows the quit sign and stops the motion; another click dismisses it.
    pressEscape();
    float x = game.shipX;
    step();
    EXPECT_EQ(game.shipX, x);
    EXPECT_TRUE(game.quitDialogOpen);
    click(nowhereX, nowhereY);
    EXPECT_FALSE(game.quitDialogOpen);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_TRUE(game.escapeRequested) << "kept until the game is next left";
    x = game.shipX;
    step();
    EXPECT_GT(game.shipX, x);

    // The exit: level complete, and the scene slides out under the level-complete sign
    // while the ship is held.
    game.exitReached = true;
    step();
    ASSERT_TRUE(game.levelComplete);
    EXPECT_EQ(game.slideState, slide::out);
    x = game.shipX;
    int slideOutPasses = 0;
    while (!game.levelAdvancePending && slideOutPasses < 200) {
        step();
        ++slideOutPasses;
        if (game.levelAdvancePending)
            break;
        ASSERT_EQ(game.picture.sign, SignKind::levelComplete) << "pass " << slideOutPasses;
        EXPECT_EQ(game.picture.signTime, game.slideOffset);
        ASSERT_EQ(game.shipX, x);
        if (slideOutPasses == 50) {
            EXPECT_NEAR(game.picture.signTime, -1.0f, 1e-4f) << "the sign is at its lowest";
        }
        // The contact tests forget the exit once the scene has slid it out of view.
        if (slideOutPasses == 60)
            game.exitReached = false;
    }
    EXPECT_EQ(slideOutPasses, 101);

    // The slide-out's last pass loads the next cave, and the scene slides back in.
    EXPECT_EQ(cavesLoaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(game.picture.sign, SignKind::none);
    EXPECT_EQ(game.shipX, startX(1));
    EXPECT_EQ(game.shipY, startY);
    EXPECT_EQ(game.hookX, game.shipX);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.slideState, slide::in);
    EXPECT_EQ(game.slideOffset, rules::slideOutEnd);
    EXPECT_EQ(stepUntil([&] { return !game.levelComplete; }), 41);
    EXPECT_EQ(game.level, 2);

    // Level ready: the start-next sign, the ship held at the start velocity.
    game.lives = 7;
    game.hookActive = true;
    for (int pass = 0; pass < 3; ++pass) {
        x = game.shipX;
        step();
        EXPECT_EQ(game.shipX, x);
        EXPECT_EQ(game.shipVelX, rules::startVelX);
        EXPECT_EQ(game.shipVelY, 0.0f);
        EXPECT_FALSE(game.hookActive);
        EXPECT_EQ(game.livesAtLevelStart, 7);
        EXPECT_EQ(game.picture.sign, SignKind::startNext);
    }

    // The click that starts the level fires nothing; the next one does.
    click(400, 300);
    EXPECT_FALSE(game.levelAdvancePending);
    step();
    EXPECT_FALSE(game.hookActive);
    EXPECT_GT(game.shipX, x);
    EXPECT_EQ(game.picture.sign, SignKind::none);
    EXPECT_EQ(game.level, 2);
    click(400, 300);
    EXPECT_TRUE(game.hookActive);

    // Quit: the scene slides out under the game-over sign, and the menu returns with the
    // lives the level began with.
    game.lives = 3;
    pressEscape();
    click(quitYesX, quitYesY);
    ASSERT_TRUE(game.leaveRequested);
    int leavePasses = 0;
    while (!game.inMenu && leavePasses < 200) {
        step();
        ++leavePasses;
        if (game.inMenu)
            break;
        ASSERT_EQ(game.lives, 3);
        ASSERT_EQ(game.picture.sign, leavePasses == 1 ? SignKind::none : SignKind::gameOver) << leavePasses;
        if (leavePasses == 52) {
            EXPECT_NEAR(game.picture.signTime, -1.0f, 0.05f) << "the sign is at its lowest";
            skipToSlideEnd();
        }
    }
    EXPECT_EQ(leavePasses, 53);
    EXPECT_EQ(cavesLoaded.size(), 2u) << "leaving loads no cave";
    EXPECT_EQ(game.lives, 7);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.runStartLevel, 1);
    EXPECT_FALSE(game.canContinue);
    EXPECT_FALSE(game.escapeRequested);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_EQ(game.menuSlide, rules::menuSlideAway);
    step();
    EXPECT_TRUE(game.inMenu);
    EXPECT_EQ(game.picture.kind, PictureKind::title);
    EXPECT_FALSE(game.endRequested) << "leaving play is not quitting the program";
}

TEST_F(LevelFlowTest, LosingTheLastLifeEndsAsALossOrAsAQuitAfterEscape)
{
    struct Case {
        const char* name;
        bool escapeDismissedFirst;
        std::int32_t lives;
        std::int32_t runStartLevel;
        bool canContinue;
    };
    const Case cases[] = {
        {"lives run out", false, rules::startingLives, 3, true},
        {"lives run out after a dismissed quit sign", true, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playLevel(3);
        game.livesAtLevelStart = 6;
        game.runStartLevel = 2;
        game.canContinue = false;
        if (c.escapeDismissedFirst) {
            pressEscape();
            step();
            click(nowhereX, nowhereY);
            step();
        }

        step();
        crashLastLife();
        step();
        EXPECT_EQ(game.slideState, slide::out) << "the leave slide begins";
        step();
        EXPECT_EQ(game.picture.sign, SignKind::gameOver);
        skipToSlideEnd();
        EXPECT_EQ(stepUntil([&] { return game.inMenu; }), 1);

        EXPECT_EQ(game.lives, c.lives);
        EXPECT_EQ(game.level, 3);
        EXPECT_EQ(game.runStartLevel, c.runStartLevel);
        EXPECT_EQ(game.canContinue, c.canContinue);
        EXPECT_FALSE(game.escapeRequested);
        EXPECT_TRUE(game.leaveShown) << "kept until play starts again";
        EXPECT_EQ(cavesLoaded.size(), 1u) << "only the level's own cave";
        cavesLoaded.clear();
    }
}

TEST_F(LevelFlowTest, LeavingDuringTheLevelCompleteSequenceAbandonsTheAdvance)
{
    playLevel(3);
    game.livesAtLevelStart = 6;
    game.lives = 4;
    game.exitReached = true;
    step();
    ASSERT_TRUE(game.levelComplete);
    for (int pass = 0; pass < 20; ++pass)
        step();

    pressEscape();
    click(quitYesX, quitYesY);
    // The level's slide-out runs to its end, then the leave slide starts from there.
    skipToSlideEnd();
    step();
    EXPECT_FALSE(game.levelAdvancePending) << "no cave is loaded once leaving";
    EXPECT_TRUE(game.levelComplete);
    // The leave slide starts where the scene already is, off the screen: one step ends it.
    EXPECT_EQ(stepUntil([&] { return game.inMenu; }), 1);
    EXPECT_TRUE(game.exitReached) << "the level's course never forgets the exit itself";
    // The contact tests of that last pass, no longer leaving, find the exit off the screen.
    game.exitReached = false;

    EXPECT_EQ(game.level, 3);
    EXPECT_EQ(game.lives, 6);
    EXPECT_FALSE(game.levelAdvancePending);
    EXPECT_EQ(cavesLoaded, std::vector<int>{2}) << "no cave was loaded meanwhile";

    // Play resumes the level that was being left, from its start and not completed.
    click(playItemX, playItemY);
    EXPECT_EQ(cavesLoaded, (std::vector<int>{2, 2}));
    EXPECT_EQ(game.shipX, startX(2));
    EXPECT_FALSE(game.levelComplete);
    stepUntil([&] { return game.menuSlide >= rules::menuSlideAway; });
    stepUntil([&] { return game.slideState == slide::still; });
    for (int pass = 0; pass < 3; ++pass)
        step();
    EXPECT_FALSE(game.levelComplete);
    EXPECT_EQ(game.slideState, slide::still);
    EXPECT_EQ(game.level, 3);
}

TEST_F(LevelFlowTest, NextLevelTakesTheCaveAfterItsOwnAndTheCavesRepeatAfterSeven)
{
    struct Case {
        std::int32_t level;
        int nextCave;
    };
    const Case cases[] = {{1, 1}, {6, 6}, {7, 0}, {14, 0}, {15, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        playLevel(c.level);
        cavesLoaded.clear();
        // The slide-out of a completed level has just ended; the exit result is stale.
        game.levelComplete = true;
        game.slideOffset = rules::slideOutEnd;
        game.exitReached = true;
        game.shipVelX = 0.0012f;
        game.invulnerableFrames = 40;

        game.runLevelFlow();
        EXPECT_EQ(cavesLoaded, std::vector<int>{c.nextCave});
        EXPECT_TRUE(game.exitReached) << "loading a cave leaves the exit result alone";
        EXPECT_TRUE(game.levelAdvancePending);
        EXPECT_EQ(game.shipX, startX(c.nextCave));
        EXPECT_EQ(game.shipY, startY);
        EXPECT_EQ(game.hookX, game.shipX);
        EXPECT_EQ(game.hookY, game.shipY);
        EXPECT_EQ(game.invulnerableFrames, 0);
        EXPECT_EQ(game.shipVelX, 0.0012f) << "the velocity waits for the level-ready state";
        EXPECT_EQ(game.level, c.level);

        // Slid in, the level number goes up, once.
        game.slideOffset = -rules::slideInStep;
        step();
        step();
        EXPECT_EQ(game.level, c.level + 1);
        EXPECT_FALSE(game.levelComplete);
        EXPECT_EQ(game.picture.sign, SignKind::startNext);
        EXPECT_EQ(cavesLoaded.size(), 1u);
    }
}

} // namespace
