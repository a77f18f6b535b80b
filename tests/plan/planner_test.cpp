// The planner's rules without a display: the pixel of margin it keeps, a corridor whose
// answer is known, and in cave 1 the windows it reports, the place of each click in its
// window, the passes between clicks, and the same run with any number of threads.
#include "game/contact_probe_cpu.h"
#include "game/contact_quads.h"
#include "game/cues.h"
#include "game/numbers.h"
#include "game/pass.h"
#include "plan/planned_run_file.h"
#include "plan/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources";

const PlanScene& caveOne()
{
    static const PlanScene scene = [] {
        PlanScene s;
        std::string error;
        EXPECT_TRUE(loadPlanScene(resources, 1, s, error)) << error;
        return s;
    }();
    return scene;
}

// A straight corridor across a map of its own, rock above and below, between y0 and y1
// (level units); the ship starts at the left, the exit lies ahead of it.
PlanScene corridor(float y0, float y1, float startY)
{
    PlanScene scene;
    scene.artwork = caveOne().artwork;
    constexpr int size = 1024;
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4, 0);
    for (int row = 0; row < size; ++row) {
        // A level position p lies at map pixel p * size + size / 8.
        const float y = (float(row) + 0.5f - size / 8.0f) / size;
        if (y >= y0 && y <= y1)
            continue;
        for (int column = 0; column < size; ++column)
            rgba[(std::size_t(row) * size + std::size_t(column)) * 4 + 3] = 255;
    }
    scene.rock = SolidMask(rgba.data(), size, size, rules::solidAlpha);
    scene.cave.start = {0.3f, startY};
    scene.cave.exit = {0.62f, startY};
    scene.way = ExitWay::find(rgba.data(), size, size, scene.cave.exit, cues::wayRules);
    return scene;
}

ContactView viewAt(float x, float y)
{
    const float aspect = float(rules::windowHeight) / float(rules::windowWidth);
    return {aspect - 1, {x, y}, aspect};
}

// The highest ship place (smallest y, level units) in the corridor whose exact contact
// answer is still clear of the ceiling, found by halving.
float highestClear(const PlanScene& scene, float x, float low, float high)
{
    ArtworkContactProbe probe(scene.artwork, scene.rock);
    auto clear = [&](float y) {
        probe.maskWalls(viewAt(x, y));
        return !probe.shipTouches(viewAt(x, y));
    };
    EXPECT_FALSE(clear(low));
    EXPECT_TRUE(clear(high));
    for (int i = 0; i < 60; ++i) {
        const float middle = (low + high) / 2;
        (clear(middle) ? high : low) = middle;
    }
    return high;
}

constexpr float canvasPixel = 1.0f / (8.0f * rules::windowHeight / 2.0f);

TEST(PlanMargin, TheGrownShipMeetsRockAPixelBeforeTheShipDoes)
{
    const PlanScene scene = corridor(0.45f, 0.55f, 0.5f);
    const float edge = highestClear(scene, 0.3f, 0.44f, 0.5f);
    ArtworkContactProbe probe(scene.artwork, scene.rock);
    struct Case {
        const char* name;
        float pixelsClear;
        int margin;
        bool near;
    };
    const Case cases[] = {
        {"touching, no margin", -0.5f, 0, true},
        {"half a pixel clear, no margin", 0.5f, 0, false},
        {"half a pixel clear, a pixel's margin", 0.5f, 1, true},
        {"a pixel and a half clear, a pixel's margin", 1.5f, 1, false},
        {"a pixel and a half clear, two pixels' margin", 1.5f, 2, true},
        {"two and a half pixels clear, two pixels' margin", 2.5f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContactView view = viewAt(0.3f, edge + c.pixelsClear * canvasPixel);
        probe.maskWalls(view);
        EXPECT_EQ(probe.shipWithin(view, c.margin), c.near);
    }
}

// With no margin the grown ship is the ship: its answer is the contact test's, over rock
// and blocks, wherever the ship is in a real cave.
TEST(PlanMargin, WithNoMarginTheAnswerIsTheContactTests)
{
    const PlanScene& scene = caveOne();
    ArtworkContactProbe probe(scene.artwork, scene.rock);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> place(0.05f, 0.95f);
    std::uniform_real_distribution<float> near(-0.02f, 0.02f);
    int touched = 0;
    int clear = 0;
    for (int i = 0; i < 3000; ++i) {
        const ContactView view = viewAt(place(random), place(random));
        probe.maskWalls(view);
        ASSERT_EQ(probe.shipWithin(view, 0), probe.shipTouches(view)) << i;
        probe.maskBlock(view, {view.ship.x + near(random), view.ship.y + near(random)}, i % 2 == 0);
        const bool touches = probe.shipTouches(view);
        ASSERT_EQ(probe.shipWithin(view, 0), touches) << i;
        (touches ? touched : clear) += 1;
    }
    EXPECT_GT(touched, 100);
    EXPECT_GT(clear, 100);
}

TEST(PlanCorridor, TheDriftAloneReachesTheExitWithNoClick)
{
    const PlanScene scene = corridor(0.45f, 0.55f, 0.5f);
    for (const PlanEntry entry : {PlanEntry::title, PlanEntry::sign}) {
        PlanOptions options;
        options.entry = entry;
        const PlannedRun run = planRun(scene, options);
        ASSERT_TRUE(run.found);
        EXPECT_TRUE(run.clicks.empty());
        ASSERT_EQ(run.places.size(), std::size_t(run.passes) + 1);
        // The exit is reached once the ship's square meets the exit's.
        EXPECT_NEAR(run.places.back().shipX, scene.cave.exit.x, 0.02f);
        EXPECT_EQ(run.livesLost, 0);
    }
}

// A corridor whose ceiling the ship passes by half a pixel: the game finds no contact, the
// planner's margin refuses the run; a pixel further down it is taken.
TEST(PlanCorridor, AShipWithinAPixelOfTheRockIsRefused)
{
    const PlanScene probeScene = corridor(0.45f, 0.55f, 0.5f);
    const float edge = highestClear(probeScene, 0.3f, 0.44f, 0.5f);
    struct Case {
        const char* name;
        float pixelsClear;
        bool taken;
    };
    const Case cases[] = {{"half a pixel clear", 0.5f, false}, {"a pixel and a half clear", 1.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanScene scene = corridor(0.45f, 0.55f, edge + c.pixelsClear * canvasPixel);
        // The game itself finds no contact along the drift to the exit.
        PlannedRun run;
        run.entry = PlanEntry::sign;
        run.inputs = startOfRun(scene, PlanEntry::sign).inputs;
        GameState s = startOfRun(scene, PlanEntry::sign).state;
        ArtworkContactProbe exact(scene.artwork, scene.rock);
        class NoCave : public CaveSource {
        public:
            void load(int, Cave&) override {}
        } caves;
        bool touched = false;
        for (int pass = 0; pass < 400 && !s.exitReached; ++pass) {
            std::vector<PlayerInput> inputs;
            if (pass == 0)
                inputs.push_back({PlayerInputKind::click, 300, 300});
            touched = runPass(s, inputs, exact, caves).contacts.touched || touched;
            run.passes = pass;
        }
        ASSERT_TRUE(s.exitReached);
        EXPECT_FALSE(touched);
        std::string error;
        EXPECT_EQ(replayRun(scene, run, error), c.taken) << error;
        if (!c.taken) {
            EXPECT_NE(error.find("within a pixel"), std::string::npos) << error;
        }
    }
}

// The run a click moved to another pass makes: untouched (with the margin) from the previous
// click up to the next one, or to the exit for the last.
bool movedClickHolds(const PlanScene& scene, const PlannedRun& run, std::size_t index, int pass)
{
    PlannedRun moved = run;
    for (PlannedInput& input : moved.inputs) {
        if (input.pass == run.clicks[index].pass && input.kind != PlannedInput::Kind::move)
            input.pass = pass;
    }
    const bool last = index + 1 == run.clicks.size();
    // Up to the next click, the later clicks left out; the exit for the last.
    if (!last) {
        const int next = run.clicks[index + 1].pass;
        std::vector<PlannedInput> kept;
        for (const PlannedInput& input : moved.inputs) {
            if (input.pass < next)
                kept.push_back(input);
        }
        moved.inputs = kept;
        moved.passes = next;
        std::string error;
        // Reaching pass `next` without the exit is a failure of replayRun's last check only.
        const bool replayed = replayRun(scene, moved, error);
        return replayed || error.find("the exit is not reached") != std::string::npos;
    }
    std::string error;
    for (int passes = run.passes - 40; passes <= run.passes + 40; ++passes) {
        moved.passes = passes;
        if (replayRun(scene, moved, error))
            return true;
        if (error.find("the exit is not reached") == std::string::npos
            && error.find("the exit is reached before") == std::string::npos)
            return false;
    }
    return false;
}

TEST(PlanCaveOne, EachClickSitsInTheMiddleOfTheWindowItReports)
{
    const PlanScene& scene = caveOne();
    PlanOptions options;
    options.leastWindow = 9;
    const PlannedRun run = planRun(scene, options);
    ASSERT_TRUE(run.found);
    ASSERT_FALSE(run.clicks.empty());
    EXPECT_EQ(run.livesLost, 0);
    EXPECT_GE(narrowestWindow(run), 9);

    PlannedRun measured = run;
    measureWindows(scene, measured);
    for (std::size_t i = 0; i < run.clicks.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i));
        const PlannedClick& click = run.clicks[i];
        EXPECT_EQ(click.windowFirst, measured.clicks[i].windowFirst);
        EXPECT_EQ(click.windowLast, measured.clicks[i].windowLast);
        EXPECT_EQ(click.pass, (click.windowFirst + click.windowLast) / 2);
        if (i > 0) {
            EXPECT_GE(click.pass - run.clicks[i - 1].pass, 12);
        }
    }
    // The window's ends hold and the passes beside them do not, played as whole runs; for
    // a few clicks, the first and the last among them.
    for (const std::size_t i : {std::size_t(0), run.clicks.size() / 2, run.clicks.size() - 1}) {
        SCOPED_TRACE("click " + std::to_string(i));
        const PlannedClick& click = run.clicks[i];
        const int previous = i == 0 ? 0 : run.clicks[i - 1].pass;
        const int next = i + 1 == run.clicks.size() ? run.passes : run.clicks[i + 1].pass;
        EXPECT_TRUE(movedClickHolds(scene, run, i, click.windowFirst));
        EXPECT_TRUE(movedClickHolds(scene, run, i, click.windowLast));
        if (click.windowFirst - 1 > previous) {
            EXPECT_FALSE(movedClickHolds(scene, run, i, click.windowFirst - 1));
        }
        if (click.windowLast + 1 < next) {
            EXPECT_FALSE(movedClickHolds(scene, run, i, click.windowLast + 1));
        }
    }
}

TEST(PlanCaveOne, TheRunIsTheSameWithAnyNumberOfThreads)
{
    const PlanScene& scene = caveOne();
    PlanOptions options;
    options.leastWindow = 9;
    options.threads = 1;
    const PlannedRun alone = planRun(scene, options);
    options.threads = 3;
    const PlannedRun shared = planRun(scene, options);
    ASSERT_TRUE(alone.found);
    ASSERT_TRUE(shared.found);
    RunRecord a;
    RunRecord b;
    std::string error;
    const std::string map = resources + "/cave1c.png";
    ASSERT_TRUE(runRecordOf(alone, map, a, error)) << error;
    ASSERT_TRUE(runRecordOf(shared, map, b, error)) << error;
    EXPECT_EQ(formatRun(a), formatRun(b));
}

} // namespace
