// The shell's keeper of the best runs without a display: what it reads off the pass, which
// run's ghost plays where, and the clock it gives a picture.
#include "app/best_run_keeper.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

RunRecord runOf(int cave, const std::string& map, std::int32_t passes)
{
    RunRecord run;
    run.version = "1.0.0";
    run.cave = cave;
    run.mapSha256 = map;
    run.passes = passes;
    run.speed = 70;
    run.guide = false;
    run.wayShown = true;
    run.inputs = {{0, RunInput::Kind::click, 400, 300}};
    for (std::int32_t p = 0; p <= passes; ++p)
        run.places.push_back({0.1f * static_cast<float>(p), 0.5f, 0.2f, 0.25f});
    return run;
}

GameState playing(int level, std::int32_t cavePass)
{
    GameState state;
    state.phase.mode = Mode::play;
    state.phase.course = Course::playing;
    state.level = level;
    state.cavePass = cavePass;
    return state;
}

FoundCaves foundOf(std::initializer_list<int> caves)
{
    FoundCaves found;
    for (const int cave : caves)
        found.add(cave);
    return found;
}

TEST(BestGhost, PlaysTheKeptRunInTheCavesPassesWhileTheCaveIsPlayed)
{
    const KeptBest best{KeptBest::State::current, runOf(2, sha256Hex("map"), 10)};
    struct Case {
        const char* name;
        GameState state;
        float blend;
        bool plays;
        float shipX;
    };
    GameState leaving = playing(2, 3);
    leaving.phase.course = Course::levelComplete;
    GameState title = playing(2, -1);
    title.phase.mode = Mode::title;
    const Case cases[] = {
        {"pass 0", playing(2, 0), 0.5f, true, 0.0f},
        {"pass 4, half way from pass 3", playing(2, 4), 0.5f, true, 0.35f},
        {"pass 4 whole", playing(2, 4), 1.0f, true, 0.4f},
        {"its exit's pass", playing(2, 10), 1.0f, true, 1.0f},
        {"after its exit", playing(2, 11), 1.0f, false, 0},
        {"before the cave's pass 0", playing(2, -1), 1.0f, false, 0},
        {"another cave (level 3)", playing(3, 4), 1.0f, false, 0},
        {"level 9 plays cave 2 again", playing(9, 4), 1.0f, true, 0.4f},
        {"the scene sliding out", leaving, 1.0f, false, 0},
        {"the title", title, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RunPlace> place = bestGhostPlace(best, c.state, c.blend);
        ASSERT_EQ(place.has_value(), c.plays);
        if (place) {
            EXPECT_FLOAT_EQ(place->shipX, c.shipX);
            EXPECT_FLOAT_EQ(place->hookY, 0.25f);
        }
    }
    EXPECT_FALSE(bestGhostPlace(KeptBest(), playing(2, 4), 1));
    // A best of the cave's older map still has its places to draw.
    KeptBest older = best;
    older.state = KeptBest::State::olderCave;
    EXPECT_TRUE(bestGhostPlace(older, playing(2, 4), 1));
}

// The kept runs as the keeper reads them after the first picture, each cave's against its
// map in the resources: the ghost plays only in a found cave with the option on, and the
// clock shows the best with its assists.
TEST(BestRunKeeper, ReadsTheKeptRunsOffThePassAndGivesTheGhostAndTheClock)
{
    TempFolder folder;
    const ScopedWorkingDirectory here(folder.path());
    std::filesystem::create_directories(folder.file("Resources"));
    for (int cave = 1; cave <= caveCount; ++cave)
        std::ofstream(folder.file("Resources/cave" + std::to_string(cave) + "c.png"), std::ios::binary)
            << "map of cave " << cave;
    const std::string runs = folder.file("runs");
    std::string error;
    ASSERT_TRUE(createFolders(runs));
    ASSERT_TRUE(writeRunFile(bestRunPath(runs, 2), runOf(2, sha256Hex("map of cave 2"), 10), error)) << error;
    ASSERT_TRUE(writeRunFile(bestRunPath(runs, 3), runOf(3, sha256Hex("cave 3 as it was"), 20), error)) << error;

    BestRunKeeper keeper(runs, true, "1.0.0");
    keeper.startReading();
    keeper.finish();
    ASSERT_TRUE(keeper.read());
    EXPECT_EQ(keeper.best(1).state, KeptBest::State::none);
    EXPECT_EQ(keeper.best(2).state, KeptBest::State::current);
    EXPECT_EQ(keeper.best(3).state, KeptBest::State::olderCave);
    EXPECT_TRUE(std::filesystem::exists(runs + "/cave3.older.run"));

    EXPECT_TRUE(keeper.ghost(playing(2, 4), 1, true, foundOf({2})));
    EXPECT_FALSE(keeper.ghost(playing(2, 4), 1, false, foundOf({2}))) << "the option is off";
    EXPECT_FALSE(keeper.ghost(playing(2, 4), 1, true, foundOf({1, 3}))) << "cave 2 is not found";
    EXPECT_FALSE(keeper.ghost(playing(1, 4), 1, true, foundOf({1}))) << "cave 1 has no best";

    Picture shown;
    shown.kind = PictureKind::play;
    const caveClock::Lines lines = caveClock::clockLines(keeper.clock(playing(2, 45), shown));
    EXPECT_EQ(lines.time, "0:01.00");
    EXPECT_EQ(lines.lower, "0:00.2270%W");
    EXPECT_EQ(caveClock::clockLines(keeper.clock(playing(3, 45), shown)).lower, "0:00.4470%W~");
    shown.kind = PictureKind::title;
    EXPECT_FALSE(keeper.clock(playing(2, 45), shown).shown);
}

} // namespace

namespace {

// A cave entered at the Ready sign (up and at rest for five passes), played from the click
// that is its pass 0 to its exit in pass 4, the assists given before each pass.
struct AssistedPass {
    std::int32_t speed;
    bool guide, way;
};
RunRecord signRunWith(const std::vector<AssistedPass>& assists)
{
    RunRecorder recorder("1.0.0", 100, false, {sha256Hex("map")});
    GameState sign = playing(1, 7);
    sign.phase.course = Course::startNext;
    long pass = 0;
    for (int i = 0; i < 5; ++i)
        recorder.afterPass(++pass, {}, sign);
    for (std::int32_t cavePass = 0; cavePass < static_cast<std::int32_t>(assists.size()); ++cavePass) {
        const AssistedPass& a = assists[static_cast<std::size_t>(cavePass)];
        recorder.setAssists(a.speed, a.guide, a.way);
        GameState state = playing(1, cavePass);
        state.shipX = 0.01f * static_cast<float>(cavePass);
        state.exitReached = cavePass + 1 == static_cast<std::int32_t>(assists.size());
        std::vector<InputEvent> inputs;
        if (cavePass == 0)
            inputs.push_back({InputKind::click, 400, 300});
        recorder.afterPass(++pass, inputs, state);
    }
    std::vector<RunRecord> runs = recorder.takeRuns();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_TRUE(recorder.takeRuns().empty()) << "handed over twice";
    return runs.empty() ? RunRecord() : runs.front();
}

// A run is marked with the most help any of its passes had: the lowest speed, and the guide
// and the way if either was shown in any pass; a run played without them has none.
TEST(RunRecorder, MarksARunWithTheAssistsOfAnyOfItsPasses)
{
    const RunRecord helped = signRunWith(
        {{100, false, false}, {85, false, false}, {100, true, false}, {100, false, true}, {100, false, false}});
    EXPECT_EQ(helped.entered, RunEntry::sign);
    EXPECT_EQ(helped.passes, 4);
    EXPECT_EQ(helped.places.size(), 5u);
    EXPECT_EQ(helped.mapSha256, sha256Hex("map"));
    EXPECT_EQ(helped.speed, 85);
    EXPECT_TRUE(helped.guide);
    EXPECT_TRUE(helped.wayShown);

    const RunRecord plain = signRunWith({{100, false, false}, {100, false, false}, {100, false, false}});
    EXPECT_EQ(plain.speed, 100);
    EXPECT_FALSE(plain.guide);
    EXPECT_FALSE(plain.wayShown);
}

} // namespace
