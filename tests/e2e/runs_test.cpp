// Runs through the real game: the cave's passes as the trace counts them, runs recorded from
// a session and played again with --run (and held to every pass), damaged runs refused at
// the pass they first differ, and the runs the generator keeps beside the caves played to
// their exits, one by one and as the whole game from the title.
#include "game_run.h"

#include "platform/sha256.h"
#include "save/run_file.h"
#include "support/process.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// ---- The cave's passes in the trace ------------------------------------------------------

// Play at 45; the pause from 170 to the click that goes on; the quit sign from 260 to 275;
// Escape and Yes at 386.
const std::string journey = "44 move 300 210\n45 click 300 210\n"
                            "170 blur\n180 focus\n185 click 100 100\n"
                            "260 escape\n275 click 100 100\n"
                            "380 escape\n384 move 250 350\n386 click 250 350\n";

TEST(CavePassColumn, CountsThePassesRunFromTheCavesFirstPlayedPassToThePlayersLeaving)
{
    TempFolder folder;
    ReplayRequest request;
    request.script = journey;
    request.frames = 520;
    request.extraArguments = {"--trace-guide"};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;

    // Pass 0: the pass in which the scene comes to rest, the first that plays the cave.
    const long passZero = trace.firstFrameWhere("cavePass", "0");
    ASSERT_GT(passZero, 45);
    EXPECT_EQ(trace.integer(passZero, "slideState"), 0);
    EXPECT_EQ(trace.number(passZero, "slideOffset"), 0.0);
    EXPECT_NE(trace.integer(passZero - 1, "slideState"), 0);
    for (long pass = 1; pass < passZero; ++pass)
        ASSERT_EQ(trace.integer(pass, "cavePass"), -1) << "pass " << pass;

    // Then one a pass: the pause's held passes alone stand still; the quit sign's count.
    const long yes = trace.firstFrameWhere("leaveRequested", "1");
    ASSERT_GT(yes, 380);
    long held = 0;
    for (long pass = passZero + 1; pass <= yes; ++pass) {
        const long step = trace.integer(pass, "cavePass") - trace.integer(pass - 1, "cavePass");
        const bool paused = pass >= 170 && pass <= 185;
        if (paused)
            held += step == 0 ? 1 : 0;
        if (!paused)
            ASSERT_EQ(step, 1) << "pass " << pass;
        else
            ASSERT_TRUE(step == 0 || step == 1) << "pass " << pass;
    }
    EXPECT_GE(held, 10) << "the pause held too few passes to show";
    EXPECT_EQ(trace.integer(yes, "cavePass"), yes - passZero - held);

    // Left: it stays through the leaving slide, and the title forgets it.
    const long title = trace.firstFrameWhere("inMenu", "1", yes);
    ASSERT_GT(title, yes);
    for (long pass = yes; pass < title; ++pass)
        ASSERT_EQ(trace.integer(pass, "cavePass"), trace.integer(yes, "cavePass")) << "pass " << pass;
    for (long pass = title; pass <= trace.lastFrame(); ++pass)
        ASSERT_EQ(trace.integer(pass, "cavePass"), -1) << "pass " << pass;
}

// ---- Runs recorded and played again --------------------------------------------------------

// A cave whose exit lies in the ship's drift a little ahead of its start, open all round.
FixtureCave exitAhead(int startColumn)
{
    FixtureCave cave;
    cave.size = 512;
    cave.startColumn = startColumn;
    cave.startRow = 256;
    cave.exitColumn = startColumn + 14;
    cave.exitRow = 256;
    return cave;
}

// Resources whose caves 1 and 2 are fixtures, and a session that plays both: cave 1 from
// the title; at cave 2's Ready sign a click, then a hook fired and let go on its way.
class RecordedRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        linkResources(folder);
        ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave1c.png"), exitAhead(200)));
        ASSERT_TRUE(writeFixtureCave(replaceResource(folder, "cave2c.png"), exitAhead(180)));
        ReplayRequest request;
        request.script = "44 move 300 210\n45 click 300 210\n300 click 400 300\n302 click 650 150\n304 click 120 500\n";
        request.frames = 340;
        request.workingDirectory = folder.path();
        request.extraArguments
            = {"--record-run", folder.file("cave1.run"), "--record-run", folder.file("cave2-sign.run")};
        const ReplayResult recorded = runReplay(folder, request);
        ASSERT_EQ(recorded.status, 0) << recorded.errors;
        std::string error;
        ASSERT_TRUE(readRunFile(folder.file("cave1.run"), caveOne, error)) << error;
        ASSERT_TRUE(readRunFile(folder.file("cave2-sign.run"), caveTwo, error)) << error;
    }

    ReplayResult play(const std::vector<std::string>& runs)
    {
        ReplayRequest request;
        request.runs = runs;
        request.workingDirectory = folder.path();
        return runReplay(folder, request);
    }

    // A copy of run, changed, written beside the others.
    std::string changed(const RunRecord& run, const std::function<void(RunRecord&)>& change)
    {
        RunRecord copy = run;
        change(copy);
        const std::string path = folder.file("changed-" + std::to_string(++changes) + ".run");
        std::string error;
        EXPECT_TRUE(writeRunFile(path, copy, error)) << error;
        return path;
    }

    TempFolder folder;
    RunRecord caveOne, caveTwo;
    int changes = 0;
};

TEST_F(RecordedRuns, KeepWhatTheSessionPlayed)
{
    std::string digest, error;
    ASSERT_TRUE(sha256OfFile(folder.file("Resources/cave1c.png"), digest, error)) << error;
    EXPECT_EQ(caveOne.cave, 1);
    EXPECT_EQ(caveOne.mapSha256, digest);
    EXPECT_EQ(caveOne.entered, RunEntry::title);
    EXPECT_EQ(caveOne.livesLost, 0);
    EXPECT_EQ(caveOne.speed, 100);
    // The hover and the click on Play, at the negative passes before the scene is in place.
    ASSERT_EQ(caveOne.inputs.size(), 2u);
    EXPECT_EQ(caveOne.inputs[0].kind, RunInput::Kind::move);
    EXPECT_EQ(caveOne.inputs[1].kind, RunInput::Kind::click);
    EXPECT_EQ(caveOne.inputs[1].pass - caveOne.inputs[0].pass, 1);
    EXPECT_LT(caveOne.inputs[1].pass, -40);
    EXPECT_EQ(caveOne.places.size(), static_cast<std::size_t>(caveOne.passes) + 1);

    EXPECT_EQ(caveTwo.cave, 2);
    EXPECT_EQ(caveTwo.entered, RunEntry::sign);
    // The sign's click is pass 0; the hook's two clicks follow it.
    ASSERT_EQ(caveTwo.inputs.size(), 3u);
    EXPECT_EQ(caveTwo.inputs[0].pass, 0);
    EXPECT_EQ(caveTwo.inputs[1].pass, 2);
    EXPECT_EQ(caveTwo.inputs[2].pass, 4);
    EXPECT_GE(caveTwo.passes, 4) << "the exit came before the hook's clicks";
    // The hook flew: it is not where the ship is in every pass.
    bool hookAway = false;
    for (const RunPlace& place : caveTwo.places)
        hookAway = hookAway || place.hookX != place.shipX || place.hookY != place.shipY;
    EXPECT_TRUE(hookAway);
}

TEST_F(RecordedRuns, PlayAgainToTheirExitsAloneAndOneAfterTheOther)
{
    const std::vector<std::vector<std::string>> sessions = {
        {folder.file("cave1.run")},
        {folder.file("cave2-sign.run")},
        {folder.file("cave1.run"), folder.file("cave2-sign.run")},
    };
    for (const std::vector<std::string>& runs : sessions) {
        SCOPED_TRACE(runs.back());
        const ReplayResult run = play(runs);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_NE(run.output.find("the ship and the hook where the run has them in every pass"), std::string::npos)
            << run.output;
    }
}

TEST_F(RecordedRuns, ARunThatDiffersFailsAtItsFirstPassThatDiffers)
{
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"the ship a step aside in pass 2",
            changed(caveTwo, [](RunRecord& r) { r.places[2].shipY = std::nextafter(r.places[2].shipY, 1.0f); }),
            "pass 2: the ship is at"},
        {"the hook elsewhere in pass 3", changed(caveTwo, [](RunRecord& r) { r.places[3].hookX += 0.001f; }),
            "pass 3: the hook is at"},
        {"a click a pass later", changed(caveTwo, [](RunRecord& r) { r.inputs[1].pass += 1; }),
            "pass 2: the hook is at"},
        {"the exit a pass later",
            changed(caveOne,
                [](RunRecord& r) {
                    r.passes += 1;
                    r.places.push_back(r.places.back());
                }),
            "the exit is reached, before the run's pass"},
        {"the exit a pass sooner",
            changed(caveOne,
                [](RunRecord& r) {
                    r.passes -= 1;
                    r.places.pop_back();
                }),
            "the exit is not reached in the run's last pass"},
        {"a life lost that was not", changed(caveOne, [](RunRecord& r) { r.livesLost = 1; }),
            "0 lives lost in the cave, where the run has 1"},
        {"Play clicked a pass later", changed(caveOne, [](RunRecord& r) { r.inputs[1].pass += 1; }),
            "where the run's pass 0 is"},
        {"another cave's map", changed(caveOne, [](RunRecord& r) { r.mapSha256 = sha256Hex("another map"); }),
            "the run was played in a map of SHA-256 " + sha256Hex("another map")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayResult run = play({c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// The player's best runs: the session of SetUp kept none (no --keep-runs); the same session
// with it keeps both caves' runs, as the game does, and each verifies with --run as the
// caves' own runs do. Played again as fast, the files stay as they were.
TEST_F(RecordedRuns, AreKeptAsTheGameKeepsThemOnlyWithKeepRuns)
{
    const std::string kept = folder.file("data/Quillmoor/runs");
    EXPECT_FALSE(std::filesystem::exists(kept)) << "a session without --keep-runs kept a run";

    ReplayRequest request;
    request.script = "44 move 300 210\n45 click 300 210\n300 click 400 300\n302 click 650 150\n304 click 120 500\n";
    request.frames = 340;
    request.workingDirectory = folder.path();
    request.extraArguments = {"--keep-runs"};
    const ReplayResult first = runReplay(folder, request);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    RunRecord one, two;
    std::string error;
    ASSERT_TRUE(readRunFile(kept + "/cave1.run", one, error)) << error;
    ASSERT_TRUE(readRunFile(kept + "/cave2.run", two, error)) << error;
    // The same runs as --record-run made, and the assists they were played with.
    EXPECT_EQ(formatRun(one), formatRun(caveOne));
    EXPECT_EQ(formatRun(two), formatRun(caveTwo));
    EXPECT_TRUE(one.guide);
    EXPECT_FALSE(one.wayShown);

    const ReplayResult verified = play({kept + "/cave1.run", kept + "/cave2.run"});
    EXPECT_EQ(verified.status, 0) << verified.errors;
    EXPECT_NE(verified.output.find("the ship and the hook where the run has them in every pass"), std::string::npos)
        << verified.output;

    const auto modified = std::filesystem::last_write_time(kept + "/cave1.run");
    const ReplayResult again = runReplay(folder, request);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(std::filesystem::last_write_time(kept + "/cave1.run"), modified) << "an equal run was written";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kept))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cave1.run", "cave2.run"}));
}

// The clock's lower line once the exit is reached, in the shots the real game draws: a first
// best in green, then the same run again, as fast and no better, in the warm tone; and the
// time counting from the cave's pass 1 to its exit's. The lower line lies at window x 682 to 744 (border image x 87 to
// 149), y 276 to 288, the time from 650 to 764 at y 238 to 256.
TEST_F(RecordedRuns, TheClockShowsTheRunAgainstTheBestOnceTheExitIsReached)
{
    const auto tones = [](const std::string& path, int left, int top, int right, int bottom) {
        sf::Image shot;
        EXPECT_TRUE(shot.loadFromFile(path)) << path;
        struct Tones {
            int green = 0, warm = 0, gold = 0;
        } counted;
        for (int y = top; y < bottom && shot.getSize().x > 0; ++y) {
            for (int x = left; x < right; ++x) {
                const sf::Color c = shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                counted.green += c.g > c.r + 40 && c.g > c.b + 40;
                counted.warm += c.r > c.g + 50 && c.r > c.b + 50;
                counted.gold += c.r > 150 && c.g > 110 && c.b < c.g - 30;
            }
        }
        return counted;
    };
    ReplayRequest request;
    request.script = "44 move 300 210\n45 click 300 210\n300 click 400 300\n302 click 650 150\n304 click 120 500\n";
    request.frames = 340;
    request.workingDirectory = folder.path();
    request.extraArguments = {"--keep-runs", "--trace-guide"};
    const ReplayResult found = runReplay(folder, request);
    ASSERT_EQ(found.status, 0) << found.errors;
    const long exitPass = found.trace.firstFrameWhere("exitReached", "1");
    const long passOne = found.trace.firstFrameWhere("cavePass", "1");
    ASSERT_GT(exitPass, passOne);
    // The first best, from a clean folder; then the same run again.
    std::filesystem::remove_all(folder.file("data/Quillmoor/runs"));
    request.frames = exitPass + 12;
    request.shots = {{passOne, folder.file("early.png")}, {exitPass + 10, folder.file("first.png")}};
    const ReplayResult first = runReplay(folder, request);
    ASSERT_EQ(first.status, 0) << first.errors;
    request.shots = {{exitPass + 10, folder.file("again.png")}};
    const ReplayResult again = runReplay(folder, request);
    ASSERT_EQ(again.status, 0) << again.errors;

    const auto newBest = tones(folder.file("first.png"), 682, 276, 744, 289);
    const auto asFast = tones(folder.file("again.png"), 682, 276, 744, 289);
    EXPECT_GT(newBest.green, 20) << "a first best is not shown as one";
    EXPECT_EQ(newBest.warm, 0);
    EXPECT_GT(asFast.warm, 20) << "a run as fast as the best is not shown as no better";
    EXPECT_EQ(asFast.green, 0);
    // The time in gold, and counting: "0:00.02" in the cave's pass 1, the exit's pass stays.
    EXPECT_GT(tones(folder.file("early.png"), 650, 238, 764, 257).gold, 40);
    sf::Image early, later;
    ASSERT_TRUE(early.loadFromFile(folder.file("early.png")));
    ASSERT_TRUE(later.loadFromFile(folder.file("first.png")));
    int differing = 0;
    for (unsigned y = 238; y < 257; ++y) {
        for (unsigned x = 650; x < 764; ++x)
            differing += early.getPixel(x, y) != later.getPixel(x, y);
    }
    EXPECT_GT(differing, 10) << "the clock stood still";
}

// What the tool cannot play is refused before the game starts (status 2), and a recording
// that finds no cave played to its exit says so (status 1).
TEST(RunOptions, TheToolRefusesWhatItCannotPlay)
{
    TempFolder folder;
    writeFile(folder.file("script.txt"), "10 move 1 1\n");
    writeFile(folder.file("damaged.run"), "quillmoor-run 1\nversion 1.0.0\npasses two\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {"no such run", {"--run", folder.file("missing.run")}, "missing.run is not a run file"},
        {"a damaged run", {"--run", folder.file("damaged.run")}, "damaged.run: line 3: \"passes\" takes"},
        {"a run and a script", {"--run", folder.file("cave1.run"), "--script", folder.file("script.txt")},
            "--run plays the run's inputs alone"},
        {"a run in a larger window", {"--run", folder.file("cave1.run"), "--size", "1024x768"},
            "runs are played in a window of 800x600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess::Options options;
        options.arguments = {buildDir + "/quillmoor-replay"};
        options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
        options.workingDirectory = folder.path();
        options.stderrPath = folder.file("refused.txt");
        EXPECT_EQ(runToEnd(options, std::chrono::seconds(30)), 2);
        EXPECT_NE(readFile(folder.file("refused.txt")).find(c.message), std::string::npos)
            << readFile(folder.file("refused.txt"));
    }

    ReplayRequest request;
    request.script = "44 move 300 210\n45 click 300 210\n";
    request.frames = 60;
    request.extraArguments = {"--record-run", folder.file("none.run")};
    const ReplayResult run = runReplay(folder, request);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("none.run: only 0 caves were played from their entry to their exit"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(fileExists(folder.file("none.run")));
}

// ---- The runs kept beside the caves ----------------------------------------------------------

const std::string resources = buildDir + "/Resources/";

// A picture a second of the virtual clock: the passes, and the contacts the graphics card
// answers in each, are the same at any refresh, and drawing fewer pictures halves the time.
const std::vector<std::string> fewPictures = {"--refresh", "1"};

std::string runName(int cave, bool sign)
{
    return "cave" + std::to_string(cave) + (sign ? "-sign" : "") + ".run";
}

// The runs the build's Resources hold, each checked to be whole; the ones missing are
// reported.
std::vector<std::string> keptRuns(const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    std::string missing;
    for (const std::string& name : names) {
        if (fileExists(resources + name))
            kept.push_back(name);
        else
            missing += " " + name;
    }
    if (!missing.empty())
        std::printf("runs missing from Resources:%s\n", missing.c_str());
    return kept;
}

std::vector<std::string> everyRunName()
{
    std::vector<std::string> names;
    for (int cave = 1; cave <= 7; ++cave) {
        names.push_back(runName(cave, false));
        names.push_back(runName(cave, true));
    }
    return names;
}

// One case a run, so that each has a test's time of its own.
class KeptRun : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptRun, PlaysToItsExitThroughTheGameWithNoLifeLost)
{
    const std::string name = GetParam();
    if (keptRuns({name}).empty())
        GTEST_SKIP() << "Resources holds no " << name;
    RunRecord run;
    std::string error;
    ASSERT_TRUE(readRunFile(resources + name, run, error)) << error;
    EXPECT_EQ(run.livesLost, 0);
    EXPECT_EQ(run.entered, name.find("-sign") != std::string::npos ? RunEntry::sign : RunEntry::title);
    EXPECT_EQ(name.substr(0, 5), "cave" + std::to_string(run.cave));
    TempFolder folder;
    ReplayRequest request;
    request.runs = {resources + name};
    request.extraArguments = fewPictures;
    request.extraArguments.push_back("--trace-guide");
    const ReplayResult played = runReplay(folder, request);
    EXPECT_EQ(played.status, 0) << played.errors;
    EXPECT_EQ(played.errors, "");
    EXPECT_NE(played.output.find("where the run has them in every pass"), std::string::npos) << played.output;

    // The way's ghost is the run itself: where its places have the ship in each of the
    // cave's passes, in every one of them, and so where the ship played by it is.
    const Trace& trace = played.trace;
    std::vector<bool> seen(run.places.size(), false);
    for (long pass = 1; pass <= trace.lastFrame(); ++pass) {
        if (trace.text(pass, "ghostX").empty())
            continue;
        const long cavePass = trace.integer(pass, "cavePass");
        ASSERT_GE(cavePass, 0) << "pass " << pass;
        ASSERT_LE(cavePass, run.passes) << "pass " << pass;
        const RunPlace& place = run.places[static_cast<std::size_t>(cavePass)];
        ASSERT_EQ(trace.value(pass, "ghostX"), place.shipX) << "pass " << pass;
        ASSERT_EQ(trace.value(pass, "ghostY"), place.shipY) << "pass " << pass;
        ASSERT_EQ(trace.value(pass, "ghostX"), trace.value(pass, "shipX")) << "pass " << pass;
        seen[static_cast<std::size_t>(cavePass)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size())) << "a pass without a ghost";
}

INSTANTIATE_TEST_SUITE_P(
    EveryCave, KeptRun, ::testing::ValuesIn(everyRunName()), [](const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param.substr(0, info.param.size() - 4);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Cave 1 from the title, then at each Ready sign the next cave's run, through level 8.
TEST(KeptRuns, TheWholeGameFromTheTitlePlaysByThemToLevelEight)
{
    std::vector<std::string> names = {runName(1, false)};
    for (int cave = 2; cave <= 7; ++cave)
        names.push_back(runName(cave, true));
    names.push_back(runName(1, true));
    const std::vector<std::string> kept = keptRuns(names);
    // The game goes on only as far as its runs do: up to the first one missing.
    std::size_t whole = 0;
    while (whole < names.size() && whole < kept.size() && kept[whole] == names[whole])
        ++whole;
    if (whole == 0)
        GTEST_SKIP() << "Resources holds no run of cave 1 from the title";
    if (whole < names.size())
        std::printf(
            "the whole game is played as far as %s: %s is missing\n", names[whole - 1].c_str(), names[whole].c_str());

    TempFolder folder;
    ReplayRequest request;
    request.extraArguments = fewPictures;
    for (std::size_t i = 0; i < whole; ++i) {
        RunRecord run;
        std::string error;
        ASSERT_TRUE(readRunFile(resources + names[i], run, error)) << error;
        EXPECT_EQ(run.livesLost, 0) << names[i];
        request.runs.push_back(resources + names[i]);
    }
    const ReplayResult played = runReplay(folder, request);
    ASSERT_EQ(played.status, 0) << played.errors;
    const Trace& trace = played.trace;
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.integer(trace.lastFrame(), "level"), static_cast<long>(whole));
    EXPECT_EQ(trace.integer(trace.lastFrame(), "invulnerableFrames"), 0) << "a life was lost on the way";
}

} // namespace
