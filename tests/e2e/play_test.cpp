// Play through the real game: into cave 1, the hook, the swing, a crash, the exit and the
// next cave, and the loss of the last life. Cave 1 is the generated one except where a
// fixture cave makes a situation quick to reach.
#include "game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Play is clicked once the title is in place, the pointer moved there first.
const std::string enterPlay = "44 move 300 210\n45 click 300 210\n";
constexpr long playClicked = 45;

// The ship's speed on the rope, and how closely a trace's nine digits show it.
constexpr double ropeSpeed = 0.002;
constexpr double traceTolerance = 2e-6;

CaveLayout caveLayout(const std::string& map)
{
    CaveLayout layout;
    std::string error;
    EXPECT_TRUE(readCaveLayout(map, layout, error)) << error;
    return layout;
}

double speedAt(const Trace& trace, long frame)
{
    return std::hypot(trace.number(frame, "shipVelX"), trace.number(frame, "shipVelY"));
}

double hookDistanceAt(const Trace& trace, long frame)
{
    return std::hypot(trace.number(frame, "shipX") - trace.number(frame, "hookX"),
        trace.number(frame, "shipY") - trace.number(frame, "hookY"));
}

// The first pass on which the scene has slid fully in after entering play.
long sceneInPlace(const Trace& trace)
{
    return trace.firstFrameWhere("slideState", "0", playClicked);
}

TEST(Play, SlidesIntoCaveOneWithTheShipAtItsStart)
{
    TempFolder folder;
    ReplayRequest request;
    request.script = enterPlay;
    request.frames = 140;
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;
    const CaveLayout cave = caveLayout(buildDir + "/Resources/cave1c.png");

    EXPECT_EQ(trace.integer(playClicked - 1, "inMenu"), 1);
    EXPECT_EQ(trace.integer(playClicked, "inMenu"), 0);
    // The ship is put at the start, then takes its first small step in the same pass; the
    // hook, stowed, takes the position the ship left.
    EXPECT_EQ(trace.value(playClicked, "hookX"), cave.startX);
    EXPECT_EQ(trace.value(playClicked, "hookY"), cave.startY);
    EXPECT_EQ(trace.value(playClicked, "shipX"), cave.startX + 0.0001f);
    EXPECT_EQ(trace.value(playClicked, "shipY"), cave.startY);
    EXPECT_EQ(trace.integer(playClicked, "level"), 1);
    EXPECT_EQ(trace.integer(playClicked, "lives"), 9);
    EXPECT_EQ(trace.integer(playClicked, "blockCount"), cave.blocks);
    EXPECT_EQ(trace.integer(playClicked, "pickupCount"), cave.pickups);

    // The title slides up and away, the scene waiting off to the left.
    const long titleGone = trace.firstFrameWhere("menuSlide", "2", playClicked);
    ASSERT_GT(titleGone, playClicked);
    EXPECT_NEAR(titleGone - playClicked, 40, 1);
    for (long frame = playClicked; frame < titleGone; ++frame) {
        EXPECT_NEAR(trace.number(frame, "menuSlide"), 0.05 * (frame - playClicked + 1), 1e-5) << "frame " << frame;
        EXPECT_EQ(trace.text(frame, "slideOffset"), "-2") << "frame " << frame;
        EXPECT_EQ(trace.integer(frame, "slideState"), 1) << "frame " << frame;
    }

    // Then the scene slides in from the left, 0.05 a frame, with the ship frozen.
    const long inPlace = sceneInPlace(trace);
    ASSERT_GT(inPlace, titleGone);
    EXPECT_NEAR(inPlace - titleGone, 40, 1);
    for (long frame = titleGone + 1; frame < inPlace; ++frame) {
        EXPECT_NEAR(trace.number(frame, "slideOffset") - trace.number(frame - 1, "slideOffset"), 0.05, 1e-5)
            << "frame " << frame;
        EXPECT_EQ(trace.text(frame, "shipX"), trace.text(titleGone, "shipX")) << "frame " << frame;
    }
    EXPECT_EQ(trace.text(inPlace, "slideOffset"), "0");
    EXPECT_EQ(trace.text(inPlace, "sceneOffsetX"), "-0.25");
    for (long frame = inPlace; frame <= trace.lastFrame(); ++frame) {
        EXPECT_EQ(trace.integer(frame, "slideState"), 0) << "frame " << frame;
        EXPECT_EQ(trace.text(frame, "menuSlide"), "2") << "frame " << frame;
    }
    // Once in place the ship drifts on.
    EXPECT_GT(trace.value(trace.lastFrame(), "shipX"), trace.value(inPlace, "shipX"));
    EXPECT_EQ(trace.integer(trace.lastFrame(), "lives"), 9);
}

// Just after the scene is in place, the ship drifts right across the start chamber over a
// pillar of rock; a click down and a little to the right throws the hook at its top.
TEST(Play, TheHookAnchorsOnNearbyRockAndTheShipSwingsOnTheRope)
{
    TempFolder folder;
    ReplayRequest request;
    constexpr long fired = 144;
    request.script = enterPlay + std::to_string(fired) + " click 340 450\n";
    request.frames = 260;
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;
    ASSERT_EQ(sceneInPlace(trace) + 18, fired) << "the script fires 18 passes after the scene is in place";

    EXPECT_EQ(trace.integer(fired - 1, "hookActive"), 0);
    EXPECT_EQ(trace.integer(fired, "hookActive"), 1);
    EXPECT_GT(trace.number(fired, "hookVelX"), 0);
    EXPECT_GT(trace.number(fired, "hookVelY"), 0);

    long anchored = fired;
    while (anchored < trace.lastFrame() && trace.number(anchored, "ropeLength") == 0)
        ++anchored;
    ASSERT_LE(anchored, fired + 10) << "the hook never anchored";
    const double rope = trace.number(anchored, "ropeLength");
    EXPECT_LE(rope, 0.06);
    EXPECT_NEAR(rope, hookDistanceAt(trace, anchored), traceTolerance);
    EXPECT_EQ(trace.integer(anchored, "hookActive"), 1);
    EXPECT_EQ(trace.text(anchored, "hookVelX"), "0");
    EXPECT_EQ(trace.text(anchored, "hookVelY"), "0");
    for (long frame = anchored; frame <= trace.lastFrame(); ++frame) {
        EXPECT_EQ(trace.text(frame, "hookX"), trace.text(anchored, "hookX")) << "frame " << frame;
        EXPECT_EQ(trace.text(frame, "hookY"), trace.text(anchored, "hookY")) << "frame " << frame;
        EXPECT_EQ(trace.number(frame, "ropeLength"), rope) << "frame " << frame;
    }

    // Swinging: on the rope's circle at the rope's speed, pass after pass, turning round
    // the hook.
    long swinging = 0, longestSwing = 0, swingStart = 0, longestStart = 0;
    for (long frame = anchored; frame <= trace.lastFrame(); ++frame) {
        const bool onRope = std::fabs(hookDistanceAt(trace, frame) - rope) < traceTolerance
            && std::fabs(speedAt(trace, frame) - ropeSpeed) < traceTolerance;
        if (onRope && swinging++ == 0)
            swingStart = frame;
        if (!onRope)
            swinging = 0;
        if (swinging > longestSwing) {
            longestSwing = swinging;
            longestStart = swingStart;
        }
    }
    ASSERT_GE(longestSwing, 30) << "no swing of 30 passes on the rope";
    const long swingEnd = longestStart + longestSwing - 1;
    const double turned = std::atan2(trace.number(swingEnd, "shipY") - trace.number(swingEnd, "hookY"),
                              trace.number(swingEnd, "shipX") - trace.number(swingEnd, "hookX"))
        - std::atan2(trace.number(longestStart, "shipY") - trace.number(longestStart, "hookY"),
            trace.number(longestStart, "shipX") - trace.number(longestStart, "hookX"));
    // 30 passes at 0.002 along a rope under 0.06 long turn the ship by more than a radian.
    EXPECT_GT(std::fabs(turned), 0.9);
}

TEST(Play, ACrashCostsOneLifeAndGivesProtection)
{
    TempFolder folder;
    ReplayRequest request;
    request.script = enterPlay;
    request.frames = firstDriftCrashBefore;
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;

    // Left alone, the ship drifts along the runway into the rock at its end.
    const long crash = trace.firstFrameWhere("lives", "8");
    ASSERT_GT(crash, sceneInPlace(trace)) << "the ship never crashed";
    EXPECT_EQ(trace.integer(crash - 1, "lives"), 9);
    EXPECT_EQ(trace.integer(crash, "invulnerableFrames"), 500);
    EXPECT_EQ(trace.integer(crash, "touchingWall"), 1);
    EXPECT_GE(trace.integer(crash, "effectCount"), 1) << "no explosion";
    // The ship steps back by its last move and turns round at half the speed.
    EXPECT_EQ(trace.value(crash, "shipX"), trace.value(crash - 1, "shipX"));
    EXPECT_EQ(trace.value(crash, "shipVelX"), -0.5f * trace.value(crash - 1, "shipVelX"));
    EXPECT_LT(trace.value(crash, "shipVelX"), 0);

    // The protection runs down one a pass, and no further life goes meanwhile.
    for (long frame = crash + 1; frame <= trace.lastFrame(); ++frame) {
        EXPECT_EQ(trace.integer(frame, "invulnerableFrames"), 500 - (frame - crash)) << "frame " << frame;
        EXPECT_EQ(trace.integer(frame, "lives"), 8) << "frame " << frame;
    }
}

// A cave whose exit lies just ahead of the start, in the ship's drift: the level is done
// as soon as the scene is in place.
FixtureCave exitBesideStart()
{
    FixtureCave cave;
    cave.size = 512;
    cave.startColumn = 200;
    cave.startRow = 256;
    cave.exitColumn = 212;
    cave.exitRow = 256;
    return cave;
}

TEST(Play, TheExitCompletesTheLevelAndCaveTwoFollows)
{
    TempFolder folder;
    linkResources(folder);
    ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave1c.png"), exitBesideStart()));
    const CaveLayout caveTwo = caveLayout(buildDir + "/Resources/cave2c.png");

    ReplayRequest request;
    constexpr long readyClick = 300;
    request.script = enterPlay + std::to_string(readyClick) + " click 400 300\n";
    request.frames = 330;
    request.workingDirectory = folder.path();
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const Trace& trace = run.trace;
    EXPECT_EQ(trace.value(playClicked, "hookX"), levelCoordinate(200, 512));

    const long complete = trace.firstFrameWhere("levelComplete", "1");
    ASSERT_GT(complete, 0) << "the exit was never reached";
    // The ship touches the exit a few passes after the scene is in place.
    EXPECT_GE(complete, sceneInPlace(trace));
    EXPECT_LE(complete, sceneInPlace(trace) + 5);
    EXPECT_EQ(trace.integer(complete, "exitReached"), 1);
    EXPECT_EQ(trace.integer(complete, "slideState"), 2);
    EXPECT_EQ(trace.integer(complete, "level"), 1);

    // The scene slides out (0.02 a pass), then cave 2 is loaded with the ship at its start.
    const long loaded = trace.firstFrameWhere("levelAdvancePending", "1");
    ASSERT_GT(loaded, complete);
    EXPECT_NEAR(loaded - complete, 101, 1);
    EXPECT_EQ(trace.value(loaded, "shipX"), caveTwo.startX);
    EXPECT_EQ(trace.value(loaded, "shipY"), caveTwo.startY);
    EXPECT_EQ(trace.value(loaded, "hookX"), caveTwo.startX);
    EXPECT_EQ(trace.value(loaded, "hookY"), caveTwo.startY);
    EXPECT_EQ(trace.integer(loaded, "slideState"), 1);
    EXPECT_EQ(trace.integer(loaded, "level"), 1);
    EXPECT_EQ(trace.integer(loaded, "blockCount"), caveTwo.blocks);
    EXPECT_EQ(trace.integer(loaded, "pickupCount"), caveTwo.pickups);

    // Slid in, the level counts up and the start-next sign waits for a click.
    const long levelTwo = trace.firstFrameWhere("level", "2");
    ASSERT_GT(levelTwo, loaded);
    EXPECT_NEAR(levelTwo - loaded, 40, 1);
    EXPECT_EQ(trace.integer(levelTwo, "levelComplete"), 0);
    // From the next pass on the ship waits at the start, barely moving, until the click.
    for (long frame = levelTwo + 1; frame < readyClick; ++frame) {
        EXPECT_EQ(trace.integer(frame, "levelAdvancePending"), 1) << "frame " << frame;
        EXPECT_EQ(trace.value(frame, "shipX"), caveTwo.startX) << "frame " << frame;
        EXPECT_EQ(trace.value(frame, "shipVelX"), 0.0001f) << "frame " << frame;
        EXPECT_EQ(trace.value(frame, "shipVelY"), 0.0f) << "frame " << frame;
    }
    // The click starts the level without firing; the ship sets off.
    EXPECT_EQ(trace.integer(readyClick, "levelAdvancePending"), 0);
    EXPECT_EQ(trace.integer(readyClick, "hookActive"), 0);
    EXPECT_GT(trace.value(trace.lastFrame(), "shipX"), caveTwo.startX);
    EXPECT_EQ(trace.integer(trace.lastFrame(), "level"), 2);
    EXPECT_EQ(trace.integer(trace.lastFrame(), "runStartLevel"), 1);
    EXPECT_EQ(trace.integer(trace.lastFrame(), "lives"), 9);
}

struct GameOverCase {
    const char* name;
    const char* point; // the dialog button
    long level; // what the chosen button plays
    long runStartLevel;
};

const GameOverCase gameOverCases[] = {
    {"continue", "250 359", 8, 8},
    {"new_game", "410 359", 1, 1},
};

class GameOver : public ::testing::TestWithParam<GameOverCase> {};

// Level 8 plays cave 1 again; with a single life left, the drift into the rock at the end
// of its runway ends the game.
TEST_P(GameOver, LosingTheLastLifeOffersNewGameOrContinue)
{
    const GameOverCase& c = GetParam();
    const std::string progress = "1\r\r\n8\r\r\n2\r\r\n0\r\r\n0\r\n";
    // A first run, left alone, finds when the title is back; the second chooses there.
    long titleBack = 0;
    {
        TempFolder ahead;
        writeProgress(ahead, progress);
        ReplayRequest request;
        request.script = enterPlay;
        request.frames = firstDriftCrashBefore + 120;
        const ReplayResult run = runReplay(ahead, request);
        ASSERT_EQ(run.status, 0) << run.errors;
        titleBack = run.trace.firstFrameWhere("inMenu", "1", playClicked + 1);
        ASSERT_GT(titleBack, playClicked) << "the title never came back";
    }
    TempFolder folder;
    writeProgress(folder, progress);
    ReplayRequest request;
    const long playAgain = titleBack + 10;
    const long choose = playAgain + 10;
    request.script = enterPlay + std::to_string(playAgain - 2) + " move 300 210\n" + std::to_string(playAgain)
        + " click 300 210\n" + std::to_string(choose - 2) + " move " + c.point + "\n" + std::to_string(choose)
        + " click " + c.point + "\n";
    request.frames = choose + 8;
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;
    EXPECT_EQ(trace.integer(playClicked, "lives"), 1);
    EXPECT_EQ(trace.integer(playClicked, "level"), 8);

    const long lost = trace.firstFrameWhere("lives", "0");
    ASSERT_GT(lost, 0) << "the last life was never lost";
    EXPECT_EQ(trace.integer(lost, "leaveRequested"), 1);
    EXPECT_EQ(trace.integer(lost, "canContinue"), 0);

    // The scene slides out under the game-over sign, then the title comes back.
    const long menu = trace.firstFrameWhere("inMenu", "1", lost);
    ASSERT_GT(menu, lost);
    ASSERT_LT(menu, playAgain) << "the script expects the title back before it clicks Play";
    EXPECT_NEAR(menu - lost, 102, 2);
    EXPECT_EQ(trace.integer(menu, "lives"), 9);
    EXPECT_EQ(trace.integer(menu, "level"), 8);
    EXPECT_EQ(trace.integer(menu, "runStartLevel"), 8);
    EXPECT_EQ(trace.integer(menu, "canContinue"), 1);
    EXPECT_EQ(trace.integer(menu, "leaveRequested"), 0);
    EXPECT_EQ(trace.integer(menu, "escapeRequested"), 0);

    // Play now opens the New game / Continue sign over the title.
    EXPECT_EQ(trace.integer(playAgain, "newContinueOpen"), 1);
    EXPECT_EQ(trace.integer(playAgain, "inMenu"), 1);
    EXPECT_EQ(trace.integer(choose - 1, "hoveredDialogButton"), c.level == 1 ? 1 : 2);
    EXPECT_EQ(trace.integer(choose, "newContinueOpen"), 0);
    EXPECT_EQ(trace.integer(choose, "inMenu"), 0);
    EXPECT_EQ(trace.integer(choose, "level"), c.level);
    EXPECT_EQ(trace.integer(choose, "runStartLevel"), c.runStartLevel);
    EXPECT_EQ(trace.integer(choose, "lives"), 9);
    EXPECT_EQ(trace.integer(choose, "livesAtLevelStart"), 9);
    EXPECT_EQ(trace.integer(choose, "canContinue"), 1);
}

INSTANTIATE_TEST_SUITE_P(Choice, GameOver, ::testing::ValuesIn(gameOverCases),
    [](const ::testing::TestParamInfo<GameOverCase>& info) { return std::string(info.param.name); });

} // namespace
