#include "game/game_state.h"
#include "game/pass.h"
#include "level/level_table.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// How the game counts a cave's passes (cavePass), over whole journeys through the game's
// course: each pass is runPass itself, its contact questions answered from a script, its
// caves fixtures. No display.
namespace {

// Pointer positions, y upwards from the bottom of the window.
constexpr float playItemX = 300, playItemY = 390;
constexpr float quitYesX = 255, quitYesY = 248;
constexpr float nowhereX = 700, nowhereY = 50;

// Answers no by default; a journey's step makes the ship touch rock or the exit in a pass.
class ScriptedProbe : public ContactProbe {
public:
    bool rock = false;
    bool exit = false;

    void maskWalls(const ContactView&) override {}
    bool hookTouches(const ContactView&, LevelPoint) override { return false; }
    bool shipTouches(const ContactView&) override { return rock; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView&, LevelPoint) override { return exit; }
};

// What a step does in its first pass.
enum class Act { nothing, clickPlay, escape, clickYes, clickAway, touchExit, touchRock };

// A step ends after a number of passes, or with the first pass after which its condition
// holds.
enum class Until { passes, sceneInPlace, readySignUp, title };

struct Step {
    Act act;
    Until until;
    int passes;
    // cavePass after the step's first pass; then one more each pass, or the same.
    std::int32_t first;
    bool counts;
    // For a step that waits for its condition: cavePass in the pass in which it holds.
    std::int32_t atEnd;
};

Step passes(int count, Act act, std::int32_t first, bool counts)
{
    return {act, Until::passes, count, first, counts, 0};
}
Step until(Until condition, Act act, std::int32_t during, std::int32_t atEnd)
{
    return {act, condition, 0, during, false, atEnd};
}

struct Journey {
    const char* name;
    std::int32_t lives;
    std::vector<Step> steps;
};

// The title falls in and comes to rest; Play; the title rises and the scene slides in, and
// the pass in which it comes to rest is the cave's pass 0.
const std::vector<Step> intoTheCave = {
    passes(45, Act::nothing, -1, false),
    until(Until::sceneInPlace, Act::clickPlay, -1, 0),
};

std::vector<Step> then(std::vector<Step> steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

const Journey journeys[] = {
    {"on the title", 9, {passes(120, Act::nothing, -1, false)}},
    {"entered from the title, every pass counts", 9, then(intoTheCave, {passes(300, Act::nothing, 1, true)})},
    {"the quit sign's passes count", 9,
        then(intoTheCave,
            {passes(10, Act::nothing, 1, true), passes(20, Act::escape, 11, true),
                passes(5, Act::clickAway, 31, true)})},
    {"a crash with lives left counts on", 9,
        then(intoTheCave, {passes(10, Act::nothing, 1, true), passes(30, Act::touchRock, 11, true)})},
    {"the exit stops it until the next cave's pass 0", 9,
        then(intoTheCave,
            {passes(10, Act::nothing, 1, true), passes(1, Act::touchExit, 11, false),
                until(Until::readySignUp, Act::nothing, 11, 11), passes(5, Act::nothing, 11, false),
                passes(20, Act::clickAway, 0, true)})},
    {"Yes on the quit sign stops it, the title forgets it", 9,
        then(intoTheCave,
            {passes(10, Act::nothing, 1, true), passes(1, Act::escape, 11, false), passes(1, Act::clickYes, 12, false),
                until(Until::title, Act::nothing, 12, -1), passes(30, Act::nothing, -1, false),
                until(Until::sceneInPlace, Act::clickPlay, -1, 0), passes(3, Act::nothing, 1, true)})},
    {"the last life lost stops it", 1,
        then(intoTheCave,
            {passes(10, Act::nothing, 1, true), passes(1, Act::touchRock, 11, false),
                until(Until::title, Act::nothing, 11, -1), passes(10, Act::nothing, -1, false)})},
    {"left before the cave is played, never counted", 9,
        {passes(45, Act::nothing, -1, false), passes(10, Act::clickPlay, -1, false), passes(1, Act::escape, -1, false),
            passes(1, Act::clickYes, -1, false), until(Until::title, Act::nothing, -1, -1)}},
};

class CavePassJourney {
public:
    explicit CavePassJourney(std::int32_t lives)
    {
        for (int row = 0; row < caveCount; ++row) {
            caves.given[row] = true;
            caves.caves[row].start = {0.25f + 0.03125f * static_cast<float>(row), 0.375f};
            // Near enough to the start for the contact tests to ask about it.
            caves.caves[row].exit = {0.35f, 0.375f};
        }
        state = startingState(caves.caves[0]);
        state.lives = lives;
    }

    void pass(Act act)
    {
        std::vector<PlayerInput> inputs;
        const auto click = [&inputs](float x, float y) {
            inputs.push_back({PlayerInputKind::move, x, y});
            inputs.push_back({PlayerInputKind::click, x, y});
        };
        probe.rock = act == Act::touchRock;
        probe.exit = act == Act::touchExit;
        if (act == Act::clickPlay)
            click(playItemX, playItemY);
        else if (act == Act::clickYes)
            click(quitYesX, quitYesY);
        else if (act == Act::clickAway)
            click(nowhereX, nowhereY);
        else if (act == Act::escape)
            inputs.push_back({PlayerInputKind::escape});
        runPass(state, inputs, probe, caves);
        ++passesRun;
    }

    bool holds(Until condition) const
    {
        const bool inPlay = state.phase.mode == Mode::play;
        switch (condition) {
        case Until::passes:
            return false;
        case Until::sceneInPlace:
            return inPlay && state.menuSlide >= rules::menuSlideAway && state.slideState == slide::still;
        case Until::readySignUp:
            return inPlay && state.phase.course == Course::startNext && state.slideState == slide::still;
        case Until::title:
            return onTitle(state.phase);
        }
        return false;
    }

    GameState state;
    ScriptedProbe probe;
    FixtureCaves caves;
    long passesRun = 0;
};

TEST(CavePass, CountsTheCavesPassesThroughTheGamesCourse)
{
    for (const Journey& journey : journeys) {
        SCOPED_TRACE(journey.name);
        CavePassJourney game(journey.lives);
        for (std::size_t s = 0; s < journey.steps.size(); ++s) {
            const Step& step = journey.steps[s];
            SCOPED_TRACE("step " + std::to_string(s + 1));
            if (step.until == Until::passes) {
                for (int i = 0; i < step.passes; ++i) {
                    game.pass(i == 0 ? step.act : Act::nothing);
                    const std::int32_t want = step.first + (step.counts ? i : 0);
                    ASSERT_EQ(game.state.cavePass, want)
                        << "pass " << i + 1 << " of the step, " << game.passesRun << " of the game";
                }
                continue;
            }
            int taken = 0;
            do {
                game.pass(taken == 0 ? step.act : Act::nothing);
                ++taken;
                if (!game.holds(step.until)) {
                    ASSERT_EQ(game.state.cavePass, step.first) << "pass " << taken << " of the step";
                }
            } while (!game.holds(step.until) && taken < 1000);
            ASSERT_TRUE(game.holds(step.until)) << "still waiting after " << taken << " passes";
            EXPECT_EQ(game.state.cavePass, step.atEnd) << "in the pass its wait ended, " << game.passesRun;
        }
    }
}

// Pass 0 is the first pass in which the cave is played: the first in which its blocks move.
TEST(CavePass, PassZeroIsTheFirstInWhichTheBlocksMove)
{
    CavePassJourney game(9);
    for (int row = 0; row < caveCount; ++row) {
        game.caves.caves[row].blockCount = 1;
        game.caves.caves[row].blocks[0] = {0.5f, 0.5f, 0.001f, 0, 0.3f, 0.7f};
    }
    for (int i = 0; i < 45; ++i)
        game.pass(Act::nothing);
    game.pass(Act::clickPlay);
    float blockX = game.state.cave.blocks[0].x;
    while (game.state.cavePass < 0 && game.passesRun < 1000) {
        game.pass(Act::nothing);
        const bool moved = game.state.cave.blocks[0].x != blockX;
        EXPECT_EQ(moved, game.state.cavePass == 0) << "pass " << game.passesRun;
        blockX = game.state.cave.blocks[0].x;
    }
    EXPECT_EQ(game.state.cavePass, 0);
}

} // namespace
