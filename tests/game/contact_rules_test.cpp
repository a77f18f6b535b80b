/*
 * Places the ship, hook, blocks, pickups and exit by hand, runs contact passes through
 * game.runContactTests, and compares the returned events, the game's fields and the list of
 * questions with what the rules call for. The game and the tests work on one sprite object, so
 * what a test places there is what the pass sees, and a taken pickup can be read back from it. A
 * pass reads the recorded picture as well as the live fields, so the picture has to be recorded
 * first. Positions matter only to the rules on distance and the play square, because the scripted
 * answers ignore them.
 */
#include "game/contacts.h"
#include "game/game.h"
#include "game/numbers.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// Holds a game in mid-play with the ship at the centre of the level, the hook on the ship and the
// exit 0.01 to its right, near enough to be asked about.
class ContactRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.sprite = sprite;
        game.aspect = 0.75f;
        game.menuSlide = rules::menuSlideAway;
        game.lives = 5;
        game.shipX = 0.5f;
        game.shipY = 0.5f;
        game.hookX = game.shipX;
        game.hookY = game.shipY;
        sprite->exitPosition = {0.51f, 0.5f};
    }

    // The pass's picture, as the scene's rules would record it now.
    void recordPicture()
    {
        // With the aspect at 0.75 and no slide this gives 0.75 - 1 + 0 = -0.25.
        game.picture.sceneOffsetX = game.aspect - 1 + game.slideOffset;
        game.picture.ship = {game.shipX, game.shipY};
        game.picture.hook = {game.hookX, game.hookY};
        game.picture.exit = sprite->exitPosition;
        game.picture.pickupCount = sprite->pickupCount;
    }

    // Records the picture afresh on each call, so a test that needs a picture differing from the
    // live state must call runContactTests itself.
    ContactEvents run()
    {
        recordPicture();
        return game.runContactTests(probe);
    }

    void addBlock(LevelPoint at)
    {
        const int i = sprite->blockCount++;
        sprite->blockX[i] = at.x;
        sprite->blockY[i] = at.y;
        sprite->blockVelX[i] = 0.001f;
    }

    std::shared_ptr<CCSprite> sprite = std::make_shared<CCSprite>();
    CCGame game{nullptr, 800, 600};
    ScriptedProbe probe;
};

// The full order of a pass is pinned here, with one block and one pickup left out so that a
// missing range or taken check would show up as an extra question.
TEST_F(ContactRulesTest, QuestionsComeInTheirOrderAndABounceMovesTheShipBeforeTheBlocks)
{
    addBlock({0.52f, 0.5f});
    addBlock({0.9f, 0.5f}); // beyond the play square: never masked
    sprite->pickupPositions[0] = {0.48f, 0.5f};
    sprite->pickupPositions[1] = {0, 0}; // taken before: never asked about
    sprite->pickupCount = 2;
    game.shipVelX = 0.002f;
    game.shipVelY = 0.001f;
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
        // The X value doubles as the mark of which position applies: 0.5 means before the bounce,
        // and 0.498 means after it, where Y is 0.499.
        EXPECT_EQ(probe.seenFrom[i].y, expectedX[i] == 0.5f ? 0.5f : bouncedY);
    }
    EXPECT_TRUE(events.bounced);
    EXPECT_TRUE(events.crashedOnWall);
    EXPECT_EQ(game.lives, 4);
}

// The rules overlap, so several cases combine them. A hook at 0.061 on rock is called back for its
// range, yet the touch still finds a rope length of 0 and sets it to the distance; it is not
// reported as anchored, because the hook was no longer active by then.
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
        game.hookActive = c.active;
        game.ropeLength = c.ropeLength;
        // The hook stays level with the ship, so the distance between them is just the difference
        // in X.
        game.hookX = game.shipX + c.distance;
        game.hookVelX = 0.004f;
        probe.hook = c.touches;

        const ContactEvents events = run();

        EXPECT_EQ(game.hookActive, c.activeAfter);
        // The expected length is subtracted from the stored positions rather than taken from
        // c.distance, because adding 0.5 in single precision rounds it.
        EXPECT_EQ(game.ropeLength, c.ropeAfter < 0 ? game.hookX - game.shipX : c.ropeAfter);
        // A negative ropeAfter also marks a new hold, which sets the hook's speed to 0; a rope
        // that already had a length, such as 0.02, leaves it at 0.004.
        EXPECT_EQ(game.hookVelX, c.ropeAfter < 0 ? 0.0f : 0.004f) << "only a new hold stops the hook";
        EXPECT_EQ(events.anchored, c.anchored);
        EXPECT_EQ(events.released, c.released);
    }
}

// The bounce depends on the wall contact being new, the lost life on protection having run out. So
// rock held since the last pass costs a life without a bounce, while fresh rock under protection
// bounces the ship and costs nothing.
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
        // A pass changes lives, effects, position, speed and protection, so each case sets them
        // again; protection left from the first case would spare the second.
        game.lives = 5;
        game.effectCount = 0;
        game.shipX = 0.5f;
        game.shipVelX = 0.002f;
        game.invulnerableFrames = c.protection;
        game.wasColliding = c.wasColliding;
        probe.shipOnWalls = c.walls;
        // The walls stay in the mask when blocks are added, so a ship on rock must also answer yes
        // the second time. No block is placed in this test; the answer alone stands for one.
        probe.shipOnBlocks = c.walls || c.blocks;

        const ContactEvents events = run();

        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(events.bounced, c.bounced);
        EXPECT_EQ(game.shipX, c.bounced ? 0.5f - 0.002f : 0.5f);
        EXPECT_EQ(game.touchingWall, c.walls);
        EXPECT_EQ(game.wasColliding, c.walls);
        // A lost life starts the full span; otherwise the count is left as it was, 200 staying
        // 200, since the pass does not count it down.
        EXPECT_EQ(game.invulnerableFrames, c.livesAfter < 5 ? rules::protectionFrames : c.protection);
        EXPECT_EQ(game.effectCount, c.livesAfter < 5 ? 1 : 0);
        if (c.livesAfter < 5) {
            EXPECT_EQ(game.effects.slot[0], static_cast<float>(slotExplosion));
        }
    }
}

TEST_F(ContactRulesTest, TheLastLifeLostLeavesAndThenNothingCounts)
{
    game.lives = 1;
    probe.shipOnWalls = true;
    run();
    EXPECT_EQ(game.lives, 0);
    EXPECT_TRUE(game.leaveRequested);

    // The game is now leaving. Lives, protection and the collision flag are put back so that
    // nothing else could explain a life being kept, and the hook is set at 0.07, out of range.
    probe.asked.clear();
    game.lives = 3;
    game.invulnerableFrames = 0;
    game.wasColliding = false;
    game.hookActive = true;
    game.hookX = game.shipX + 0.07f;
    probe.hook = true;
    probe.exit = true;
    run();
    // The hook question is still asked, but its answer changes nothing, and the pass stops before
    // the ship, pickups and exit.
    EXPECT_EQ(probe.asked, (std::vector<std::string>{"walls", "hook?"}));
    EXPECT_EQ(game.lives, 3);
    EXPECT_TRUE(game.hookActive) << "not even released";
    EXPECT_FALSE(game.exitReached);
}

TEST_F(ContactRulesTest, PickupsAsShownAreTakenOnceAndTheExitKeepsItsResultOutOfSight)
{
    sprite->pickupPositions[0] = {0.49f, 0.5f};
    sprite->pickupPositions[1] = {0.51f, 0.5f};
    sprite->pickupCount = 2;
    probe.pickups = true;
    probe.exit = true;

    recordPicture();
    // A cave loaded after the scene was recorded: only what the pass showed is tested.
    game.picture.pickupCount = 1;
    // Called directly, because run() would record the picture again and put the pickup count back
    // to 2.
    const ContactEvents events = game.runContactTests(probe);

    EXPECT_EQ(events.pickupsTaken, 1);
    EXPECT_EQ(game.lives, 6);
    EXPECT_EQ(sprite->pickupPositions[0].x, 0.0f);
    EXPECT_EQ(sprite->pickupPositions[1].x, 0.51f);
    // Stops the test here if no effect was added, since the next lines read entry 0.
    ASSERT_EQ(game.effectCount, 1);
    EXPECT_EQ(game.effects.age[0], rules::pickupEffectAge);
    EXPECT_EQ(game.effects.x[0], 0.49f);
    EXPECT_TRUE(game.exitReached);

    // The exit far above the play square is not asked about and keeps its last answer.
    sprite->exitPosition = {0.5f, 0.2f};
    // The answer is turned to no, so exitReached could stay true only if the question was never
    // put.
    probe.exit = false;
    probe.asked.clear();
    run();
    EXPECT_EQ(std::count(probe.asked.begin(), probe.asked.end(), "exit?"), 0);
    EXPECT_TRUE(game.exitReached);
}

} // namespace
