#include "play_fixture.h"

#include <cmath>
#include <cstdint>

// The contact tests that end every play pass, run for real: walls into the stencil, each
// object drawn over it inside an occlusion query. The fixture ship's hull reaches 0.0075
// level units from its centre (its quad 0.01), the hook 0.00375, a pickup 0.00625, the
// exit and the blocks 0.01.
namespace {

using namespace play;

class ContactsTest : public PlayFixture {
protected:
    // Runs the section on an empty screen and checks what it must leave behind: colour
    // writes on, alpha and stencil tests off, and nothing drawn that a player would see.
    void runContactsChecked()
    {
        clearScreen();
        runContacts();

        GLboolean colourWrites[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
        for (const GLboolean write : colourWrites)
            EXPECT_TRUE(write) << "colour writes are turned back on";
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        const std::vector<std::uint8_t> screen = pixelsIn(0, 0, 800, 600);
        std::size_t drawn = 0;
        for (const std::uint8_t byte : screen)
            drawn += byte != 0;
        EXPECT_EQ(drawn, 0u) << "the tests draw with colour writes off";
    }

    void expectCrashEffect(int row, float x, float y)
    {
        EXPECT_EQ(s.effects.age[row], -3.0f);
        EXPECT_EQ(s.effects.slot[row], static_cast<float>(slotExplosion));
        EXPECT_EQ(s.effects.x[row], x);
        EXPECT_EQ(s.effects.y[row], y);
    }

    // A wall box that begins offset to the right of the ship and runs on well past it.
    Box wallFrom(float offset) const { return nearShip(offset, -0.05f, offset + 0.05f, 0.05f); }
};

TEST_F(ContactsTest, HookAnchorsOnWallsIsReleasedOutOfRangeAndDropsAShortRope)
{
    const float justBeyondRange = std::nextafter(0.06f, 1.0f);
    struct Case {
        const char* name;
        float shipX;
        // The hook's distance to the right of the ship, and whether a wall begins there.
        float distance;
        bool onWall;
        bool active;
        float ropeLength;
        bool activeAfter;
        bool anchors;
    };
    const Case cases[] = {
        {"flying hook strikes a wall", 0.5f, 0.03f, true, true, 0, true, true},
        {"flying hook in open space flies on", 0.5f, 0.03f, false, true, 0, true, false},
        {"exactly at the range it flies on", 0, 0.06f, false, true, 0, true, false},
        {"just beyond the range it is released", 0, justBeyondRange, false, true, 0, false, false},
        {"released and anchored in one pass ends dropped", 0.5f, 0.065f, true, true, 0, false, true},
        {"a rope shorter than 0.01 drops the hook", 0.5f, 0.0095f, true, true, 0, false, true},
        {"a rope just over 0.01 holds", 0.5f, 0.0105f, true, true, 0, true, true},
        {"an anchored hook keeps its rope", 0.5f, 0.03f, true, true, 0.02f, true, false},
        {"a stowed hook on a wall leaves a rope", 0.5f, 0.03f, true, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.shipX = c.shipX;
        s.hookX = s.shipX + c.distance;
        s.hookActive = c.active;
        s.ropeLength = c.ropeLength;
        s.hookVelX = 0.004f;
        s.hookVelY = 0.001f;
        if (c.onWall)
            setWalls({wallFrom(c.distance)});
        else
            setWalls({});

        runContactsChecked();

        EXPECT_EQ(s.hookActive, c.activeAfter);
        if (c.anchors) {
            // The distance from the ship, in single precision.
            EXPECT_EQ(s.ropeLength, s.hookX - s.shipX);
            EXPECT_EQ(s.hookVelX, 0.0f);
            EXPECT_EQ(s.hookVelY, 0.0f);
        } else {
            EXPECT_EQ(s.ropeLength, c.ropeLength);
            EXPECT_EQ(s.hookVelX, 0.004f) << "only anchoring stops the hook";
            EXPECT_EQ(s.hookVelY, 0.001f);
        }
        EXPECT_EQ(s.hookX, s.shipX + c.distance) << "the tests never move the hook";
        EXPECT_FALSE(s.touchingWall) << "the wall is clear of the ship";
        EXPECT_EQ(s.lives, 9);
    }
}

TEST_F(ContactsTest, WallContactBouncesOnItsFirstPassAndCostsALifePerProtectionSpan)
{
    struct Case {
        const char* name;
        std::int32_t invulnerablePasses;
        std::int32_t livesAfter;
        std::int32_t invulnerableAfter;
    };
    const Case cases[] = {
        {"unprotected: a life is lost", 0, 8, 500},
        {"protected: no life is lost", 200, 9, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.shipVelX = 0.001f;
        s.shipVelY = 0.0005f;
        s.invulnerablePasses = c.invulnerablePasses;
        setWalls({wallFrom(0.005f)});

        runContactsChecked();

        // Stepped back by one pass's motion, and sent back the way it came at half speed.
        EXPECT_EQ(s.shipX, 0.5f - 0.001f);
        EXPECT_EQ(s.shipY, 0.5f - 0.0005f);
        EXPECT_EQ(s.shipVelX, -0.0005f);
        EXPECT_EQ(s.shipVelY, -0.00025f);
        EXPECT_TRUE(s.wasColliding);
        EXPECT_TRUE(s.touchingWall) << "no hook can be fired while touching";
        EXPECT_EQ(s.lives, c.livesAfter);
        EXPECT_EQ(s.invulnerablePasses, c.invulnerableAfter);
        EXPECT_EQ(s.phase.mode, Mode::play);
        if (c.invulnerablePasses == 0) {
            ASSERT_EQ(s.effectCount, 1);
            // At the ship's place after the bounce.
            expectCrashEffect(0, s.shipX, s.shipY);
        } else {
            EXPECT_EQ(s.effectCount, 0);
        }
    }

    // A contact that lasts.
    s = freshPlay();
    s.shipVelX = 0.001f;

    runContactsChecked();
    const float bouncedX = s.shipX;
    ASSERT_EQ(s.lives, 8);
    ASSERT_EQ(s.invulnerablePasses, 500);

    // Still against the wall: no second bounce, and no life while protected (the play
    // pass counts the protection down; 1 is its last pass).
    for (const std::int32_t protection : {500, 250, 1}) {
        SCOPED_TRACE(protection);
        s.invulnerablePasses = protection;
        runContactsChecked();
        EXPECT_EQ(s.shipX, bouncedX);
        EXPECT_EQ(s.shipVelX, -0.0005f);
        EXPECT_TRUE(s.touchingWall);
        EXPECT_EQ(s.lives, 8);
        EXPECT_EQ(s.invulnerablePasses, protection);
    }

    // Protection over while the contact lasts: one more life, still no bounce.
    s.invulnerablePasses = 0;
    runContactsChecked();
    EXPECT_EQ(s.shipX, bouncedX);
    EXPECT_EQ(s.lives, 7);
    EXPECT_EQ(s.invulnerablePasses, 500);
    ASSERT_EQ(s.effectCount, 2);
    expectCrashEffect(1, bouncedX, 0.5f);

    // Clear of the wall, then back on it: a fresh contact bounces again.
    s.shipX = 0.4f;
    runContactsChecked();
    EXPECT_FALSE(s.wasColliding);
    EXPECT_FALSE(s.touchingWall);
    s.shipX = bouncedX;
    runContactsChecked();
    EXPECT_EQ(s.shipX, bouncedX + 0.0005f);
    EXPECT_EQ(s.shipVelX, 0.00025f);
    EXPECT_EQ(s.lives, 7) << "still protected";
}

TEST_F(ContactsTest, BlocksCostALifeWithoutBounceAndNeverHoldTheHook)
{
    struct Case {
        const char* name;
        float blockOffset;
        bool wallToo;
        std::int32_t invulnerablePasses;
        std::int32_t livesAfter;
        bool bounced;
    };
    const Case cases[] = {
        {"block on the ship", 0.012f, false, 0, 8, false},
        {"block on the ship while protected", 0.012f, false, 100, 9, false},
        {"block and wall at once cost one life", 0.012f, true, 0, 8, true},
        {"block clear of the ship", 0.025f, false, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.shipVelX = 0.001f;
        s.invulnerablePasses = c.invulnerablePasses;
        addBlock({s.shipX + c.blockOffset, s.shipY}, 0.001f, 0);
        if (c.wallToo)
            setWalls({nearShip(-0.05f, 0.005f, 0.05f, 0.05f)});
        else
            setWalls({});

        runContactsChecked();

        EXPECT_EQ(s.lives, c.livesAfter);
        EXPECT_EQ(s.shipX, c.bounced ? 0.5f - 0.001f : 0.5f);
        EXPECT_EQ(s.touchingWall, c.wallToo) << "only walls block firing";
        EXPECT_EQ(s.wasColliding, c.wallToo);
        if (c.livesAfter < 9) {
            EXPECT_EQ(s.invulnerablePasses, 500);
            ASSERT_EQ(s.effectCount, 1);
            expectCrashEffect(0, s.shipX, s.shipY);
        } else {
            EXPECT_EQ(s.effectCount, 0);
        }
    }

    // The hook is tested before the blocks join the mask: it flies through them.
    s = freshPlay();
    addBlock({s.shipX + 0.03f, s.shipY}, 0.001f, 0);
    setWalls({});
    s.hookActive = true;
    s.hookX = s.shipX + 0.03f;
    runContactsChecked();
    EXPECT_TRUE(s.hookActive);
    EXPECT_EQ(s.ropeLength, 0.0f);
}

TEST_F(ContactsTest, PickupsAndTheExitCountWhereTheyOverlapWallsBlocksOrTheShip)
{
    // The pickup sits right of the ship, the exit left of it; the ship itself touches nothing.
    struct Case {
        const char* name;
        float pickupOffset;
        float exitOffset;
        bool walls;
        bool blocks;
        bool reached;
    };
    const Case cases[] = {
        {"over the ship", 0.012f, -0.012f, false, false, true},
        {"over a wall", 0.05f, -0.05f, true, false, true},
        {"over a block", 0.05f, -0.05f, false, true, true},
        {"over open space", 0.05f, -0.05f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.lives = 5;
        s.exitReached = !c.reached;
        const LevelPoint pickup{s.shipX + c.pickupOffset, s.shipY};
        addPickup(pickup);
        s.cave.exit = {s.shipX + c.exitOffset, s.shipY};
        if (c.walls)
            setWalls({nearShip(0.048f, -0.01f, 0.06f, 0.01f), nearShip(-0.06f, -0.01f, -0.048f, 0.01f)});
        else
            setWalls({});
        if (c.blocks) {
            addBlock({pickup.x + 0.012f, pickup.y}, 0, 0.001f);
            addBlock({s.cave.exit.x - 0.012f, pickup.y}, 0.001f, 0);
        }

        runContactsChecked();

        EXPECT_EQ(s.exitReached, c.reached);
        EXPECT_EQ(s.lives, c.reached ? 6 : 5) << "a pickup is a life";
        EXPECT_FALSE(s.touchingWall);
        if (c.reached) {
            EXPECT_EQ(s.cave.pickups[0].x, 0.0f) << "taken pickups are emptied";
            EXPECT_EQ(s.cave.pickups[0].y, 0.0f);
            ASSERT_EQ(s.effectCount, 1);
            EXPECT_EQ(s.effects.age[0], 0.1f);
            EXPECT_EQ(s.effects.slot[0], static_cast<float>(slotPickup));
            EXPECT_EQ(s.effects.x[0], pickup.x);
            EXPECT_EQ(s.effects.y[0], pickup.y);
        } else {
            EXPECT_EQ(s.cave.pickups[0].x, pickup.x);
            EXPECT_EQ(s.effectCount, 0);
        }
    }

    // Only as many pickups as the pass's picture showed are tested: a cave loaded after the
    // scene was recorded waits for the next pass.
    setWalls({});
    s = freshPlay();
    s.lives = 5;
    addPickup({s.shipX + 0.012f, s.shipY});
    addPickup({s.shipX - 0.012f, s.shipY});
    showScene();
    s.shown.pickupCount = 1;
    runContactsAsShown();
    EXPECT_EQ(s.lives, 6);
    EXPECT_EQ(s.cave.pickups[1].x, s.shipX - 0.012f);
}

TEST_F(ContactsTest, LosingTheLastLifeLeavesThenNothingCountsYetAPickupInTheSamePassDoes)
{
    struct Case {
        const char* name;
        bool wall;
        bool block;
        bool pickup;
        std::int32_t livesAfter;
    };
    const Case cases[] = {
        {"wall", true, false, false, 0},
        {"block", false, true, false, 0},
        {"wall, then a pickup", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        s.lives = 1;
        setWalls({});
        if (c.wall)
            setWalls({wallFrom(0.005f)});
        if (c.block)
            addBlock({s.shipX + 0.012f, s.shipY}, 0.001f, 0);
        if (c.pickup)
            addPickup({s.shipX - 0.012f, s.shipY});

        runContactsChecked();

        EXPECT_EQ(s.phase.mode, Mode::leaving);
        EXPECT_EQ(s.lives, c.livesAfter);
        if (c.pickup) {
            EXPECT_EQ(s.cave.pickups[0].x, 0.0f);
        }
    }

    // From then on nothing counts until the game has been left. Everything is set to
    // count: the ship on a wall, the hook far out on the wall, a block, a pickup and the
    // exit on the ship.
    s = freshPlay();
    s.phase.mode = Mode::leaving;
    setWalls({nearShip(0.005f, -0.05f, 0.1f, 0.05f)});
    addBlock({s.shipX, s.shipY + 0.012f}, 0.001f, 0);
    addPickup({s.shipX - 0.012f, s.shipY});
    s.cave.exit = {s.shipX, s.shipY - 0.012f};
    s.hookActive = true;
    s.hookX = s.shipX + 0.07f;
    s.hookVelX = 0.004f;
    s.shipVelX = 0.001f;
    s.lives = 3;

    for (const bool exitReached : {false, true}) {
        SCOPED_TRACE(exitReached);
        s.exitReached = exitReached;

        runContactsChecked();

        EXPECT_EQ(s.exitReached, exitReached) << "kept";
        EXPECT_EQ(s.lives, 3);
        EXPECT_EQ(s.invulnerablePasses, 0);
        EXPECT_EQ(s.shipX, 0.5f) << "no bounce";
        EXPECT_FALSE(s.wasColliding);
        EXPECT_FALSE(s.touchingWall);
        EXPECT_TRUE(s.hookActive) << "not even released";
        EXPECT_EQ(s.ropeLength, 0.0f);
        EXPECT_EQ(s.hookVelX, 0.004f);
        EXPECT_EQ(s.cave.pickups[0].x, s.shipX - 0.012f);
        EXPECT_EQ(s.effectCount, 0);
        EXPECT_EQ(s.phase.mode, Mode::leaving);
    }
}

TEST_F(ContactsTest, ObjectsExactlyOnATestWindowBoundAreNotTested)
{
    // Walls everywhere: whatever is tested counts. The ship stands still, so its bounce
    // moves nothing.
    setWalls({{-0.125f, -0.125f, 0.875f, 0.875f}});
    struct Case {
        const char* name;
        float offsetX;
        float offsetY;
        bool tested;
    };
    const Case cases[] = {
        {"right bound", 0.75f, 0, false},
        {"inside the right bound", 0.72f, 0, true},
        {"left bound", -0.75f, 0, false},
        {"inside the left bound", -0.72f, 0, true},
        {"upper bound", 0, 1.0f, false},
        {"inside the upper bound", 0, 0.97f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        const LevelPoint at = atScreenOffset(c.offsetX, c.offsetY);
        addPickup(at);
        s.cave.exit = at;
        // An exit that is not tested keeps its last result, whatever it was.
        s.exitReached = !c.tested;

        runContactsChecked();

        EXPECT_EQ(s.cave.pickups[0].x == 0, c.tested) << "pickup taken";
        EXPECT_TRUE(s.exitReached);
    }

    // A block goes into the mask only inside the window; a pickup beside it shows whether
    // it did.
    setWalls({});
    for (const float blockOffset : {0.75f, 0.74f}) {
        SCOPED_TRACE(blockOffset);
        s = freshPlay();
        addBlock(atScreenOffset(blockOffset, 0.3f), 0.001f, 0);
        addPickup(atScreenOffset(0.71f, 0.3f));

        runContactsChecked();

        EXPECT_EQ(s.cave.pickups[0].x == 0, blockOffset < 0.75f);
    }
}

TEST_F(ContactsTest, FaintTexelsAreOpenSpace)
{
    struct Case {
        const char* name;
        float wallOffset;
        std::uint8_t wallAlpha;
        bool contact;
    };
    const Case cases[] = {
        // 25 / 255 is just below 0.1, 26 / 255 just above.
        {"faint wall over the hull", 0, 25, false},
        {"barely solid wall over the hull", 0, 26, true},
        {"solid wall over the ship's clear margin only", 0.0085f, 255, false},
        {"solid wall over the hull's edge", 0.005f, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = freshPlay();
        setWalls({wallFrom(c.wallOffset)}, c.wallAlpha);

        runContactsChecked();

        EXPECT_EQ(s.touchingWall, c.contact);
        EXPECT_EQ(s.lives, c.contact ? 8 : 9);
    }
}

TEST_F(ContactsTest, SceneSlidOffFindsNothingAndForgetsTheExit)
{
    setWalls({{-0.125f, -0.125f, 0.875f, 0.875f}});
    addBlock({s.shipX + 0.012f, s.shipY}, 0.001f, 0);
    addPickup({s.shipX - 0.012f, s.shipY});
    s.cave.exit = {s.shipX, s.shipY};
    s.exitReached = true;
    s.hookActive = true;
    s.hookX = s.shipX + 0.03f;
    s.shipVelX = 0.001f;
    s.slideOffset = -2;

    runContactsChecked();

    EXPECT_EQ(s.sceneOffsetX, -2.25f);
    EXPECT_FALSE(s.exitReached);
    EXPECT_EQ(s.lives, 9);
    EXPECT_FALSE(s.touchingWall);
    EXPECT_EQ(s.shipX, 0.5f);
    EXPECT_EQ(s.ropeLength, 0.0f);
    EXPECT_TRUE(s.hookActive);
    EXPECT_EQ(s.cave.pickups[0].x, s.shipX - 0.012f);
}

} // namespace
