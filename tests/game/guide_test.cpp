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

} // namespace
