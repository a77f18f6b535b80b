#include "run_player.h"

#include "app/game_loop.h"
#include "game/pass.h"
#include "level/level_table.h"
#include "support/game_states.h"
#include "support/round_cave.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The replay tool's runs without a display: sessions played with runPass in the round cave,
// their runs kept by the recorder, then played again by the player and held to every pass.
namespace {

// Window pixels, y downwards.
const InputEvent playHover{InputKind::move, 300, 210};
const InputEvent playClick{InputKind::click, 300, 210};
InputEvent clickAt(float x, float y)
{
    return {InputKind::click, x, y};
}

// The game as the loop drives it: one pass at a time, inputs in window pixels.
class Session {
public:
    Session()
    {
        for (int row = 0; row < caveCount; ++row) {
            caves.given[row] = true;
            caves.caves[row].start = {0.5f, 0.5f};
            // In the ship's drift, a few passes into the cave.
            caves.caves[row].exit = {0.53f, 0.5f};
        }
        state = startingState(caves.caves[0]);
    }

    void step(const std::vector<InputEvent>& events)
    {
        ++pass;
        std::vector<PlayerInput> inputs;
        addPlayerInputs(events, inputs);
        runPass(state, inputs, probe, caves);
    }

    bool readySignAtRest() const { return state.phase.course == Course::startNext && state.slideState == slide::still; }

    FixtureCaves caves;
    RoundCave probe;
    GameState state;
    long pass = 0;
};

// A scripted session with the recorder watching: events by loop pass, and a pass given by a
// rule (for the Ready sign, which comes when the game brings it).
struct Recording {
    Session game;
    RunRecorder recorder{"test", 100, true, std::vector<std::string>(caveCount, std::string(64, 'a'))};

    void step(const std::vector<InputEvent>& events = {})
    {
        game.step(events);
        recorder.afterPass(game.pass, events, game.state);
    }
    void stepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
            step();
        ASSERT_TRUE(done());
    }
    // Play with the title at rest.
    void play()
    {
        stepUntil([this] { return game.pass == 43; });
        step({playHover});
        step({playClick});
    }
    void toExit()
    {
        stepUntil([this] { return game.state.exitReached; });
    }
    // The Ready sign, clicked `after` passes after it came to rest, then a hook fired.
    void clickSign(int after)
    {
        stepUntil([this] { return game.readySignAtRest(); });
        for (int i = 1; i < after; ++i)
            step();
        step({clickAt(400, 300)});
        step();
        step({clickAt(500, 100)});
    }
};

// Plays runs from a fresh game, each pass as the tool does.
RunPlayer played(const std::vector<RunRecord>& runs, long passes = 3000)
{
    std::vector<PlayedRun> named;
    for (std::size_t i = 0; i < runs.size(); ++i)
        named.push_back({"run" + std::to_string(i + 1), runs[i]});
    RunPlayer player(named);
    Session game;
    for (long pass = 1; pass <= passes && !player.done(); ++pass) {
        std::vector<InputEvent> events;
        player.beforePass(pass, game.state, events);
        game.step(events);
        player.afterPass(pass, game.state);
    }
    player.gameEnded();
    return player;
}

// Cave 1 from the title, cave 2 at its sign, both kept.
std::vector<RunRecord> twoCaves()
{
    Recording session;
    session.play();
    session.toExit();
    session.clickSign(2);
    session.toExit();
    return session.recorder.runs();
}

TEST(RunRecorder, KeepsEachCavePlayedFromItsEntryToItsExit)
{
    const std::vector<RunRecord> runs = twoCaves();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].cave, 1);
    EXPECT_EQ(runs[0].entered, RunEntry::title);
    ASSERT_EQ(runs[0].inputs.size(), 2u);
    EXPECT_LT(runs[0].inputs[0].pass, 0);
    EXPECT_EQ(runs[0].inputs[1].pass, runs[0].inputs[0].pass + 1);
    EXPECT_EQ(runs[1].cave, 2);
    EXPECT_EQ(runs[1].entered, RunEntry::sign);
    ASSERT_EQ(runs[1].inputs.size(), 2u);
    EXPECT_EQ(runs[1].inputs[0].pass, 0);
    EXPECT_EQ(runs[1].inputs[1].pass, 2);
    for (const RunRecord& run : runs) {
        EXPECT_EQ(run.places.size(), static_cast<std::size_t>(run.passes) + 1);
        EXPECT_EQ(run.livesLost, 0);
        EXPECT_EQ(run.mapSha256, std::string(64, 'a'));
    }
}

// Only what a run can be played again from is kept.
TEST(RunRecorder, KeepsNoCaveEnteredOrPlayedOtherwise)
{
    struct Case {
        const char* name;
        std::function<void(Recording&)> play;
        // The caves whose runs are kept.
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {"Play clicked while the title still falls",
            [](Recording& r) {
                r.stepUntil([&r] { return r.game.pass == 20; });
                r.step({playHover, playClick});
                r.toExit();
            },
            {}},
        {"the sign clicked in the first pass after it came to rest",
            [](Recording& r) {
                r.play();
                r.toExit();
                r.clickSign(1);
                r.toExit();
            },
            {1}},
        {"the quit sign raised on the way",
            [](Recording& r) {
                r.play();
                r.stepUntil([&r] { return r.game.state.cavePass == 1; });
                r.step({{InputKind::escape}});
                r.step({clickAt(700, 550)});
                r.toExit();
            },
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording session;
        c.play(session);
        std::vector<std::int32_t> kept;
        for (const RunRecord& run : session.recorder.runs())
            kept.push_back(run.cave);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(RunPlayer, HoldsTheGameToRecordedRunsAloneAndInTurn)
{
    const std::vector<RunRecord> runs = twoCaves();
    ASSERT_EQ(runs.size(), 2u);
    for (const std::vector<RunRecord>& session :
        {std::vector<RunRecord>{runs[0]}, std::vector<RunRecord>{runs[1]}, runs}) {
        const RunPlayer player = played(session);
        EXPECT_TRUE(player.passed()) << player.whyFailed();
        EXPECT_EQ(player.held().size(), session.size());
    }
}

TEST(RunPlayer, NamesTheFirstPassThatDiffers)
{
    const std::vector<RunRecord> runs = twoCaves();
    ASSERT_EQ(runs.size(), 2u);
    struct Case {
        const char* name;
        std::vector<RunRecord> runs;
        std::string message;
    };
    const auto with = [&runs](std::size_t which, const std::function<void(RunRecord&)>& change) {
        std::vector<RunRecord> changed = runs;
        change(changed[which]);
        return changed;
    };
    const Case cases[] = {
        {"a ship's place", with(1, [](RunRecord& r) { r.places[1].shipX += 1e-6f; }), "run2: pass 1: the ship is at"},
        {"a hook's place", with(0, [](RunRecord& r) { r.places.back().hookY -= 1e-6f; }),
            "run1: pass " + std::to_string(runs[0].passes) + ": the hook is at"},
        {"the hook fired a pass sooner", with(1, [](RunRecord& r) { r.inputs[1].pass -= 1; }),
            "run2: pass 1: the hook is at"},
        {"the Ready sign's cave", with(1, [](RunRecord& r) { r.cave = 3; }),
            "run2: the Ready sign is cave 2's, the run is cave 3's"},
        {"a title run second", with(1, [&runs](RunRecord& r) { r = runs[0]; }),
            "run2: entered from the title, it cannot follow another run"},
        {"no Play click", with(0, [](RunRecord& r) { r.inputs.pop_back(); }),
            "run1: entered from the title, it has no click before its pass 0"},
        {"the sign's click not at pass 0", with(1, [](RunRecord& r) { r.inputs.erase(r.inputs.begin()); }),
            "run2: entered at the sign, its first click is not in its pass 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunPlayer player = played(c.runs);
        EXPECT_FALSE(player.passed());
        EXPECT_EQ(player.whyFailed().substr(0, c.message.size()), c.message) << player.whyFailed();
    }
}

TEST(RunPlayer, FailsARunTheGameEndsBefore)
{
    const std::vector<RunRecord> runs = twoCaves();
    ASSERT_FALSE(runs.empty());
    const RunPlayer player = played({runs[0]}, 60);
    EXPECT_FALSE(player.passed());
    EXPECT_EQ(player.whyFailed(), "run1: the game ended before the run did");
}

} // namespace
