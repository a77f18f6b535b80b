#include "game/contacts.h"
#include "game/game_state.h"
#include "game/numbers.h"
#include "game/pass_rules.h"
#include "render/slots.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The rules that act on the contact tests' answers, over a probe that answers from a script
// and writes down every question in the order it was asked. No graphics card: the real
// questions on the real artwork are tested in contacts_test.cpp.
namespace {

class ScriptedProbe : public ContactProbe {
public:
    bool hook = false;
    bool shipOnWalls = false;
    bool shipOnBlocks = false;
    // One answer serves for all pickups asked about in a pass, since the point passed in is
    // ignored.
    bool pickups = false;
    bool exit = false;

    // Each question with the ship position it was asked from.
    std::vector<std::string> asked;
    // Entry i belongs to asked[i], as long as a test that clears one list does not go on to read
    // the other.
    std::vector<LevelPoint> seenFrom;

    // Each pass's mask starts with the walls.
    void maskWalls(const ContactView& view) override
    {
        note("walls", view);
        // The count restarts here because the wall mask opens a pass; without it, the first ship
        // question of a second pass would get the answer meant for the blocks.
        shipQuestions = 0;
    }
    bool hookTouches(const ContactView& view, LevelPoint) override
    {
        note("hook?", view);
        return hook;
    }
    // The ship is asked about twice a pass: against the walls, then with the blocks added.
    bool shipTouches(const ContactView& view) override
    {
        note("ship?", view);
        return ++shipQuestions == 1 ? shipOnWalls : shipOnBlocks;
    }
    void maskBlock(const ContactView& view, LevelPoint, bool) override { note("block", view); }
    void maskShip(const ContactView& view) override { note("ship", view); }
    bool pickupTouches(const ContactView& view, LevelPoint) override
    {
        note("pickup?", view);
        return pickups;
    }
    bool exitTouches(const ContactView& view, LevelPoint) override
    {
        note("exit?", view);
        return exit;
    }

private:
    int shipQuestions = 0;

    void note(const char* question, const ContactView& view)
    {
        asked.push_back(question);
        seenFrom.push_back(view.ship);
    }
};

class ContactRulesTest : public ::testing::Test {
protected:
    // Play with the scene in place, the ship at (0.5, 0.5) with five lives, the exit just
    // right of it.
    static GameState freshPlay()
    {
        GameState state = states::inPlayAt({0.5f, 0.5f});
        state.lives = 5;
        state.cave.exit = {0.51f, 0.5f};
        return state;
    }

    // The scene as the pass's scene rules would show it now.
    void showScene()
    {
        s.shown
            = {s.aspect - 1 + s.slideOffset, {s.shipX, s.shipY}, {s.hookX, s.hookY}, s.cave.exit, s.cave.pickupCount};
    }

    ContactEvents run()
    {
        showScene();
        return runAsShown();
    }

    ContactEvents runAsShown()
    {
        RuleRun rule(s);
        return runContactTests(rule.pass, probe);
    }

    void addBlock(LevelPoint at) { s.cave.blocks[s.cave.blockCount++] = {at.x, at.y, 0.001f, 0, 0, 0}; }

    GameState s = freshPlay();
    ScriptedProbe probe;
};

TEST_F(ContactRulesTest, QuestionsComeInTheirOrderAndABounceMovesTheShipBeforeTheBlocks)
{
    addBlock({0.52f, 0.5f});
    addBlock({0.9f, 0.5f}); // beyond the play square: never masked
    s.cave.pickups[0] = {0.48f, 0.5f};
    s.cave.pickups[1] = {0, 0}; // taken before: never asked about
    s.cave.pickupCount = 2;
    s.shipVelX = 0.002f;
    s.shipVelY = 0.001f;
    probe.shipOnWalls = true;

    const ContactEvents events = run();

    const std::vector<std::string> order = {"walls", "hook?", "ship?", "block", "ship?", "ship", "pickup?", "exit?"};
    EXPECT_EQ(probe.asked, order);
    ASSERT_EQ(probe.seenFrom.size(), order.size());
    const float bouncedX = 0.5f - 0.002f;
    const float bouncedY = 0.5f - 0.001f;
    // The walls and the ship's wall test from where the ship was; the blocks, the ship's
    // block test and the pickups from where the bounce put it; the exit where the pass
    // showed it.
    const float expectedX[] = {0.5f, 0.5f, 0.5f, bouncedX, bouncedX, bouncedX, bouncedX, 0.5f};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(probe.seenFrom[i].x, expectedX[i]);
        EXPECT_EQ(probe.seenFrom[i].y, expectedX[i] == 0.5f ? 0.5f : bouncedY);
    }
    EXPECT_TRUE(events.bounced);
    EXPECT_TRUE(events.crashedOnWall);
    EXPECT_EQ(s.lives, 4);
}

TEST_F(ContactRulesTest, HookIsReleasedOutOfRangeAnchoredOnRockAndAShortRopeDropped)
{
    struct Case {
        const char* name;
        float distance;
        bool active;
        float ropeLength;
        bool touches;
        bool activeAfter;
        float ropeAfter; // < 0: the distance itself
        bool anchored;
        bool released;
    };
    const Case cases[] = {
        {"flying in open space", 0.03f, true, 0, false, true, 0, false, false},
        {"strikes rock", 0.03f, true, 0, true, true, -1, true, false},
        {"beyond range is called back", 0.061f, true, 0, false, false, 0, false, true},
        {"beyond range on rock: called back, rope left", 0.061f, true, 0, true, false, -1, false, true},
        {"too short a rope is dropped", 0.009f, true, 0, true, false, -1, false, false},
        {"a held rope keeps its length", 0.03f, true, 0.02f, true, true, 0.02f, false, false},
        {"a stowed hook on rock only leaves its length", 0.03f, false, 0, true, false, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.hookActive = c.active;
        s.ropeLength = c.ropeLength;
        s.hookX = s.shipX + c.distance;
        s.hookVelX = 0.004f;
        probe.hook = c.touches;

        const ContactEvents events = run();

        EXPECT_EQ(s.hookActive, c.activeAfter);
        EXPECT_EQ(s.ropeLength, c.ropeAfter < 0 ? s.hookX - s.shipX : c.ropeAfter);
        EXPECT_EQ(s.hookVelX, c.ropeAfter < 0 ? 0.0f : 0.004f) << "only a new hold stops the hook";
        EXPECT_EQ(events.anchored, c.anchored);
        EXPECT_EQ(events.released, c.released);
    }
}

TEST_F(ContactRulesTest, OneTouchCostsOneLifeAndProtectionSparesTheNext)
{
    struct Case {
        const char* name;
        bool walls;
        bool blocks;
        std::int32_t protection;
        bool wasColliding;
        std::int32_t livesAfter;
        bool bounced;
    };
    const Case cases[] = {
        {"rock", true, false, 0, false, 4, true},
        {"rock and a block in one pass", true, true, 0, false, 4, true},
        {"a block only: no bounce", false, true, 0, false, 4, false},
        {"rock while protected", true, false, 200, false, 5, true},
        {"rock held since the last pass: no second bounce", true, false, 0, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.shipVelX = 0.002f;
        s.invulnerablePasses = c.protection;
        s.wasColliding = c.wasColliding;
        probe.shipOnWalls = c.walls;
        probe.shipOnBlocks = c.walls || c.blocks;

        const ContactEvents events = run();

        EXPECT_EQ(s.lives, c.livesAfter);
        EXPECT_EQ(events.bounced, c.bounced);
        EXPECT_EQ(s.shipX, c.bounced ? 0.5f - 0.002f : 0.5f);
        EXPECT_EQ(s.touchingWall, c.walls);
        EXPECT_EQ(s.wasColliding, c.walls);
        EXPECT_EQ(s.invulnerablePasses, c.livesAfter < 5 ? rules::protectionPasses : c.protection);
        EXPECT_EQ(s.effectCount, c.livesAfter < 5 ? 1 : 0);
        if (c.livesAfter < 5) {
            EXPECT_EQ(s.effects.slot[0], static_cast<float>(slotExplosion));
        }
    }
}

TEST_F(ContactRulesTest, TheLastLifeLostLeavesAndThenNothingCounts)
{
    s.lives = 1;
    probe.shipOnWalls = true;
    run();
    EXPECT_EQ(s.lives, 0);
    EXPECT_EQ(s.phase.mode, Mode::leaving);

    probe.asked.clear();
    s.lives = 3;
    s.invulnerablePasses = 0;
    s.wasColliding = false;
    s.hookActive = true;
    s.hookX = s.shipX + 0.07f;
    probe.hook = true;
    probe.exit = true;
    run();
    EXPECT_EQ(probe.asked, (std::vector<std::string>{"walls", "hook?"}));
    EXPECT_EQ(s.lives, 3);
    EXPECT_TRUE(s.hookActive) << "not even released";
    EXPECT_FALSE(s.exitReached);
    EXPECT_EQ(s.phase.mode, Mode::leaving);
}

TEST_F(ContactRulesTest, PickupsAsShownAreTakenOnceAndTheExitKeepsItsResultOutOfSight)
{
    s.cave.pickups[0] = {0.49f, 0.5f};
    s.cave.pickups[1] = {0.51f, 0.5f};
    s.cave.pickupCount = 2;
    probe.pickups = true;
    probe.exit = true;

    showScene();
    // A cave loaded after the scene was recorded: only what the pass showed is tested.
    s.shown.pickupCount = 1;
    const ContactEvents events = runAsShown();

    EXPECT_EQ(events.pickupsTaken, 1);
    EXPECT_EQ(s.lives, 6);
    EXPECT_EQ(s.cave.pickups[0].x, 0.0f);
    EXPECT_EQ(s.cave.pickups[1].x, 0.51f);
    ASSERT_EQ(s.effectCount, 1);
    EXPECT_EQ(s.effects.age[0], rules::pickupEffectAge);
    EXPECT_EQ(s.effects.x[0], 0.49f);
    EXPECT_TRUE(s.exitReached);

    // The exit far above the play square is not asked about and keeps its last answer.
    s.cave.exit = {0.5f, 0.2f};
    probe.exit = false;
    probe.asked.clear();
    run();
    EXPECT_EQ(std::count(probe.asked.begin(), probe.asked.end(), "exit?"), 0);
    EXPECT_TRUE(s.exitReached);
}

} // namespace
