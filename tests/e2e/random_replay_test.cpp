// Long random sessions: the real game fed random moves, clicks and Escapes for every pass,
// through the title, its signs and play. It must never crash nor reach a state the game
// cannot be in. In the sanitizer build these runs are long and the sanitizers watch every
// pass; in the normal build they are short enough for every test run.
#include "game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

#ifdef QUILLMOOR_E2E_SANITIZED
constexpr long realCavePasses = 30000;
constexpr long quickCavePasses = 12000;
constexpr long soundPasses = 20000;
// Under the sanitizers a pass takes some 35 ms, more on a busy machine.
constexpr std::chrono::minutes longestSession{80};
#else
constexpr std::chrono::minutes longestSession{10};
constexpr long realCavePasses = 1200;
constexpr long quickCavePasses = 800;
constexpr long soundPasses = 1500;
#endif

const char* const numberColumns[] = {"menuSlide", "slideOffset", "sceneOffsetX", "shipX", "shipY", "shipVelX",
    "shipVelY", "hookX", "hookY", "hookVelX", "hookVelY", "ropeLength"};

// What holds in every pass whatever the input; the first pass that breaks a rule fails.
void expectEveryPassSound(const Trace& trace)
{
    for (long frame = 1; frame <= trace.lastFrame(); ++frame) {
        SCOPED_TRACE("pass " + std::to_string(frame));
        for (const char* column : numberColumns)
            ASSERT_TRUE(std::isfinite(trace.number(frame, column))) << column;
        const long lives = trace.integer(frame, "lives");
        ASSERT_GE(lives, 0);
        if (lives == 0) {
            ASSERT_EQ(trace.integer(frame, "leaveRequested"), 1) << "no lives left, yet the game goes on";
        }
        ASSERT_GE(trace.integer(frame, "invulnerableFrames"), 0);
        ASSERT_LE(trace.integer(frame, "invulnerableFrames"), 500);
        ASSERT_GE(trace.integer(frame, "effectCount"), 0);
        ASSERT_LE(trace.integer(frame, "effectCount"), 100);
        ASSERT_GE(trace.number(frame, "slideOffset"), -2.0);
        ASSERT_LE(trace.number(frame, "slideOffset"), 0.0);
        ASSERT_GE(trace.number(frame, "menuSlide"), -0.06);
        ASSERT_LE(trace.number(frame, "menuSlide"), 2.06);
        ASSERT_GE(trace.integer(frame, "level"), 1);
        ASSERT_GE(trace.integer(frame, "runStartLevel"), 1);
        ASSERT_LE(trace.integer(frame, "runStartLevel"), trace.integer(frame, "level"));
        ASSERT_GE(trace.integer(frame, "pickupsLeft"), 0);
        ASSERT_LE(trace.integer(frame, "pickupsLeft"), trace.integer(frame, "pickupCount"));
    }
}

// How many passes show the state.
long passesWhere(const Trace& trace, const std::string& column, const std::string& wanted,
    const std::string& alsoColumn = "", const std::string& alsoWanted = "")
{
    long count = 0;
    for (long frame = 1; frame <= trace.lastFrame(); ++frame) {
        if (trace.text(frame, column) == wanted && (alsoColumn.empty() || trace.text(frame, alsoColumn) == alsoWanted))
            ++count;
    }
    return count;
}

ReplayResult randomRun(const TempFolder& folder, unsigned seed, long passes, const std::string& workingDirectory)
{
    ReplayRequest request;
    request.frames = passes;
    request.extraArguments = {"--random", std::to_string(seed)};
    request.workingDirectory = workingDirectory;
    request.timeout = longestSession;
    return runReplay(folder, request);
}

// In the generated caves: hooks, crashes, the quit sign in play, a lost game and the New
// game / Continue sign after it. The session starts from a saved game with one life left,
// so that the first crash loses the game; the seed's player crashes before it presses
// Escape, which would make the loss count as quitting.
TEST(RandomSession, ThroughTheMenusAndTheRealCaves)
{
    TempFolder folder;
    writeProgress(folder, "1\r\r\n1\r\r\n1\r\r\n0\r\r\n0\r\n");
    const ReplayResult run = randomRun(folder, 1, realCavePasses, buildDir);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(run.trace.lastFrame(), realCavePasses);
    expectEveryPassSound(run.trace);

    EXPECT_GT(passesWhere(run.trace, "inMenu", "0", "slideState", "0"), realCavePasses / 4);
    EXPECT_GT(passesWhere(run.trace, "hookActive", "1"), 0);
    EXPECT_GT(run.trace.firstFrameWhere("touchingWall", "1"), 0);
    EXPECT_GT(passesWhere(run.trace, "quitDialogOpen", "1", "inMenu", "0"), 0);
    EXPECT_GT(run.trace.firstFrameWhere("canContinue", "1"), 0) << "the game was never lost";
    const long dialog = run.trace.firstFrameWhere("newContinueOpen", "1");
    ASSERT_GT(dialog, 0) << "the New game / Continue sign never showed";
    EXPECT_GT(run.trace.firstFrameWhere("inMenu", "0", dialog), 0) << "play never started again";
}

// Every cave's map swapped for one whose exit lies beside the start: level after level
// loads, the seven caves come round again and the level number runs on past 7.
TEST(RandomSession, ThroughLevelAfterLevel)
{
    TempFolder folder;
    linkResources(folder);
    FixtureCave quick;
    quick.size = 512;
    quick.startColumn = 200;
    quick.startRow = 256;
    quick.exitColumn = 212;
    quick.exitRow = 256;
    // A wall above, in reach of the hook, and below out of it.
    quick.walls = {{100, 200, 400, 230}, {100, 320, 400, 360}};
    for (int cave = 1; cave <= 7; ++cave)
        ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave" + std::to_string(cave) + "c.png"), quick));

    const ReplayResult run = randomRun(folder, 7, quickCavePasses, folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(run.trace.lastFrame(), quickCavePasses);
    expectEveryPassSound(run.trace);

    long highestLevel = 0;
    for (long frame = 1; frame <= run.trace.lastFrame(); ++frame)
        highestLevel = std::max(highestLevel, run.trace.integer(frame, "level"));
#ifdef QUILLMOOR_E2E_SANITIZED
    EXPECT_GT(highestLevel, 8) << "the caves never came round again";
#else
    EXPECT_GT(highestLevel, 2);
#endif
}

// With the Sound item on and an audio device to play on (the audio library's null output,
// which mixes in real time like a sound card), in the generated caves: the sounds of the
// random player's passes are played on the voices (a sound every ten passes or so, mostly
// the hook), the log names only the game's sounds, placed on the screen, and the run ends
// cleanly; the sanitizers would report any leak or misuse on standard error.
TEST(RandomSession, PlaysItsSoundsOnADevice)
{
    TempFolder folder;
    writeProgress(folder, "9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n");

    ReplayRequest request;
    request.frames = soundPasses;
    request.extraArguments = {"--random", "11", "--sounds", folder.file("sounds.csv")};
    request.environment = {{"ALSOFT_DRIVERS", "null"}};
    request.timeout = longestSession;
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(run.trace.lastFrame(), soundPasses);
    expectEveryPassSound(run.trace);

    std::istringstream log(readFile(folder.file("sounds.csv")));
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    ASSERT_EQ(line, "pass,name,pan");
    const std::set<std::string> names = {"launch", "anchor", "release", "crash", "block", "pickup", "exit", "complete",
        "start", "gameover", "hover", "click", "quitsign"};
    std::map<std::string, long> heard;
    long rows = 0, lastPass = 0;
    while (std::getline(log, line)) {
        SCOPED_TRACE(line);
        std::istringstream row(line);
        std::string pass, name, pan;
        ASSERT_TRUE(std::getline(row, pass, ',') && std::getline(row, name, ',') && std::getline(row, pan));
        ASSERT_EQ(names.count(name), 1u);
        ASSERT_GE(std::stol(pass), lastPass) << "passes out of order";
        lastPass = std::stol(pass);
        ASSERT_LE(std::fabs(std::stod(pan)), 1.0);
        ++heard[name];
        ++rows;
    }
    EXPECT_LE(lastPass, soundPasses);
    // The random player may switch the Sound item off on the title: only the passes with it
    // on are to be heard.
    long heardPasses = 0;
    for (long pass = 1; pass <= soundPasses; ++pass)
        heardPasses += run.trace.integer(pass, "musicOn") == 1 ? 1 : 0;
    EXPECT_GT(rows, heardPasses / 15) << "few sounds for " << heardPasses << " passes with the sound on";
    for (const char* name : {"launch", "anchor", "release", "crash", "quitsign"})
        EXPECT_GT(heard[name], 0) << name << " never played";
}

} // namespace
