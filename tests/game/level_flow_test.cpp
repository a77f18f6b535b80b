#include "play_fixture.h"

#include "app/game_loop.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <string>

// The game's course through whole sequences of frames, driven as the main loop drives it:
// input first, then update, then runFrame. The caves are tiny map images in a Resources
// folder: each has its own start (so a test can tell which one was loaded), an exit out of
// the start's test window, as in a real cave, and a band of rock across its lower part.
namespace {

using namespace play;

constexpr int mapSide = 64;
constexpr int startRow = 32;
constexpr int exitRow = 36;
constexpr int exitColumn = 52;
constexpr int rockTop = 50;
constexpr int rockBottom = 60;

// Cave k (0 to 6) starts at column 20 + 2k: level x = column / 64 - 1/8.
int startColumn(int cave)
{
    return 20 + 2 * cave;
}
float startX(int cave)
{
    return static_cast<float>(startColumn(cave)) / mapSide - 0.125f;
}
constexpr float startY = static_cast<float>(startRow) / mapSide - 0.125f;
constexpr float rockY = 55.0f / mapSide - 0.125f;

// Pointer positions, y upwards from the bottom of the window.
constexpr float playItemX = 300, playItemY = 390;
constexpr float quitYesX = 255, quitYesY = 248;
constexpr float nowhereX = 700, nowhereY = 50;

class LevelFlowTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        const std::string resources = folder.file("Resources");
        std::filesystem::create_directory(resources);
        for (int cave = 0; cave < 7; ++cave) {
            const std::string name = resources + "/cave" + std::to_string(cave + 1);
            writeImage(name + "c.png", mapSide, mapSide, caveMap(cave));
            writeSolidImage(name + "bt.png", 8, 8, {128, 128, 255, 255});
            writeSolidImage(name + ".png", 8, 8, {0, 0, 0, 0});
        }
        inFolder = std::make_unique<ScopedWorkingDirectory>(folder.path());
    }

    void TearDown() override
    {
        inFolder.reset();
        PlayFixture::TearDown();
    }

    static std::vector<std::uint8_t> caveMap(int cave)
    {
        std::vector<std::uint8_t> rgba(mapSide * mapSide * 4, 0);
        const auto set = [&rgba](int column, int row, Rgba pixel) {
            for (int b = 0; b < 4; ++b)
                rgba[static_cast<std::size_t>((row * mapSide + column) * 4 + b)] = pixel[static_cast<std::size_t>(b)];
        };
        for (int i = 0; i < 8; ++i) {
            set(startColumn(cave) + i, startRow, {136, 136, 136, 255});
            set(exitColumn + i, exitRow, {135, 135, 135, 255});
        }
        for (int row = rockTop; row < rockBottom; ++row)
            for (int column = 0; column < mapSide; ++column)
                set(column, row, {90, 70, 50, 255});
        return rgba;
    }

    // Playing in the cave of level (its row of the cave table), the scene in place.
    void playLevel(std::int32_t level)
    {
        game.inMenu = false;
        game.menuSlide = 2;
        game.level = level;
        loadLevelRow(*sprite, levelRow(level));
        game.resetShip();
        game.slideState = 0;
        game.slideOffset = 0;
        ASSERT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
    }

    // One pass of the main loop.
    void step()
    {
        game.update();
        game.runFrame();
    }

    // Runs passes until done holds, and returns how many it took (at most limit).
    int stepUntil(const std::function<bool()>& done, int limit = 300)
    {
        int frames = 0;
        while (!done() && frames < limit) {
            step();
            ++frames;
        }
        EXPECT_TRUE(done()) << "still waiting after " << limit << " frames";
        return frames;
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
        ASSERT_NE(game.slideState, 0);
        game.slideOffset = game.slideState == 2 ? -1.99f : -0.04f;
    }

    // The ship drives into the band of rock, with one life left.
    void crashLastLife()
    {
        game.lives = 1;
        game.invulnerableFrames = 0;
        game.shipY = rockY;
        step();
        ASSERT_TRUE(game.leaveRequested);
        ASSERT_EQ(game.lives, 0);
    }

    void reachExit()
    {
        game.shipX = sprite->exitPosition.x;
        game.shipY = sprite->exitPosition.y;
        step();
        ASSERT_TRUE(game.exitReached);
    }

    TempFolder folder;
    // The title menu never saves here, but a progress file must never land in the home.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.path()};
    std::unique_ptr<ScopedWorkingDirectory> inFolder;
};

TEST_F(LevelFlowTest, JourneyThroughEveryModeOfPlay)
{
    game.inMenu = true;
    game.menuSlide = 0;

    // Title menu: Play loads the level's cave and the title slides away.
    click(playItemX, playItemY);
    ASSERT_FALSE(game.inMenu);
    EXPECT_EQ(game.shipX, startX(0));
    stepUntil([&] { return game.menuSlide >= 2; });
    EXPECT_EQ(game.slideState, 1) << "the scene waits for the title";
    EXPECT_EQ(game.slideOffset, -2.0f);

    // Level slide-in, nothing moving, then play.
    const float slidInX = game.shipX;
    // Rounding leaves the 40th step a hair short of 0.
    EXPECT_EQ(stepUntil([&] { return game.slideState == 0; }), 41);
    EXPECT_EQ(game.slideOffset, 0.0f);
    EXPECT_EQ(game.shipX, slidInX);
    step();
    EXPECT_GT(game.shipX, slidInX) << "playing: the ship drifts";

    // Escape shows the quit sign and stops the motion; another click dismisses it.
    pressEscape();
    float x = game.shipX;
    step();
    EXPECT_EQ(game.shipX, x);
    EXPECT_EQ(pixelAt(300, 312), quitSignColour);
    click(nowhereX, nowhereY);
    EXPECT_FALSE(game.quitDialogOpen);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_TRUE(game.escapeRequested) << "kept until the game is next left";
    x = game.shipX;
    step();
    EXPECT_GT(game.shipX, x);

    // The exit: level complete, and the scene slides out under the level-complete sign.
    reachExit();
    step();
    ASSERT_TRUE(game.levelComplete);
    EXPECT_EQ(game.slideState, 2);
    x = game.shipX;
    float exitForgottenAt = 0;
    int slideOutFrames = 0;
    while (!game.levelAdvancePending && slideOutFrames < 200) {
        step();
        ++slideOutFrames;
        if (slideOutFrames == 50) {
            EXPECT_EQ(pixelAt(300, 150), levelCompleteColour) << "the sign is at its lowest";
        }
        if (!game.exitReached && exitForgottenAt == 0)
            exitForgottenAt = game.slideOffset;
    }
    EXPECT_EQ(slideOutFrames, 101);
    EXPECT_LT(exitForgottenAt, 0.0f);
    EXPECT_GT(exitForgottenAt, -1.9f) << "the exit is forgotten well before the slide ends";

    // The slide-out's last frame loads the next cave, and the scene slides back in.
    EXPECT_EQ(game.shipX, startX(1));
    EXPECT_EQ(game.shipY, startY);
    EXPECT_EQ(game.hookX, game.shipX);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.slideState, 1);
    EXPECT_EQ(game.slideOffset, -2.0f);
    EXPECT_EQ(stepUntil([&] { return !game.levelComplete; }), 41);
    EXPECT_EQ(game.level, 2);
    EXPECT_FALSE(game.exitReached);

    // Level ready: the start-next sign, the ship held at the start velocity.
    game.lives = 7;
    game.hookActive = true;
    for (int frame = 0; frame < 3; ++frame) {
        x = game.shipX;
        step();
        EXPECT_EQ(game.shipX, x);
        EXPECT_EQ(game.shipVelX, 0.0001f);
        EXPECT_EQ(game.shipVelY, 0.0f);
        EXPECT_FALSE(game.hookActive);
        EXPECT_EQ(game.livesAtLevelStart, 7);
        EXPECT_EQ(pixelAt(100, 300), startNextColour);
    }

    // The click that starts the level fires nothing; the next one does.
    click(400, 300);
    EXPECT_FALSE(game.levelAdvancePending);
    step();
    EXPECT_FALSE(game.hookActive);
    EXPECT_GT(game.shipX, x);
    EXPECT_NE(pixelAt(100, 300), startNextColour);
    click(400, 300);
    EXPECT_TRUE(game.hookActive);

    // Quit: the scene slides out under the game-over sign, no contact counting meanwhile,
    // and the menu returns with the lives the level began with.
    game.lives = 3;
    pressEscape();
    click(quitYesX, quitYesY);
    ASSERT_TRUE(game.leaveRequested);
    int leaveFrames = 0;
    while (!game.inMenu && leaveFrames < 200) {
        step();
        ++leaveFrames;
        if (leaveFrames == 2) {
            // Leave the ship in the rock: it must not count.
            game.shipY = rockY;
        }
        if (leaveFrames == 52) {
            EXPECT_EQ(pixelAt(300, 150), gameOverColour) << "the sign is at its lowest";
            skipToSlideEnd();
        }
        if (!game.inMenu) {
            ASSERT_EQ(game.lives, 3);
        }
    }
    EXPECT_EQ(leaveFrames, 53);
    EXPECT_EQ(game.lives, 7);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.runStartLevel, 1);
    EXPECT_FALSE(game.canContinue);
    EXPECT_FALSE(game.escapeRequested);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_EQ(game.menuSlide, 2.0f);
    step();
    EXPECT_TRUE(game.inMenu);
    EXPECT_FALSE(game.endRequested);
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
        {"lives run out", false, 9, 3, true},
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

        crashLastLife();
        step();
        EXPECT_EQ(game.slideState, 2) << "the leave slide begins";
        skipToSlideEnd();
        EXPECT_EQ(stepUntil([&] { return game.inMenu; }), 1);

        EXPECT_EQ(game.lives, c.lives);
        EXPECT_EQ(game.level, 3);
        EXPECT_EQ(game.runStartLevel, c.runStartLevel);
        EXPECT_EQ(game.canContinue, c.canContinue);
        EXPECT_FALSE(game.escapeRequested);
        EXPECT_TRUE(game.leaveShown) << "kept until play starts again";
    }
}

TEST_F(LevelFlowTest, LeavingDuringTheLevelCompleteSequenceAbandonsTheAdvance)
{
    playLevel(3);
    game.livesAtLevelStart = 6;
    game.lives = 4;
    reachExit();
    step();
    ASSERT_TRUE(game.levelComplete);
    for (int frame = 0; frame < 20; ++frame)
        step();
    EXPECT_TRUE(game.exitReached) << "the exit still counts when the player leaves";

    pressEscape();
    click(quitYesX, quitYesY);
    // The level's slide-out runs to its end, then the leave slide starts from there.
    skipToSlideEnd();
    step();
    EXPECT_FALSE(game.levelAdvancePending) << "no cave is loaded once leaving";
    // The leave slide starts where the scene already is, off the screen: one step ends it.
    EXPECT_EQ(stepUntil([&] { return game.inMenu; }), 1);

    EXPECT_EQ(game.level, 3);
    EXPECT_EQ(game.lives, 6);
    EXPECT_FALSE(game.levelAdvancePending) << "no cave was loaded meanwhile";

    // Play resumes the level that was being left, and the exit touched before leaving does
    // not complete it again.
    click(playItemX, playItemY);
    EXPECT_EQ(game.shipX, startX(2));
    stepUntil([&] { return game.menuSlide >= 2; });
    stepUntil([&] { return game.slideState == 0; });
    for (int frame = 0; frame < 3; ++frame)
        step();
    EXPECT_FALSE(game.levelComplete);
    EXPECT_EQ(game.slideState, 0);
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
        // The slide-out of a completed level has just ended; the exit result is stale.
        game.levelComplete = true;
        game.slideOffset = -2;
        game.exitReached = true;
        game.shipVelX = 0.0012f;
        game.invulnerableFrames = 40;

        game.runLevelFlow();
        EXPECT_TRUE(game.exitReached) << "loading a cave leaves the exit result alone";
        EXPECT_TRUE(game.levelAdvancePending);
        EXPECT_EQ(game.shipX, startX(c.nextCave));
        EXPECT_EQ(game.shipY, startY);
        EXPECT_EQ(game.hookX, game.shipX);
        EXPECT_EQ(game.hookY, game.shipY);
        EXPECT_EQ(game.invulnerableFrames, 0);
        EXPECT_EQ(game.shipVelX, 0.0012f) << "the velocity waits for the level-ready state";
        EXPECT_EQ(game.level, c.level);

        // Slid in, the level number goes up.
        game.slideOffset = -0.05f;
        step();
        step();
        EXPECT_EQ(game.level, c.level + 1);
        EXPECT_FALSE(game.levelComplete);
    }
}

} // namespace
