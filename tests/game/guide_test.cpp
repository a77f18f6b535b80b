#include "game/guide.h"
#include "game/pass.h"
#include "support/game_states.h"
#include "support/round_cave.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays the real passes from state, the inputs of pass 1 given, none after, and returns the
// pass of the first contact (0 for none within guidePasses) and the ship's places.
struct Played {
    int contactIn = 0;
    std::vector<LevelPoint> ship;
};

Played playFor(GameState state, const std::vector<PlayerInput>& firstInputs)
{
    RoundCave probe;
    FixtureCaves caves;
    Played played;
    for (int pass = 1; pass <= guidePasses; ++pass) {
        const PassOutcome outcome = runPass(state, pass == 1 ? firstInputs : std::vector<PlayerInput>{}, probe, caves);
        played.ship.push_back({state.shipX, state.shipY});
        if (outcome.contacts.touched) {
            played.contactIn = pass;
            break;
        }
    }
    return played;
}

void expectForeseen(const GuideFuture& future, const Played& played)
{
    EXPECT_EQ(future.contactIn, played.contactIn);
    ASSERT_EQ(future.count, static_cast<int>(played.ship.size()));
    for (int i = 0; i < future.count; ++i) {
        EXPECT_EQ(future.ship[i].x, played.ship[static_cast<std::size_t>(i)].x) << "pass " << i + 1;
        EXPECT_EQ(future.ship[i].y, played.ship[static_cast<std::size_t>(i)].y) << "pass " << i + 1;
    }
}

// Drifting towards the rock on the right, which the ship meets within two seconds.
GameState drifting()
{
    GameState state = states::inPlayAt({0.65f, 0.5f});
    state.shipVelX = 0.002f;
    state.shipVelY = 0.0004f;
    return state;
}

TEST(ReleaseGuide, ADriftIsForeseenToTheFirstContact)
{
    const GameState state = drifting();
    RoundCave probe;
    ReleaseGuide guide;
    const GuideFuture& future = guide.foresee(state, PointerPlace{500, 300}, probe);
    EXPECT_FALSE(future.clicks) << "a drifting ship's click fires a hook; the guide shows the drift";
    const Played played = playFor(state, {});
    ASSERT_GT(played.contactIn, 0) << "the fixture's drift must meet rock";
    expectForeseen(future, played);
}

TEST(ReleaseGuide, OnTheRopeAClickAtThePointerIsForeseen)
{
    GameState state = states::onRope({0.5f, 0.6f}, {0.5f, 0.45f});
    state.shipVelX = 0.002f;
    RoundCave probe;
    for (const PointerPlace pointer : {PointerPlace{590, 300}, PointerPlace{10, 580}, PointerPlace{300, 10}}) {
        SCOPED_TRACE(std::to_string(pointer.x) + ", " + std::to_string(pointer.y));
        ReleaseGuide guide;
        const GuideFuture future = guide.foresee(state, pointer, probe);
        EXPECT_TRUE(future.clicks);
        expectForeseen(future, playFor(state, {{PlayerInputKind::click, pointer.x, pointer.y}}));
    }
    // With no pointer seen yet there is no click to foresee: the swing goes on.
    ReleaseGuide guide;
    const GuideFuture swing = guide.foresee(state, std::nullopt, probe);
    EXPECT_FALSE(swing.clicks);
    expectForeseen(swing, playFor(state, {}));
}

// Kept from pass to pass, the drift costs one pass ahead per pass and stays what a fresh
// look ahead gives; a click that changes the course makes it look afresh.
TEST(ReleaseGuide, TheDriftKeptFromPassToPassIsTheDriftForeseenAnew)
{
    GameState state = states::inPlayAt({0.5f, 0.5f});
    state.shipVelX = -0.0008f;
    state.shipVelY = 0.0003f;
    RoundCave probe;
    FixtureCaves caves;
    RoundCave kept;
    ReleaseGuide guide;
    guide.foresee(state, std::nullopt, kept);
    const long firstLook = kept.passesAsked;
    EXPECT_EQ(firstLook, guidePasses) << "no contact within reach: the whole horizon";
    for (int pass = 1; pass <= 120; ++pass) {
        std::vector<PlayerInput> inputs;
        if (pass == 60)
            inputs = {{PlayerInputKind::click, 300, 560}};
        runPass(state, inputs, probe, caves);
        const long before = kept.passesAsked;
        const GuideFuture& future = guide.foresee(state, std::nullopt, kept);
        const long asked = kept.passesAsked - before;
        if (pass != 60 && !ropeHolds(state)) {
            EXPECT_LE(asked, 1) << "pass " << pass;
        }

        RoundCave fresh;
        ReleaseGuide anew;
        const GuideFuture expected = anew.foresee(state, std::nullopt, fresh);
        ASSERT_EQ(future.count, expected.count) << "pass " << pass;
        EXPECT_EQ(future.contactIn, expected.contactIn) << "pass " << pass;
        for (int i = 0; i < future.count; ++i)
            ASSERT_EQ(future.ship[i].x, expected.ship[i].x) << "pass " << pass << ", ahead " << i + 1;
    }
}

// The future stays in the cave being played: once the course moves on it is not followed.
TEST(ReleaseGuide, TheFutureEndsWhereTheCourseMovesOn)
{
    GameState state = drifting();
    state.cave.exit = {0.72f, 0.51f};
    RoundCave probe;
    ReleaseGuide guide;
    const GuideFuture& future = guide.foresee(state, std::nullopt, probe);
    EXPECT_EQ(future.contactIn, 0);
    ASSERT_GT(future.count, 0);
    EXPECT_LT(future.count, guidePasses);
}

// The real passes of a hook fired by a click at the pointer: the pass it anchors in, or
// where it was lost.
struct Fired {
    int anchorsIn = 0;
    bool lost = false;
    LevelPoint at = {};
};

Fired fireFor(GameState state, PointerPlace pointer)
{
    RoundCave probe;
    FixtureCaves caves;
    std::vector<PlayerInput> inputs{{PlayerInputKind::click, pointer.x, pointer.y}};
    bool flew = false;
    for (int pass = 1; pass <= guidePasses; ++pass) {
        runPass(state, inputs, probe, caves);
        inputs.clear();
        if (ropeHolds(state))
            return {pass, false, {state.hookX, state.hookY}};
        if (!state.hookActive)
            return {0, flew, flew ? LevelPoint{state.hookX, state.hookY} : LevelPoint{}};
        flew = true;
    }
    return {};
}

// The state after passes of no input.
GameState heldFor(GameState state, int passes)
{
    RoundCave probe;
    FixtureCaves caves;
    for (int pass = 0; pass < passes; ++pass)
        runPass(state, {}, probe, caves);
    return state;
}

// Swinging round an anchor near the right-hand rock, fast enough to meet rock within two
// seconds if held on.
GameState swinging()
{
    GameState state = states::onRope({0.7f, 0.5f}, {0.74f, 0.5f});
    state.shipVelY = -0.0025f;
    return state;
}

TEST(ReleaseGuide, OnTheRopeTheSwingHeldOnIsForeseenBesideTheClick)
{
    const GameState state = swinging();
    RoundCave probe;
    ReleaseGuide guide;
    const PointerPlace pointer{150, 300};
    const GuideFuture click = guide.foresee(state, pointer, probe);
    expectForeseen(click, playFor(state, {{PlayerInputKind::click, pointer.x, pointer.y}}));
    const Played held = playFor(state, {});
    expectForeseen(guide.heldSwing(), held);
    EXPECT_EQ(guide.strike().anchorsIn, 0) << "no strike while the rope holds";

    // Off the rope there is no held swing.
    GameState drift = drifting();
    guide.foresee(drift, pointer, probe);
    EXPECT_EQ(guide.heldSwing().count, 0);
    EXPECT_FALSE(guide.releaseStretch().whole);
}

// The stretch is judged over a few passes, shown once whole, each of its verdicts what the
// game's own passes give a click there; it moves on with the swing, and a new pointer's
// stretch replaces the last only once it is whole.
TEST(ReleaseGuide, TheReleaseStretchIsWhereAClickComesThroughUntouched)
{
    GameState state = swinging();
    RoundCave probe;
    FixtureCaves caves;
    RoundCave ahead;
    ReleaseGuide guide;
    const auto expectVerdicts = [&](const GameState& now, PointerPlace pointer, const ReleaseStretch& stretch) {
        EXPECT_TRUE(stretch.whole);
        int good = 0;
        int bad = 0;
        for (int k = 0; k <= stretch.count; ++k) {
            const bool untouched
                = playFor(heldFor(now, k), {{PlayerInputKind::click, pointer.x, pointer.y}}).contactIn == 0;
            EXPECT_EQ(stretch.good[k], untouched) << "after " << k << " passes held";
            (untouched ? good : bad) += 1;
        }
        return std::make_pair(good, bad);
    };

    PointerPlace pointer{150, 420};
    int passes = 0;
    // At worst every click comes through: each of the swing's passes judged to the guide's
    // whole reach.
    const int mostPasses = (guidePasses + 1) * guidePasses / ReleaseGuide::stretchBudget + 2;
    for (; passes < mostPasses && !guide.releaseStretch().whole; ++passes) {
        const long before = ahead.passesAsked;
        guide.foresee(state, pointer, ahead);
        EXPECT_LE(ahead.passesAsked - before, ReleaseGuide::stretchBudget + 3 * guidePasses) << "pass " << passes;
        runPass(state, {}, probe, caves);
    }
    ASSERT_TRUE(guide.releaseStretch().whole) << "judged whole within a few passes";
    EXPECT_GT(passes, 1) << "the fixture's stretch takes more than one pass's budget";
    // The stretch shown was judged from the state before the last pass: moved on with it.
    const ReleaseStretch first = guide.releaseStretch();
    guide.foresee(state, pointer, ahead);
    const auto [good, bad] = expectVerdicts(state, pointer, guide.releaseStretch());
    EXPECT_GT(good, 0) << "the fixture has a moment to let go";
    EXPECT_GT(bad, 0) << "and passes in which letting go meets rock";
    ASSERT_GE(first.count, 1);
    for (int k = 0; k + 1 <= first.count && k <= guide.releaseStretch().count; ++k)
        EXPECT_EQ(guide.releaseStretch().good[k], first.good[k + 1]) << k;

    // Another pointer: the last stretch stays until the new one is whole.
    const PointerPlace other{500, 100};
    runPass(state, {}, probe, caves);
    guide.foresee(state, other, ahead);
    ASSERT_TRUE(guide.releaseStretch().whole);
    for (int pass = 0; pass < mostPasses; ++pass) {
        runPass(state, {}, probe, caves);
        guide.foresee(state, other, ahead);
    }
    expectVerdicts(state, other, guide.releaseStretch());

    // A click that changes the course forgets it.
    runPass(state, {{PlayerInputKind::click, other.x, other.y}}, probe, caves);
    guide.foresee(state, other, ahead);
    EXPECT_FALSE(guide.releaseStretch().whole);
}

// Off the rope: where the hook a click at the pointer fires would anchor, or be lost.
TEST(ReleaseGuide, TheHooksStrikeIsWhereTheGamesOwnHookAnchors)
{
    struct Case {
        const char* name;
        LevelPoint ship;
        PointerPlace pointer;
        bool anchors;
        bool lost;
    };
    // The ship at (0.75, 0.5): rock begins 0.05 to its right, 120 pixels, beyond the hook's
    // reach (0.06, 144 pixels) every other way.
    const Case cases[] = {
        {"at rock within reach", {0.75f, 0.5f}, {420, 300}, true, false},
        {"far off at that rock", {0.75f, 0.5f}, {590, 300}, true, false},
        {"up into open space", {0.75f, 0.5f}, {300, 560}, false, true},
        {"left, rock out of reach", {0.5f, 0.5f}, {10, 300}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState state = states::inPlayAt(c.ship);
        RoundCave probe;
        ReleaseGuide guide;
        guide.foresee(state, c.pointer, probe);
        const HookStrike& strike = guide.strike();
        const Fired fired = fireFor(state, c.pointer);
        EXPECT_EQ(strike.anchorsIn, fired.anchorsIn);
        EXPECT_EQ(strike.anchorsIn > 0, c.anchors);
        EXPECT_EQ(strike.fallsShort, fired.lost);
        EXPECT_EQ(strike.fallsShort, c.lost);
        EXPECT_EQ(strike.at.x, fired.at.x);
        EXPECT_EQ(strike.at.y, fired.at.y);
    }
    // With no pointer seen, nothing is fired.
    RoundCave probe;
    ReleaseGuide guide;
    guide.foresee(states::inPlayAt({0.75f, 0.5f}), std::nullopt, probe);
    EXPECT_EQ(guide.strike().anchorsIn, 0);
    EXPECT_FALSE(guide.strike().fallsShort);
}

TEST(ReleaseGuide, TheSightTellsRockWithinReachFromRockBeyondIt)
{
    struct Case {
        const char* name;
        LevelPoint ship;
        PointerPlace pointer;
        SightKind sight;
    };
    const Case cases[] = {
        {"open space", {0.75f, 0.5f}, {360, 300}, SightKind::open},
        {"rock within reach", {0.75f, 0.5f}, {425, 300}, SightKind::rockInReach},
        {"rock beyond reach", {0.75f, 0.5f}, {590, 300}, SightKind::rockBeyondReach},
        {"rock below, within reach", {0.5f, 0.75f}, {300, 170}, SightKind::rockInReach},
        {"rock above, beyond reach", {0.5f, 0.75f}, {300, 580}, SightKind::open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundCave probe;
        EXPECT_EQ(sightOver(states::inPlayAt(c.ship), c.pointer, probe), c.sight);
    }
    // The ship at the picture's middle: the pointer there is the ship's place.
    const GameState state = states::inPlayAt({0.4f, 0.6f});
    const LevelPoint at = pointerInLevel(state, {300 + 24, 300 - 48});
    EXPECT_NEAR(at.x, 0.41f, 1e-6f);
    EXPECT_NEAR(at.y, 0.62f, 1e-6f);
}

} // namespace
