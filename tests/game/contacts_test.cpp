#include "play_fixture.h"

#include <cmath>
#include <cstdint>

// The contact tests that end every play frame, run for real: walls into the stencil, each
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
        EXPECT_EQ(game.effects.age[row], -3.0f);
        EXPECT_EQ(game.effects.slot[row], static_cast<float>(slotExplosion));
        EXPECT_EQ(game.effects.x[row], x);
        EXPECT_EQ(game.effects.y[row], y);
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
        {"released and anchored in one frame ends dropped", 0.5f, 0.065f, true, true, 0, false, true},
        {"a rope shorter than 0.01 drops the hook", 0.5f, 0.0095f, true, true, 0, false, true},
        {"a rope just over 0.01 holds", 0.5f, 0.0105f, true, true, 0, true, true},
        {"an anchored hook keeps its rope", 0.5f, 0.03f, true, true, 0.02f, true, false},
        {"a stowed hook on a wall leaves a rope", 0.5f, 0.03f, true, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.shipX = c.shipX;
        game.hookX = game.shipX + c.distance;
        game.hookY = game.shipY;
        game.hookActive = c.active;
        game.ropeLength = c.ropeLength;
        game.hookVelX = 0.004f;
        game.hookVelY = 0.001f;
        if (c.onWall)
            setWalls({wallFrom(c.distance)});
        else
            setWalls({});

        runContactsChecked();

        EXPECT_EQ(game.hookActive, c.activeAfter);
        if (c.anchors) {
            // The distance from the ship, in single precision.
            EXPECT_EQ(game.ropeLength, game.hookX - game.shipX);
            EXPECT_EQ(game.hookVelX, 0.0f);
            EXPECT_EQ(game.hookVelY, 0.0f);
        } else {
            EXPECT_EQ(game.ropeLength, c.ropeLength);
            EXPECT_EQ(game.hookVelX, 0.004f) << "only anchoring stops the hook";
            EXPECT_EQ(game.hookVelY, 0.001f);
        }
        EXPECT_EQ(game.hookX, game.shipX + c.distance) << "the tests never move the hook";
        EXPECT_FALSE(game.touchingWall) << "the wall is clear of the ship";
        EXPECT_EQ(game.lives, 9);
    }
}

TEST_F(ContactsTest, WallContactBouncesOnItsFirstFrameAndCostsALifePerProtectionSpan)
{
    struct Case {
        const char* name;
        std::int32_t invulnerableFrames;
        std::int32_t livesAfter;
        std::int32_t invulnerableAfter;
    };
    const Case cases[] = {
        {"unprotected: a life is lost", 0, 8, 500},
        {"protected: no life is lost", 200, 9, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.shipX = 0.5f;
        game.shipY = 0.5f;
        game.shipVelX = 0.001f;
        game.shipVelY = 0.0005f;
        game.lives = 9;
        game.effectCount = 0;
        game.wasColliding = false;
        game.touchingWall = false;
        game.invulnerableFrames = c.invulnerableFrames;
        setWalls({wallFrom(0.005f)});

        runContactsChecked();

        // Stepped back by one frame's motion, and sent back the way it came at half speed.
        EXPECT_EQ(game.shipX, 0.5f - 0.001f);
        EXPECT_EQ(game.shipY, 0.5f - 0.0005f);
        EXPECT_EQ(game.shipVelX, -0.0005f);
        EXPECT_EQ(game.shipVelY, -0.00025f);
        EXPECT_TRUE(game.wasColliding);
        EXPECT_TRUE(game.touchingWall) << "no hook can be fired while touching";
        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(game.invulnerableFrames, c.invulnerableAfter);
        EXPECT_FALSE(game.leaveRequested);
        if (c.invulnerableFrames == 0) {
            ASSERT_EQ(game.effectCount, 1);
            // At the ship's place after the bounce.
            expectCrashEffect(0, game.shipX, game.shipY);
        } else {
            EXPECT_EQ(game.effectCount, 0);
        }
    }

    // A contact that lasts.
    game.shipX = 0.5f;
    game.shipY = 0.5f;
    game.shipVelX = 0.001f;
    game.shipVelY = 0;
    game.lives = 9;
    game.effectCount = 0;
    game.wasColliding = false;
    game.invulnerableFrames = 0;

    runContactsChecked();
    const float bouncedX = game.shipX;
    ASSERT_EQ(game.lives, 8);
    ASSERT_EQ(game.invulnerableFrames, 500);

    // Still against the wall: no second bounce, and no life while protected (the play
    // frame counts the protection down; 1 is its last frame).
    for (const std::int32_t protection : {500, 250, 1}) {
        SCOPED_TRACE(protection);
        game.invulnerableFrames = protection;
        runContactsChecked();
        EXPECT_EQ(game.shipX, bouncedX);
        EXPECT_EQ(game.shipVelX, -0.0005f);
        EXPECT_TRUE(game.touchingWall);
        EXPECT_EQ(game.lives, 8);
        EXPECT_EQ(game.invulnerableFrames, protection);
    }

    // Protection over while the contact lasts: one more life, still no bounce.
    game.invulnerableFrames = 0;
    runContactsChecked();
    EXPECT_EQ(game.shipX, bouncedX);
    EXPECT_EQ(game.lives, 7);
    EXPECT_EQ(game.invulnerableFrames, 500);
    ASSERT_EQ(game.effectCount, 2);
    expectCrashEffect(1, bouncedX, 0.5f);

    // Clear of the wall, then back on it: a fresh contact bounces again.
    game.shipX = 0.4f;
    runContactsChecked();
    EXPECT_FALSE(game.wasColliding);
    EXPECT_FALSE(game.touchingWall);
    game.shipX = bouncedX;
    runContactsChecked();
    EXPECT_EQ(game.shipX, bouncedX + 0.0005f);
    EXPECT_EQ(game.shipVelX, 0.00025f);
    EXPECT_EQ(game.lives, 7) << "still protected";
}

TEST_F(ContactsTest, BlocksCostALifeWithoutBounceAndNeverHoldTheHook)
{
    struct Case {
        const char* name;
        float blockOffset;
        bool wallToo;
        std::int32_t invulnerableFrames;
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
        game.shipX = 0.5f;
        game.shipVelX = 0.001f;
        game.shipVelY = 0;
        game.lives = 9;
        game.effectCount = 0;
        game.wasColliding = false;
        game.touchingWall = false;
        game.invulnerableFrames = c.invulnerableFrames;
        sprite->blockCount = 0;
        addBlock({game.shipX + c.blockOffset, game.shipY}, 0.001f, 0);
        if (c.wallToo)
            setWalls({nearShip(-0.05f, 0.005f, 0.05f, 0.05f)});
        else
            setWalls({});

        runContactsChecked();

        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(game.shipX, c.bounced ? 0.5f - 0.001f : 0.5f);
        EXPECT_EQ(game.touchingWall, c.wallToo) << "only walls block firing";
        EXPECT_EQ(game.wasColliding, c.wallToo);
        if (c.livesAfter < 9) {
            EXPECT_EQ(game.invulnerableFrames, 500);
            ASSERT_EQ(game.effectCount, 1);
            expectCrashEffect(0, game.shipX, game.shipY);
        } else {
            EXPECT_EQ(game.effectCount, 0);
        }
    }

    // The hook is tested before the blocks join the mask: it flies through them.
    sprite->blockCount = 0;
    addBlock({game.shipX + 0.03f, game.shipY}, 0.001f, 0);
    setWalls({});
    game.hookActive = true;
    game.ropeLength = 0;
    game.hookX = game.shipX + 0.03f;
    game.hookY = game.shipY;
    runContactsChecked();
    EXPECT_TRUE(game.hookActive);
    EXPECT_EQ(game.ropeLength, 0.0f);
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
        game.lives = 5;
        game.effectCount = 0;
        game.exitReached = !c.reached;
        sprite->pickupCount = 0;
        sprite->blockCount = 0;
        const LevelPoint pickup{game.shipX + c.pickupOffset, game.shipY};
        addPickup(pickup);
        sprite->exitPosition = {game.shipX + c.exitOffset, game.shipY};
        if (c.walls)
            setWalls({nearShip(0.048f, -0.01f, 0.06f, 0.01f), nearShip(-0.06f, -0.01f, -0.048f, 0.01f)});
        else
            setWalls({});
        if (c.blocks) {
            addBlock({pickup.x + 0.012f, pickup.y}, 0, 0.001f);
            addBlock({sprite->exitPosition.x - 0.012f, pickup.y}, 0.001f, 0);
        }

        runContactsChecked();

        EXPECT_EQ(game.exitReached, c.reached);
        EXPECT_EQ(game.lives, c.reached ? 6 : 5) << "a pickup is a life";
        EXPECT_FALSE(game.touchingWall);
        if (c.reached) {
            EXPECT_EQ(sprite->pickupPositions[0].x, 0.0f) << "taken pickups are emptied";
            EXPECT_EQ(sprite->pickupPositions[0].y, 0.0f);
            ASSERT_EQ(game.effectCount, 1);
            EXPECT_EQ(game.effects.age[0], 0.1f);
            EXPECT_EQ(game.effects.slot[0], static_cast<float>(slotPickup));
            EXPECT_EQ(game.effects.x[0], pickup.x);
            EXPECT_EQ(game.effects.y[0], pickup.y);
        } else {
            EXPECT_EQ(sprite->pickupPositions[0].x, pickup.x);
            EXPECT_EQ(game.effectCount, 0);
        }
    }

    // Only as many pickups as the pass's picture showed are tested: a cave loaded after the
    // scene was recorded waits for the next pass.
    setWalls({});
    sprite->blockCount = 0;
    sprite->pickupCount = 0;
    game.lives = 5;
    addPickup({game.shipX + 0.012f, game.shipY});
    addPickup({game.shipX - 0.012f, game.shipY});
    recordPicture();
    game.picture.pickupCount = 1;
    runContactsAsShown();
    EXPECT_EQ(game.lives, 6);
    EXPECT_EQ(sprite->pickupPositions[1].x, game.shipX - 0.012f);
}

TEST_F(ContactsTest, LosingTheLastLifeLeavesThenNothingCountsYetAPickupInTheSameFrameDoes)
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
        game.lives = 1;
        game.leaveRequested = false;
        game.invulnerableFrames = 0;
        game.wasColliding = false;
        sprite->blockCount = 0;
        sprite->pickupCount = 0;
        setWalls({});
        if (c.wall)
            setWalls({wallFrom(0.005f)});
        if (c.block)
            addBlock({game.shipX + 0.012f, game.shipY}, 0.001f, 0);
        if (c.pickup)
            addPickup({game.shipX - 0.012f, game.shipY});

        runContactsChecked();

        EXPECT_TRUE(game.leaveRequested);
        EXPECT_EQ(game.lives, c.livesAfter);
        if (c.pickup) {
            EXPECT_EQ(sprite->pickupPositions[0].x, 0.0f);
        }
    }

    // From then on nothing counts until the game has been left. Everything is set to
    // count: the ship on a wall, the hook far out on the wall, a block, a pickup and the
    // exit on the ship.
    sprite->blockCount = 0;
    sprite->pickupCount = 0;
    game.effectCount = 0;
    game.invulnerableFrames = 0;
    game.wasColliding = false;
    game.touchingWall = false;
    setWalls({nearShip(0.005f, -0.05f, 0.1f, 0.05f)});
    addBlock({game.shipX, game.shipY + 0.012f}, 0.001f, 0);
    addPickup({game.shipX - 0.012f, game.shipY});
    sprite->exitPosition = {game.shipX, game.shipY - 0.012f};
    game.hookActive = true;
    game.hookX = game.shipX + 0.07f;
    game.hookVelX = 0.004f;
    game.shipVelX = 0.001f;
    game.lives = 3;
    game.leaveRequested = true;

    for (const bool exitReached : {false, true}) {
        SCOPED_TRACE(exitReached);
        game.exitReached = exitReached;

        runContactsChecked();

        EXPECT_EQ(game.exitReached, exitReached) << "kept";
        EXPECT_EQ(game.lives, 3);
        EXPECT_EQ(game.invulnerableFrames, 0);
        EXPECT_EQ(game.shipX, 0.5f) << "no bounce";
        EXPECT_FALSE(game.wasColliding);
        EXPECT_FALSE(game.touchingWall);
        EXPECT_TRUE(game.hookActive) << "not even released";
        EXPECT_EQ(game.ropeLength, 0.0f);
        EXPECT_EQ(game.hookVelX, 0.004f);
        EXPECT_EQ(sprite->pickupPositions[0].x, game.shipX - 0.012f);
        EXPECT_EQ(game.effectCount, 0);
        EXPECT_TRUE(game.leaveRequested);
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
        sprite->pickupCount = 0;
        const LevelPoint at = atScreenOffset(c.offsetX, c.offsetY);
        addPickup(at);
        sprite->exitPosition = at;
        // An exit that is not tested keeps its last result, whatever it was.
        game.exitReached = !c.tested;

        runContactsChecked();

        EXPECT_EQ(sprite->pickupPositions[0].x == 0, c.tested) << "pickup taken";
        EXPECT_TRUE(game.exitReached);
    }

    // A block goes into the mask only inside the window; a pickup beside it shows whether
    // it did.
    setWalls({});
    sprite->exitPosition = {0.9f, 0.9f};
    for (const float blockOffset : {0.75f, 0.74f}) {
        SCOPED_TRACE(blockOffset);
        sprite->blockCount = 0;
        sprite->pickupCount = 0;
        addBlock(atScreenOffset(blockOffset, 0.3f), 0.001f, 0);
        addPickup(atScreenOffset(0.71f, 0.3f));

        runContactsChecked();

        EXPECT_EQ(sprite->pickupPositions[0].x == 0, blockOffset < 0.75f);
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
        game.shipX = 0.5f;
        game.shipVelX = 0;
        game.lives = 9;
        game.wasColliding = false;
        game.invulnerableFrames = 0;
        setWalls({wallFrom(c.wallOffset)}, c.wallAlpha);

        runContactsChecked();

        EXPECT_EQ(game.touchingWall, c.contact);
        EXPECT_EQ(game.lives, c.contact ? 8 : 9);
    }
}

TEST_F(ContactsTest, SceneSlidOffFindsNothingAndForgetsTheExit)
{
    setWalls({{-0.125f, -0.125f, 0.875f, 0.875f}});
    addBlock({game.shipX + 0.012f, game.shipY}, 0.001f, 0);
    addPickup({game.shipX - 0.012f, game.shipY});
    sprite->exitPosition = {game.shipX, game.shipY};
    game.exitReached = true;
    game.hookActive = true;
    game.hookX = game.shipX + 0.03f;
    game.shipVelX = 0.001f;
    game.slideOffset = -2;

    runContactsChecked();

    EXPECT_EQ(game.sceneOffsetX, -2.25f);
    EXPECT_FALSE(game.exitReached);
    EXPECT_EQ(game.lives, 9);
    EXPECT_FALSE(game.touchingWall);
    EXPECT_EQ(game.shipX, 0.5f);
    EXPECT_EQ(game.ropeLength, 0.0f);
    EXPECT_TRUE(game.hookActive);
    EXPECT_EQ(sprite->pickupPositions[0].x, game.shipX - 0.012f);
}

} // namespace
