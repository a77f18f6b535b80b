// What the real game plays, from the replay tool's sound log: each event of the title and
// of play heard once, in the pass the trace shows it happening, placed where it happens;
// nothing while the Sound item is off; the same log with an audio device or without.
#include "game_run.h"

#include "level/map_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// Play is clicked once the title is in place, the pointer moved there first.
const std::string enterPlay = "44 move 300 210\n45 click 300 210\n";

// A saved game at level 1 with nine lives and the Sound item on.
const std::string soundOn = "9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n";

struct Played {
    long pass;
    std::string name;
    double pan;
};

std::vector<Played> readSoundLog(const std::string& text)
{
    std::vector<Played> log;
    std::istringstream in(text);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "pass,name,pan");
    while (std::getline(in, line)) {
        std::istringstream row(line);
        Played played;
        std::string pass, pan;
        EXPECT_TRUE(std::getline(row, pass, ',') && std::getline(row, played.name, ',') && std::getline(row, pan))
            << line;
        played.pass = std::stol(pass);
        played.pan = std::stod(pan);
        log.push_back(played);
    }
    return log;
}

struct SoundRun {
    ReplayResult run;
    std::vector<Played> log;
    std::string logText;
};

SoundRun runWithSounds(const TempFolder& folder, ReplayRequest request, bool withSound = true)
{
    if (withSound) {
        writeProgress(folder, soundOn);
    }
    request.extraArguments.insert(request.extraArguments.end(), {"--sounds", folder.file("sounds.csv")});
    SoundRun result;
    result.run = runReplay(folder, request);
    result.logText = readFile(folder.file("sounds.csv"));
    result.log = readSoundLog(result.logText);
    return result;
}

// The passes a sound was played in.
std::vector<long> passesOf(const std::vector<Played>& log, const std::string& name)
{
    std::vector<long> passes;
    for (const Played& played : log) {
        if (played.name == name)
            passes.push_back(played.pass);
    }
    return passes;
}

const Played* find(const std::vector<Played>& log, const std::string& name)
{
    for (const Played& played : log) {
        if (played.name == name)
            return &played;
    }
    return nullptr;
}

// The first pass from `from` on whose value in column has changed from the pass before.
long firstChange(const Trace& trace, const std::string& column, long from = 2)
{
    for (long frame = from; frame <= trace.lastFrame(); ++frame) {
        if (trace.text(frame, column) != trace.text(frame - 1, column))
            return frame;
    }
    return 0;
}

// The ship's place across the window with the scene in place, and the signs'.
constexpr double shipPan = -0.25;
constexpr double signPan = -0.1875;
constexpr double panTolerance = 0.0015;

// The title: the items hovered and clicked, the quit sign raised by the Quit item and by
// Escape, and the Sound item turned off (not heard) and on again (heard).
TEST(Sounds, TheTitleItemsAndTheQuitSign)
{
    TempFolder folder;
    ReplayRequest request;
    request.script = "20 move 300 210\n"
                     "25 move 300 323\n26 click 300 323\n" // Quit
                     "30 click 700 500\n" // the quit sign dismissed
                     "35 escape\n36 click 700 500\n"
                     "40 move 300 268\n41 click 300 268\n" // Sound off
                     "45 move 310 268\n46 click 310 268\n"; // Sound on again
    request.frames = 50;
    const SoundRun run = runWithSounds(folder, request);
    ASSERT_EQ(run.run.status, 0) << run.run.errors;
    EXPECT_EQ(run.run.trace.integer(41, "musicOn"), 0);
    EXPECT_EQ(run.run.trace.integer(46, "musicOn"), 1);

    const std::vector<std::pair<long, std::string>> expected = {
        {20, "hover"}, {25, "hover"}, {26, "click"}, {26, "quitsign"}, {35, "quitsign"}, {40, "hover"}, {46, "click"}};
    std::vector<std::pair<long, std::string>> heard;
    for (const Played& played : run.log)
        heard.emplace_back(played.pass, played.name);
    EXPECT_EQ(heard, expected) << run.logText;
    for (const Played& played : run.log)
        EXPECT_NEAR(played.pan, played.name == "quitsign" ? signPan : shipPan, panTolerance) << played.name;
}

// A cave whose start chamber holds, in the ship's drift, a life to pick up and then the
// exit, both ahead of the ship to its right: the pickup, the exit, the level's fanfare and the next level's start, each
// in the pass the trace shows it, and the hook fired and anchored in the next cave.
TEST(Sounds, APickupTheExitAndTheNextLevel)
{
    TempFolder folder;
    linkResources(folder);
    FixtureCave cave;
    cave.size = 512;
    cave.startColumn = 200;
    cave.startRow = 256;
    cave.exitColumn = 224;
    cave.exitRow = 256;
    // Beyond the ship's reach while the scene slides in.
    cave.markers = {{214, 256, markerPickup}};
    ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave1c.png"), cave));

    ReplayRequest request;
    constexpr long readyClick = 300;
    request.script = enterPlay + std::to_string(readyClick) + " click 400 300\n";
    request.frames = 320;
    request.workingDirectory = folder.path();
    const SoundRun run = runWithSounds(folder, request);
    ASSERT_EQ(run.run.status, 0) << run.run.errors;
    EXPECT_EQ(run.run.errors, "");
    const Trace& trace = run.run.trace;

    const long pickedUp = firstChange(trace, "pickupsLeft", 46);
    const long exitReached = trace.firstFrameWhere("exitReached", "1");
    const long complete = trace.firstFrameWhere("levelComplete", "1");
    ASSERT_GT(pickedUp, 0) << "the life was never picked up";
    ASSERT_GT(exitReached, pickedUp);
    EXPECT_EQ(passesOf(run.log, "pickup"), std::vector<long>{pickedUp}) << run.logText;
    EXPECT_EQ(passesOf(run.log, "exit"), std::vector<long>{exitReached}) << run.logText;
    EXPECT_EQ(passesOf(run.log, "complete"), std::vector<long>{complete}) << run.logText;
    EXPECT_EQ(passesOf(run.log, "start"), std::vector<long>{readyClick}) << run.logText;
    EXPECT_EQ(passesOf(run.log, "launch"), std::vector<long>{}) << "the click that starts the level fires nothing";

    // The pickup and the exit lie ahead of the ship, to its right.
    ASSERT_NE(find(run.log, "pickup"), nullptr);
    EXPECT_GT(find(run.log, "pickup")->pan, shipPan);
    EXPECT_GT(find(run.log, "exit")->pan, shipPan);
    EXPECT_NEAR(find(run.log, "complete")->pan, signPan, panTolerance);
    EXPECT_NEAR(find(run.log, "start")->pan, signPan, panTolerance);
}

// In cave 1 as generated: the hook fired at the pillar below the start anchors, and the
// drift into the far wall crashes.
TEST(Sounds, TheHookAnchorsAndTheShipCrashes)
{
    TempFolder folder;
    ReplayRequest request;
    constexpr long fired = 144;
    request.script = enterPlay + std::to_string(fired) + " click 340 450\n";
    request.frames = 200;
    const SoundRun anchored = runWithSounds(folder, request);
    ASSERT_EQ(anchored.run.status, 0) << anchored.run.errors;
    const long roped = anchored.run.trace.firstFrameWhere("hookActive", "1");
    long held = roped;
    while (held < anchored.run.trace.lastFrame() && anchored.run.trace.number(held, "ropeLength") == 0)
        ++held;
    EXPECT_EQ(passesOf(anchored.log, "launch"), std::vector<long>{fired}) << anchored.logText;
    EXPECT_EQ(passesOf(anchored.log, "anchor"), std::vector<long>{held}) << anchored.logText;
    EXPECT_NEAR(find(anchored.log, "launch")->pan, shipPan, panTolerance);
    // Where the hook holds, within its reach of the ship: 0.06 level units, 0.36 across.
    EXPECT_NEAR(find(anchored.log, "anchor")->pan, shipPan, 0.36);
    EXPECT_NE(find(anchored.log, "anchor")->pan, shipPan);

    TempFolder drift;
    request.script = enterPlay;
    request.frames = firstDriftCrashBefore;
    const SoundRun crashed = runWithSounds(drift, request);
    ASSERT_EQ(crashed.run.status, 0) << crashed.run.errors;
    const long crash = crashed.run.trace.firstFrameWhere("lives", "8");
    ASSERT_GT(crash, 0) << "no crash";
    EXPECT_EQ(passesOf(crashed.log, "crash"), std::vector<long>{crash}) << crashed.logText;
    EXPECT_EQ(crashed.log.size(), 3u) << "hover, click and the crash only\n" << crashed.logText;
}

// A block patrolling towards the ship's drift: the hit is a block's, not a wall's.
TEST(Sounds, ABlockHit)
{
    TempFolder folder;
    linkResources(folder);
    FixtureCave cave;
    cave.size = 512;
    cave.startColumn = 200;
    cave.startRow = 256;
    cave.exitColumn = 40;
    cave.exitRow = 40;
    cave.markers = {{236, 256, markerHorizontalLeft}};
    ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave1c.png"), cave));

    ReplayRequest request;
    request.script = enterPlay;
    request.frames = 260;
    request.workingDirectory = folder.path();
    const SoundRun run = runWithSounds(folder, request);
    ASSERT_EQ(run.run.status, 0) << run.run.errors;
    const long hit = run.run.trace.firstFrameWhere("lives", "8");
    ASSERT_GT(hit, 0) << "the block never hit the ship";
    EXPECT_EQ(passesOf(run.log, "block"), std::vector<long>{hit}) << run.logText;
    EXPECT_EQ(passesOf(run.log, "crash"), std::vector<long>{});
}

// The last life lost: the crash, then the game-over sign's sound as the scene slides out;
// and Escape then Yes in play: the quit sign, the button, the game-over sign.
TEST(Sounds, GameOverAndLeavingPlay)
{
    TempFolder folder;
    ReplayRequest request;
    request.script = enterPlay;
    request.frames = firstDriftCrashBefore;
    request.extraArguments = {"--sounds", folder.file("sounds.csv")};
    writeProgress(folder, "1\r\r\n8\r\r\n2\r\r\n1\r\r\n0\r\n");
    const ReplayResult lost = runReplay(folder, request);
    ASSERT_EQ(lost.status, 0) << lost.errors;
    const std::vector<Played> lostLog = readSoundLog(readFile(folder.file("sounds.csv")));
    const long crash = lost.trace.firstFrameWhere("lives", "0");
    ASSERT_GT(crash, 0);
    EXPECT_EQ(passesOf(lostLog, "crash"), std::vector<long>{crash});
    EXPECT_EQ(passesOf(lostLog, "gameover"), std::vector<long>{crash + 1});

    TempFolder quitting;
    request.script = enterPlay + "150 escape\n160 click 255 352\n";
    request.extraArguments.clear();
    const SoundRun quit = runWithSounds(quitting, request);
    ASSERT_EQ(quit.run.status, 0) << quit.run.errors;
    EXPECT_EQ(quit.run.trace.integer(160, "leaveRequested"), 1);
    EXPECT_EQ(passesOf(quit.log, "quitsign"), std::vector<long>{150}) << quit.logText;
    EXPECT_EQ(passesOf(quit.log, "click"), (std::vector<long>{45, 160})) << quit.logText;
    EXPECT_EQ(passesOf(quit.log, "gameover"), std::vector<long>{160}) << quit.logText;
}

// With the Sound item off, the same play is silent; with it on, the log does not depend on
// whether the machine has an audio device (the audio library's null output stands in for
// one).
TEST(Sounds, SilentWithTheSoundOffAndTheSameWithOrWithoutADevice)
{
    ReplayRequest request;
    request.script = enterPlay + "144 click 340 450\n";
    request.frames = 200;

    TempFolder off;
    const SoundRun silent = runWithSounds(off, request, false);
    ASSERT_EQ(silent.run.status, 0) << silent.run.errors;
    EXPECT_EQ(silent.run.trace.integer(144, "hookActive"), 1) << "the hook was fired all the same";
    EXPECT_EQ(silent.logText, "pass,name,pan\n");

    TempFolder plain, device;
    const SoundRun without = runWithSounds(plain, request);
    request.environment = {{"ALSOFT_DRIVERS", "null"}};
    const SoundRun with = runWithSounds(device, request);
    ASSERT_EQ(with.run.status, 0) << with.run.errors;
    EXPECT_EQ(with.run.errors, "");
    EXPECT_GE(without.log.size(), 4u);
    EXPECT_EQ(with.logText, without.logText);
}

} // namespace
