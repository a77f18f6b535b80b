#include "game/numbers.h"
#include "level/level_table.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The game's course through whole sequences of passes, without a display: input first,
// then the motion step, then the pass's rules, as a pass runs them. The contact tests are
// left out; where they would act (the ship reaching the exit, the last life lost) a test
// sets what they set. The caves are fixtures, each with a start of its own, so a test can
// tell which one was entered.
namespace {

float startX(int row)
{
    return 0.25f + 0.03125f * static_cast<float>(row);
}
constexpr float startY = 0.375f;

// Pointer positions, y upwards from the bottom of the window.
constexpr float playItemX = 300, playItemY = 390;
constexpr float quitYesX = 255, quitYesY = 248;
constexpr float nowhereX = 700, nowhereY = 50;

class LevelFlowTest : public ::testing::Test {
protected:
    LevelFlowTest()
    {
        for (int row = 0; row < caveCount; ++row) {
            caves.given[row] = true;
            caves.caves[row].start = {startX(row), startY};
            // Far from the start, as in a real cave.
            caves.caves[row].exit = {0.8f, 0.8f};
        }
    }

    // Playing in the cave of level (its row of the cave table), the scene in place.
    void playLevel(std::int32_t level)
    {
        const int row = levelRow(level);
        s = states::inPlayAt(caves.caves[row].start);
        s.level = level;
        caves.load(row, s.cave);
    }

    // One pass, its contact tests left out: the inputs given since the last pass, the motion
    // step, the pass's rules. What the pass hands the shell is kept in last.
    void step()
    {
        runPassWithoutContacts(pass);
        last = out;
        out = PassOutcome{};
        saveOrQuitAsked = saveOrQuitAsked || last.requests.saveProgress || last.requests.quit;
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
        onMouseMove(pass, x, y);
        onMouseClick(pass, x, y);
    }

    void pressEscape() { onEscape(pass); }

    // Brings a running slide to its last step, where a test needs only the slide's end.
    void skipToSlideEnd()
    {
        ASSERT_NE(s.slideState, slide::still);
        s.slideOffset = s.slideState == slide::out ? -1.99f : -0.04f;
    }

    // What the contact tests do when the ship crashes with one life left.
    void crashLastLife()
    {
        s.lives = 0;
        s.invulnerablePasses = rules::protectionPasses;
        s.phase = nextPhase(s.phase, PhaseEvent::livesOut);
    }

    GameState s = states::onTitle();
    FixtureCaves caves;
    // The pass under way, which the inputs join, and the last pass run.
    PassOutcome out;
    Pass pass{s, out, caves};
    PassOutcome last;
    bool saveOrQuitAsked = false;
};

TEST_F(LevelFlowTest, JourneyThroughEveryModeOfPlay)
{
    // Title menu: Play loads the level's cave and the title slides away.
    click(playItemX, playItemY);
    ASSERT_FALSE(onTitle(s.phase));
    EXPECT_EQ(caves.entered, std::vector<int>{0});
    EXPECT_EQ(s.shipX, startX(0));
    stepUntil([&] { return s.menuSlide >= rules::menuSlideAway; });
    EXPECT_EQ(s.slideState, slide::in) << "the scene waits for the title";
    EXPECT_EQ(s.slideOffset, rules::slideOutEnd);

    // Level slide-in, nothing moving, then play.
    const float slidInX = s.shipX;
    // Rounding leaves the 40th step a hair short of 0.
    EXPECT_EQ(stepUntil([&] { return s.slideState == slide::still; }), 41);
    EXPECT_EQ(s.slideOffset, 0.0f);
    EXPECT_EQ(s.shipX, slidInX);
    EXPECT_EQ(last.picture.sign, SignKind::none);
    step();
    EXPECT_GT(s.shipX, slidInX) << "playing: the ship drifts";

    // Escape shows the quit sign and stops the motion; another click dismisses it.
    pressEscape();
    float x = s.shipX;
    step();
    EXPECT_EQ(s.shipX, x);
    EXPECT_TRUE(quitSignOpen(s.phase));
    click(nowhereX, nowhereY);
    EXPECT_FALSE(quitSignOpen(s.phase));
    EXPECT_FALSE(leavingRequested(s.phase));
    EXPECT_TRUE(s.escapeRequested) << "kept until the game is next left";
    x = s.shipX;
    step();
    EXPECT_GT(s.shipX, x);

    // The exit: level complete, and the scene slides out under the level-complete sign
    // while the ship is held.
    s.exitReached = true;
    step();
    ASSERT_TRUE(levelCompleted(s.phase));
    EXPECT_EQ(s.slideState, slide::out);
    x = s.shipX;
    int slideOutPasses = 0;
    while (!nextLevelPending(s.phase) && slideOutPasses < 200) {
        step();
        ++slideOutPasses;
        if (nextLevelPending(s.phase))
            break;
        ASSERT_EQ(last.picture.sign, SignKind::levelComplete) << "pass " << slideOutPasses;
        EXPECT_EQ(last.requests.readAheadRow, levelRow(2)) << "the next cave is read as this one slides out";
        EXPECT_EQ(last.picture.signTime, s.slideOffset);
        ASSERT_EQ(s.shipX, x);
        if (slideOutPasses == 50) {
            EXPECT_NEAR(last.picture.signTime, -1.0f, 1e-4f) << "the sign is at its lowest";
        }
        // The contact tests forget the exit once the scene has slid it out of view.
        if (slideOutPasses == 60)
            s.exitReached = false;
    }
    EXPECT_EQ(slideOutPasses, 101);

    // The slide-out's last pass loads the next cave, and the scene slides back in.
    EXPECT_EQ(caves.entered, (std::vector<int>{0, 1}));
    EXPECT_EQ(last.picture.sign, SignKind::none);
    EXPECT_EQ(s.shipX, startX(1));
    EXPECT_EQ(s.shipY, startY);
    EXPECT_EQ(s.hookX, s.shipX);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.slideState, slide::in);
    EXPECT_EQ(s.slideOffset, rules::slideOutEnd);
    EXPECT_EQ(stepUntil([&] { return !levelCompleted(s.phase); }), 41);
    EXPECT_EQ(s.level, 2);

    // Level ready: the start-next sign, the ship held at the start velocity.
    s.lives = 7;
    s.hookActive = true;
    for (int pass = 0; pass < 3; ++pass) {
        x = s.shipX;
        step();
        EXPECT_EQ(s.shipX, x);
        EXPECT_EQ(s.shipVelX, rules::startVelX);
        EXPECT_EQ(s.shipVelY, 0.0f);
        EXPECT_FALSE(s.hookActive);
        EXPECT_EQ(s.livesAtLevelStart, 7);
        EXPECT_EQ(last.picture.sign, SignKind::startNext);
    }

    // The click that starts the level fires nothing; the next one does.
    click(400, 300);
    EXPECT_FALSE(nextLevelPending(s.phase));
    step();
    EXPECT_FALSE(s.hookActive);
    EXPECT_GT(s.shipX, x);
    EXPECT_EQ(last.picture.sign, SignKind::none);
    EXPECT_EQ(s.level, 2);
    click(400, 300);
    EXPECT_TRUE(s.hookActive);

    // Quit: the scene slides out under the game-over sign, and the menu returns with the
    // lives the level began with.
    s.lives = 3;
    pressEscape();
    click(quitYesX, quitYesY);
    ASSERT_TRUE(leavingRequested(s.phase));
    int leavePasses = 0;
    while (!onTitle(s.phase) && leavePasses < 200) {
        step();
        ++leavePasses;
        if (onTitle(s.phase))
            break;
        ASSERT_EQ(s.lives, 3);
        ASSERT_EQ(last.picture.sign, leavePasses == 1 ? SignKind::none : SignKind::gameOver) << leavePasses;
        EXPECT_EQ(last.requests.readAheadRow, levelRow(2)) << "after a quit, Play goes on at the level reached";
        if (leavePasses == 52) {
            EXPECT_NEAR(last.picture.signTime, -1.0f, 0.05f) << "the sign is at its lowest";
            skipToSlideEnd();
        }
    }
    EXPECT_EQ(leavePasses, 53);
    EXPECT_EQ(caves.entered.size(), 2u) << "leaving loads no cave";
    EXPECT_EQ(s.lives, 7);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.runStartLevel, 1);
    EXPECT_FALSE(s.canContinue);
    EXPECT_FALSE(s.escapeRequested);
    EXPECT_FALSE(leavingRequested(s.phase));
    EXPECT_EQ(s.menuSlide, rules::menuSlideAway);
    step();
    EXPECT_TRUE(onTitle(s.phase));
    EXPECT_EQ(last.picture.kind, PictureKind::title);
    EXPECT_FALSE(saveOrQuitAsked) << "leaving play is not quitting the program";
}

// The next cave is read from the moment a cave is entered, not only once it is completed:
// a small share of it every pass of play, a larger one in the slide-out, and while a new cave
// slides in, the cave after it.
TEST_F(LevelFlowTest, TheNextCaveIsReadFromTheMomentACaveIsEntered)
{
    click(playItemX, playItemY);
    stepUntil([&] { return s.menuSlide >= rules::menuSlideAway; });
    step();
    ASSERT_EQ(s.slideState, slide::in);
    EXPECT_EQ(last.requests.readAheadRow, levelRow(2)) << "as the scene slides in";
    const int playShare = last.requests.readAheadRows;
    EXPECT_GT(playShare, 0);
    stepUntil([&] { return s.slideState == slide::still; });
    for (int pass = 0; pass < 100; ++pass) {
        step();
        ASSERT_EQ(last.requests.readAheadRow, levelRow(2)) << "in play, pass " << pass;
        ASSERT_EQ(last.requests.readAheadRows, playShare);
    }

    s.exitReached = true;
    step();
    EXPECT_EQ(last.requests.readAheadRow, levelRow(2));
    EXPECT_GT(last.requests.readAheadRows, playShare) << "the slide-out takes a larger share";
    stepUntil([&] { return s.phase.course == Course::nextCave; });
    step();
    ASSERT_EQ(s.slideState, slide::in);
    EXPECT_EQ(last.requests.readAheadRow, levelRow(3)) << "the cave after the one sliding in";
    stepUntil([&] { return s.phase.course == Course::startNext; });
    step();
    EXPECT_EQ(last.requests.readAheadRow, levelRow(3)) << "under the start-next sign";
}

TEST_F(LevelFlowTest, LosingTheLastLifeEndsAsALossOrAsAQuitAfterEscape)
{
    struct Case {
        const char* name;
        bool escapeDismissedFirst;
        std::int32_t lives;
        std::int32_t runStartLevel;
        bool canContinue;
        // Read ahead for the Play likeliest to follow: a new game after a loss.
        int caveReadAhead;
    };
    const Case cases[] = {
        {"lives run out", false, rules::startingLives, 3, true, levelRow(rules::firstLevel)},
        {"lives run out after a dismissed quit sign", true, 6, 2, false, levelRow(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playLevel(3);
        s.livesAtLevelStart = 6;
        s.runStartLevel = 2;
        if (c.escapeDismissedFirst) {
            pressEscape();
            step();
            click(nowhereX, nowhereY);
            step();
        }

        step();
        crashLastLife();
        step();
        EXPECT_EQ(s.slideState, slide::out) << "the leave slide begins";
        step();
        EXPECT_EQ(last.picture.sign, SignKind::gameOver);
        EXPECT_EQ(last.requests.readAheadRow, c.caveReadAhead);
        skipToSlideEnd();
        EXPECT_EQ(stepUntil([&] { return onTitle(s.phase); }), 1);

        EXPECT_EQ(s.lives, c.lives);
        EXPECT_EQ(s.level, 3);
        EXPECT_EQ(s.runStartLevel, c.runStartLevel);
        EXPECT_EQ(s.canContinue, c.canContinue);
        EXPECT_FALSE(s.escapeRequested);
        EXPECT_TRUE(s.leaveShown) << "kept until play starts again";
        EXPECT_EQ(caves.entered.size(), 1u) << "only the level's own cave";
        caves.entered.clear();
    }
}

TEST_F(LevelFlowTest, LeavingDuringTheLevelCompleteSequenceAbandonsTheAdvance)
{
    playLevel(3);
    s.livesAtLevelStart = 6;
    s.lives = 4;
    s.exitReached = true;
    step();
    ASSERT_TRUE(levelCompleted(s.phase));
    for (int pass = 0; pass < 20; ++pass)
        step();

    pressEscape();
    click(quitYesX, quitYesY);
    // The level's slide-out runs to its end, then the leave slide starts from there.
    skipToSlideEnd();
    step();
    EXPECT_FALSE(nextLevelPending(s.phase)) << "no cave is loaded once leaving";
    EXPECT_TRUE(levelCompleted(s.phase));
    // The leave slide starts where the scene already is, off the screen: one step ends it.
    EXPECT_EQ(stepUntil([&] { return onTitle(s.phase); }), 1);
    EXPECT_TRUE(s.exitReached) << "the level's course never forgets the exit itself";
    // The contact tests of that last pass, no longer leaving, find the exit off the screen.
    s.exitReached = false;

    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.lives, 6);
    EXPECT_FALSE(nextLevelPending(s.phase));
    EXPECT_EQ(caves.entered, std::vector<int>{2}) << "no cave was loaded meanwhile";

    // Play resumes the level that was being left, from its start and not completed.
    click(playItemX, playItemY);
    EXPECT_EQ(caves.entered, (std::vector<int>{2, 2}));
    EXPECT_EQ(s.shipX, startX(2));
    EXPECT_FALSE(levelCompleted(s.phase));
    stepUntil([&] { return s.menuSlide >= rules::menuSlideAway; });
    stepUntil([&] { return s.slideState == slide::still; });
    for (int pass = 0; pass < 3; ++pass)
        step();
    EXPECT_FALSE(levelCompleted(s.phase));
    EXPECT_EQ(s.slideState, slide::still);
    EXPECT_EQ(s.level, 3);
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
        caves.entered.clear();
        // The slide-out of a completed level has just ended; the exit result is stale.
        s.phase.course = Course::levelComplete;
        s.slideOffset = rules::slideOutEnd;
        s.exitReached = true;
        s.shipVelX = 0.0012f;
        s.invulnerablePasses = 40;

        runLevelFlow(pass);
        EXPECT_EQ(caves.entered, std::vector<int>{c.nextCave});
        EXPECT_TRUE(s.exitReached) << "loading a cave leaves the exit result alone";
        EXPECT_TRUE(nextLevelPending(s.phase));
        EXPECT_EQ(s.shipX, startX(c.nextCave));
        EXPECT_EQ(s.shipY, startY);
        EXPECT_EQ(s.hookX, s.shipX);
        EXPECT_EQ(s.hookY, s.shipY);
        EXPECT_EQ(s.invulnerablePasses, 0);
        EXPECT_EQ(s.shipVelX, 0.0012f) << "the velocity waits for the level-ready state";
        EXPECT_EQ(s.level, c.level);

        // Slid in, the level number goes up, once.
        s.slideOffset = -rules::slideInStep;
        step();
        step();
        EXPECT_EQ(s.level, c.level + 1);
        EXPECT_FALSE(levelCompleted(s.phase));
        EXPECT_EQ(last.picture.sign, SignKind::startNext);
        EXPECT_EQ(caves.entered.size(), 1u);
    }
}

} // namespace
