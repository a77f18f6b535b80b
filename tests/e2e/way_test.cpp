// The way in the real game, through the replay tool: the ghost's columns of the trace, the
// option that shows it or not, the caves found, and a cave whose run is missing.
#include "game_run.h"

#include "save/run_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string intoPlay = "43 move 300 210\n44 click 300 210\n";

std::string progressAtLevel(int level)
{
    return "9\r\r\n" + std::to_string(level) + "\r\r\n" + std::to_string(level) + "\r\r\n0\r\r\n0\r\n";
}

std::string foundFileIn(const TempFolder& folder)
{
    return folder.file("data/Quillmoor/found");
}

// The rows that have a ghost.
long ghostRows(const Trace& trace)
{
    long rows = 0;
    for (long pass = 1; pass <= trace.lastFrame(); ++pass)
        rows += !trace.text(pass, "ghostX").empty();
    return rows;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The same random session with the way always shown and never: every column of every row
// but the ghost's is the same, so nothing of a pass is the way's.
class WayUnseenByThePasses : public ::testing::TestWithParam<int> {};

TEST_P(WayUnseenByThePasses, TheSameSessionWithTheWayAlwaysAndNeverPlaysTheSamePasses)
{
    const int cave = GetParam();
    ReplayResult runs[2];
    const char* const ways[] = {"way=2\n", "way=0\n"};
    for (int i = 0; i < 2; ++i) {
        TempFolder folder;
        writeProgress(folder, progressAtLevel(cave));
        writeSettings(folder, ways[i]);
        ReplayRequest request;
        request.script = intoPlay;
        request.frames = 1500;
        request.extraArguments = {"--random", std::to_string(300 + cave), "--trace-guide", "--refresh", "5"};
        runs[i] = runReplay(folder, request);
        ASSERT_EQ(runs[i].status, 0) << runs[i].errors;
    }
    const Trace& always = runs[0].trace;
    const Trace& never = runs[1].trace;
    ASSERT_EQ(always.lastFrame(), never.lastFrame());
    EXPECT_GT(ghostRows(always), 100) << "the way shown always plays its ghost";
    EXPECT_EQ(ghostRows(never), 0) << "and never, never";
    const std::vector<std::string> columns = {"inMenu", "level", "lives", "shipX", "shipY", "shipVelX", "shipVelY",
        "hookX", "hookY", "hookActive", "ropeLength", "invulnerableFrames", "exitReached", "contact", "guideContact",
        "compassAngle", "cavePass", "holdContact", "strikePass", "slideOffset", "effectCount"};
    for (long pass = 1; pass <= always.lastFrame(); ++pass) {
        for (const std::string& column : columns)
            ASSERT_EQ(always.text(pass, column), never.text(pass, column)) << column << " in pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Caves, WayUnseenByThePasses, ::testing::Values(2, 5));

// Until found, the default: a cave in the found file shows no way; a damaged file is named
// once and read as nothing found; the replay tool never writes the file.
TEST(WayUntilFound, FollowsTheCavesFoundAndNeverWritesThem)
{
    struct Case {
        const char* name;
        const char* found; // the file's text; null for none
        bool shown;
        const char* said; // on standard error, once; empty for nothing
    };
    const Case cases[] = {
        {"nothing found yet", nullptr, true, ""},
        {"another cave found", "quillmoor-found 1\ncaves 1 2 4\n", true, ""},
        {"this cave found", "quillmoor-found 1\ncaves 3\n", false, ""},
        {"a damaged record", "quillmoor-found 1\ncaves 3 3\n", true, "read as no cave found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeProgress(folder, progressAtLevel(3));
        if (c.found)
            writeFile(foundFileIn(folder), c.found);
        ReplayRequest request;
        request.script = intoPlay;
        request.frames = 400;
        request.extraArguments = {"--trace-guide", "--refresh", "5"};
        const ReplayResult run = runReplay(folder, request);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(ghostRows(run.trace) > 0, c.shown);
        if (*c.said) {
            EXPECT_EQ(countOf(run.errors, c.said), 1u) << run.errors;
            EXPECT_NE(run.errors.find(foundFileIn(folder)), std::string::npos) << run.errors;
        } else {
            EXPECT_EQ(run.errors, "");
        }
        EXPECT_EQ(c.found ? readFile(foundFileIn(folder)) : "", c.found ? c.found : "");
    }
}

// The whole of cave 1 by its run: the cave is found at its exit, which the replay tool
// keeps to itself; the game's progress file is not written either.
TEST(WayUntilFound, ACaveRunToItsExitIsFoundButTheToolWritesNoRecord)
{
    TempFolder folder;
    ReplayRequest request;
    request.runs = {buildDir + "/Resources/cave1.run"};
    request.extraArguments = {"--trace-guide", "--refresh", "1"};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(foundFileIn(folder)));
    const Trace& trace = run.trace;
    const long exit = trace.firstFrameWhere("exitReached", "1");
    ASSERT_GT(exit, 0);
    EXPECT_FALSE(trace.text(exit, "ghostX").empty()) << "the ghost plays the exit's pass";
    for (long pass = exit + 1; pass <= trace.lastFrame(); ++pass)
        ASSERT_EQ(trace.text(pass, "ghostX"), "") << "found, the cave shows no way: pass " << pass;
}

// A cave whose run is missing or damaged shows no way, says so once, and plays on.
TEST(WayWithoutItsRun, IsNotShownAndIsNamedOnce)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        TempFolder folder;
        linkResources(folder);
        const std::string path = replaceResource(folder, "cave1.run");
        if (damaged)
            writeFile(path, "quillmoor-run 1\nversion 1.0.0\ncave 9\n");
        ReplayRequest request;
        // Into the cave, back to the title and in again: entered twice, named once.
        request.script
            = intoPlay + "200 escape\n204 move 250 350\n206 click 250 350\n400 move 300 210\n401 click 300 210\n";
        request.frames = 560;
        request.workingDirectory = folder.path();
        request.extraArguments = {"--trace-guide", "--refresh", "5"};
        const ReplayResult run = runReplay(folder, request);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(ghostRows(run.trace), 0);
        const std::vector<std::string> said = linesOf(run.errors);
        ASSERT_EQ(said.size(), 1u) << run.errors;
        EXPECT_EQ(said[0].rfind("quillmoor: no way shown: ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find("cave1.run"), std::string::npos) << said[0];
        EXPECT_GT(run.trace.integer(run.trace.lastFrame(), "cavePass"), 0) << "play went on";
    }
}

// In the picture: the way (trail and ghost) shows in a cave not found by default, and with
// the way always; never, or in a cave found, the play square is as without it.
TEST(WayShown, InThePictureFollowsTheOptionAndTheCavesFound)
{
    RunRecord run;
    std::string error;
    ASSERT_TRUE(readRunFile(buildDir + "/Resources/cave1.run", run, error)) << error;
    // The ghost parts from the ship at the run's first click in the cave, from pass 0 at 125.
    long firstClick = -1;
    for (const RunInput& input : run.inputs) {
        if (input.kind == RunInput::Kind::click && input.pass >= 0) {
            firstClick = input.pass;
            break;
        }
    }
    ASSERT_GE(firstClick, 0);
    const long shotPass = 125 + firstClick + 60;
    struct Case {
        const char* name;
        const char* settings;
        const char* found;
    };
    const Case cases[] = {
        {"until found, not found", "", nullptr},
        {"never", "way=0\n", nullptr},
        {"until found, found", "", "quillmoor-found 1\ncaves 1\n"},
        {"always, found", "way=2\n", "quillmoor-found 1\ncaves 1\n"},
    };
    Picture shots[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        TempFolder folder;
        writeSettings(folder, cases[i].settings);
        if (cases[i].found) {
            fs::create_directories(folder.file("data/Quillmoor"));
            writeFile(foundFileIn(folder), cases[i].found);
        }
        ReplayRequest request;
        request.script = intoPlay;
        request.frames = shotPass;
        request.shots = {{shotPass, folder.file("shot.png")}};
        const ReplayResult played = runReplay(folder, request);
        ASSERT_EQ(played.status, 0) << played.errors;
        ASSERT_TRUE(readPicture(folder.file("shot.png"), shots[i]));
    }
    // The play square, 600 by 600 pixels at the left.
    EXPECT_GT(differingPixels(shots[0], shots[1], 0, 0, 600, 600), 400) << "the way shown until found";
    EXPECT_EQ(differingPixels(shots[2], shots[1], 0, 0, 600, 600), 0) << "none in a cave found";
    EXPECT_EQ(differingPixels(shots[3], shots[0], 0, 0, 600, 600), 0) << "always: shown in a cave found too";
    EXPECT_EQ(differingPixels(shots[0], shots[1], 600, 0, 800, 600), 0) << "the border is not the way's";
}

} // namespace
