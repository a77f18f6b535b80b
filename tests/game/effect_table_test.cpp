/*
 * Checks through spawnEffect how rows are handed out: an age of zero marks a row as free, the
 * lowest free row is filled first, and effectCount grows only when no row below it is free, up to
 * 99.
 */
#include "support/game_states.h"

#include <gtest/gtest.h>

// The effect table without drawing; how effects age and show is in hud_test.cpp.
namespace {

class EffectTableTest : public ::testing::Test {
protected:
    // Built anew for each test, so the expected counts start from an empty table.
    GameState s = states::inPlayAt({0.5f, 0.5f});
};

TEST_F(EffectTableTest, SpawnsAppendRowsInOrder)
{
    spawnEffect(s, -3, 23, 0.25f, 0.5f);
    spawnEffect(s, 0.1f, 22, 0.75f, 0.125f);

    ASSERT_EQ(s.effectCount, 2);
    EXPECT_EQ(s.effects.age[0], -3.0f);
    EXPECT_EQ(s.effects.slot[0], 23.0f);
    EXPECT_EQ(s.effects.x[0], 0.25f);
    EXPECT_EQ(s.effects.y[0], 0.5f);
    EXPECT_EQ(s.effects.age[1], 0.1f);
    EXPECT_EQ(s.effects.slot[1], 22.0f);
    EXPECT_EQ(s.effects.x[1], 0.75f);
    EXPECT_EQ(s.effects.y[1], 0.125f);
}

TEST_F(EffectTableTest, FreedRowIsReusedBeforeTheTableGrows)
{
    for (int i = 0; i < 4; ++i)
        spawnEffect(s, 0.1f, 22, 0.1f * static_cast<float>(i), 0);
    s.effects.age[2] = 0;
    // Freed after row 2, so reuse of row 1 shows that the lowest index wins, not the row freed
    // first.
    s.effects.age[1] = 0;

    spawnEffect(s, -3, 23, 0.9f, 0.9f);

    EXPECT_EQ(s.effectCount, 4);
    EXPECT_EQ(s.effects.age[1], -3.0f);
    EXPECT_EQ(s.effects.x[1], 0.9f);
    EXPECT_EQ(s.effects.age[2], 0.0f);
}

TEST_F(EffectTableTest, NinetyNineRowsAtMostAndTheOverflowIsDropped)
{
    for (int i = 0; i < 120; ++i)
        spawnEffect(s, 0.1f, 22, 0.5f, 0.5f);

    EXPECT_EQ(s.effectCount, 99);
    EXPECT_EQ(s.effects.age[98], 0.1f);
    // Row 99 exists but stays zero: spawns 100 to 120 write nothing, not even there.
    EXPECT_EQ(s.effects.age[99], 0.0f);
    EXPECT_EQ(s.effects.x[99], 0.0f);

    // A row freed in the middle takes the next effect.
    s.effects.age[57] = 0;
    spawnEffect(s, -3, 23, 0.25f, 0.75f);
    EXPECT_EQ(s.effectCount, 99);
    EXPECT_EQ(s.effects.age[57], -3.0f);
    EXPECT_EQ(s.effects.y[57], 0.75f);
}

TEST_F(EffectTableTest, AnEffectOfAgeZeroTakesARowThatStaysFree)
{
    spawnEffect(s, 0, 22, 0.5f, 0.5f);
    EXPECT_EQ(s.effectCount, 1);

    // Row 0 still has age 0, so this overwrites it and the count stays 1.
    spawnEffect(s, 0.1f, 22, 0.25f, 0.25f);
    EXPECT_EQ(s.effectCount, 1);
    EXPECT_EQ(s.effects.x[0], 0.25f);
}

} // namespace
