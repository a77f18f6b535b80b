#include "game/game_state.h"
#include "game/pass.h"
#include "support/game_states.h"
#include "support/round_cave.h"

// The state is a value of its own: nothing of the window, the graphics or the sound library
// reaches it.
#if defined(SFML_CONFIG_HPP) || defined(__glew_h__) || defined(__gl_h_) || defined(AL_AL_H)
#error "game_state.h reaches a window, graphics or audio header"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

static_assert(std::is_trivially_copyable_v<GameState>, "a copy of the state is a copy of its bytes");

namespace {

// Byte for byte: every field, and the copies' padding, which only a whole copy writes, came
// from the same bytes.
bool sameState(const GameState& a, const GameState& b)
{
    return std::memcmp(&a, &b, sizeof(GameState)) == 0;
}

// A swing under way in the round cave: a block patrolling across the middle, three pickups
// and an exit, the rope holding, a crash's effect still fading.
GameState midSwing()
{
    GameState state = states::onRope({0.5f, 0.6f}, {0.5f, 0.45f});
    state.shipVelX = 0.002f;
    state.cave.blockCount = 1;
    state.cave.blocks[0] = {0.45f, 0.5f, 0.001f, 0, 0.05f, 0.1f};
    state.cave.pickupCount = 3;
    state.cave.pickups[0] = {0.62f, 0.52f};
    state.cave.pickups[1] = {0.4f, 0.7f};
    state.cave.pickups[2] = {0.3f, 0.35f};
    state.cave.exit = {0.72f, 0.3f};
    state.cave.start = {0.5f, 0.6f};
    state.lives = 5;
    state.livesAtLevelStart = 5;
    state.effectCount = 1;
    state.effects.age[0] = -1.5f;
    return state;
}

// The same inputs for both copies: a click now and then towards a pointer place that wanders.
std::vector<std::vector<PlayerInput>> inputScript(int passes, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pixel(0, 599);
    std::vector<std::vector<PlayerInput>> script(static_cast<std::size_t>(passes));
    for (int pass = 7; pass < passes; pass += 23 + pass % 17) {
        const float x = static_cast<float>(pixel(random));
        const float y = static_cast<float>(pixel(random));
        script[static_cast<std::size_t>(pass)].push_back({PlayerInputKind::move, x, y});
        script[static_cast<std::size_t>(pass)].push_back({PlayerInputKind::click, x, y});
    }
    return script;
}

TEST(GameStateValue, ACopyStepsAsTheOriginalDoesPassForPass)
{
    GameState original = midSwing();
    RoundCave probe;
    FixtureCaves caves;
    // Into the swing first, so that the copy is taken with the rope pulling.
    for (int pass = 0; pass < 30; ++pass)
        runPass(original, {}, probe, caves);
    ASSERT_GT(original.ropeLength, 0.0f);

    GameState copy = original;
    RoundCave copyProbe;
    FixtureCaves copyCaves;
    const auto script = inputScript(600, 7);
    int crashes = 0;
    for (int pass = 0; pass < 600; ++pass) {
        const PassOutcome a = runPass(original, script[static_cast<std::size_t>(pass)], probe, caves);
        const PassOutcome b = runPass(copy, script[static_cast<std::size_t>(pass)], copyProbe, copyCaves);
        ASSERT_TRUE(sameState(original, copy)) << "pass " << pass;
        ASSERT_EQ(a.sounds.size(), b.sounds.size()) << "pass " << pass;
        crashes += a.contacts.crashedOnWall || a.contacts.crashedOnBlock ? 1 : 0;
    }
    // The session did what it was meant to: the ship went on swinging and hit things.
    EXPECT_GT(crashes, 0);
    EXPECT_NE(original.shipX, midSwing().shipX);
}

TEST(GameStateValue, APickupTakenOnACopyIsStillThereOnTheOriginal)
{
    GameState original = states::inPlayAt({0.5f, 0.5f});
    original.cave.pickupCount = 2;
    original.cave.pickups[0] = {0.53f, 0.5f};
    original.cave.pickups[1] = {0.4f, 0.4f};
    original.cave.exit = {0.2f, 0.75f};
    original.shipVelX = 0.002f;
    const GameState before = original;

    GameState copy = original;
    RoundCave probe;
    FixtureCaves caves;
    int pass = 0;
    while (!copy.cave.pickupTaken(0) && pass++ < 100)
        runPass(copy, {}, probe, caves);

    ASSERT_TRUE(copy.cave.pickupTaken(0)) << "the copy never reached the pickup";
    EXPECT_EQ(copy.lives, before.lives + 1);
    EXPECT_FALSE(original.cave.pickupTaken(0));
    EXPECT_EQ(original.cave.pickupsLeft(), 2);
    EXPECT_EQ(original.lives, before.lives);
    EXPECT_EQ(original.effectCount, 0);
    EXPECT_TRUE(sameState(original, before));
}

} // namespace
