/*
 * Steps CCGame's motion without a window and checks where the ship, hook, rope and scene slide end
 * up. The tests write the game's public fields directly, then run update() one or more times, or
 * call constrainRope, launchHook or resetShip alone to see that step by itself. The fixture's game
 * is shared by all cases of a table, so each case must set again what the one before it changed;
 * the freeze and slide-gate tests build a new game per case instead. Values that must stay
 * untouched are compared exactly, computed ones within a tolerance.
 */
#include "game/game.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float ropeSpeed = 0.002f;
// 45 degrees in radians, the angle between the rope and the ship's velocity after a correction.
constexpr float quarterTurn = 0.7853982f;

// A game in the middle of play: the scene in place, no sign showing, the ship drifting.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.sprite = std::make_shared<CCSprite>();
        game.aspect = 0.75f;
        // At 2 the title is fully away. The slide tests depend on it: at 1.5 the scene offset does
        // not advance.
        game.menuSlide = 2;
        game.shipX = 0.5f;
        game.shipY = 0.5f;
        game.hookX = 0.5f;
        game.hookY = 0.5f;
        game.shipVelX = 0.001f;
        game.shipVelY = 0.0005f;
    }

    float shipDistanceFromHook() const { return std::hypot(game.shipX - game.hookX, game.shipY - game.hookY); }

    CCGame game{nullptr, 800, 600};
};

TEST_F(PhysicsTest, FlyingHookAndShipEachMoveByTheirVelocity)
{
    // The rope length is left unset, so the hook flies with no rope and the ship's velocity must
    // come through unchanged, however far apart the two get.
    game.hookActive = true;
    game.hookVelX = -0.004f;
    game.hookVelY = 0.003f;

    game.update();

    EXPECT_FLOAT_EQ(game.hookX, 0.496f);
    EXPECT_FLOAT_EQ(game.hookY, 0.503f);
    EXPECT_FLOAT_EQ(game.shipX, 0.501f);
    EXPECT_FLOAT_EQ(game.shipY, 0.5005f);
    EXPECT_FLOAT_EQ(game.shipVelX, 0.001f);
    EXPECT_FLOAT_EQ(game.shipVelY, 0.0005f);
}

// The hook takes the ship's position from before the step, so it trails by one step. It starts far
// off at (0.1, 0.9) to show that it gets there in a single update rather than by drifting.
TEST_F(PhysicsTest, StowedHookTakesTheShipsPreviousPosition)
{
    game.hookX = 0.1f;
    game.hookY = 0.9f;
    for (int step = 0; step < 3; ++step) {
        const float shipXBefore = game.shipX;
        const float shipYBefore = game.shipY;
        game.update();
        EXPECT_EQ(game.hookX, shipXBefore);
        EXPECT_EQ(game.hookY, shipYBefore);
    }
}

TEST_F(PhysicsTest, SignsAndTheLevelSequenceFreezeAllMotion)
{
    struct Case {
        const char* name;
        // A pointer to member lets each case raise one flag on a new game, so a freeze can only
        // come from that flag.
        bool CCGame::*flag;
    };
    const Case cases[] = {
        {"level ready", &CCGame::levelAdvancePending},
        {"level complete", &CCGame::levelComplete},
        {"quit sign", &CCGame::quitDialogOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCGame frozen(nullptr, 800, 600);
        frozen.menuSlide = 2;
        frozen.shipX = 0.5f;
        frozen.shipVelX = 0.001f;
        frozen.hookActive = true;
        frozen.hookVelX = 0.01f;
        frozen.*c.flag = true;

        frozen.update();

        EXPECT_EQ(frozen.shipX, 0.5f);
        // The hook's position was never set and starts at 0; one unfrozen step would have taken it
        // to 0.01.
        EXPECT_EQ(frozen.hookX, 0.0f);
    }
}

TEST_F(PhysicsTest, SceneSlideStopsMotionOnlyOnceTheTitleIsAwayInPlay)
{
    struct Case {
        const char* name;
        bool inMenu;
        float menuSlide;
        bool slides;
    };
    const Case cases[] = {
        {"play, title away", false, 2.0f, true},
        {"title menu showing", true, 2.0f, false},
        {"title still sliding away", false, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCGame sliding(nullptr, 800, 600);
        sliding.inMenu = c.inMenu;
        sliding.menuSlide = c.menuSlide;
        sliding.slideState = 1;
        sliding.slideOffset = -2;
        sliding.shipVelX = 0.001f;
        // Even a frozen game slides its scene.
        sliding.quitDialogOpen = c.slides;

        sliding.update();

        if (c.slides) {
            // One step in is 0.05, so -2 becomes -1.95. The ship has a velocity of 0.001 but stays
            // at 0.
            EXPECT_FLOAT_EQ(sliding.slideOffset, -1.95f);
            EXPECT_EQ(sliding.shipX, 0.0f);
        } else {
            // The slide waits at its start while the title is showing or leaving, and the ship
            // moves as usual: 0 + 0.001.
            EXPECT_EQ(sliding.slideOffset, -2.0f);
            EXPECT_EQ(sliding.slideState, 1);
            EXPECT_FLOAT_EQ(sliding.shipX, 0.001f);
        }
    }
}

// The per-frame steps accumulate in single precision: the fortieth step in leaves the scene
// a hair short of 0, and the hundredth step out a hair short of -2, so each slide ends one
// step later, where the offset is clamped exactly.
TEST_F(PhysicsTest, SlideInTakes41StepsAndSlideOut101)
{
    struct Case {
        const char* name;
        std::int32_t state;
        float from;
        float to;
        int steps;
    };
    // Sliding in goes 0.05 a step and out 0.02, so 2 units would take 40 and 100 steps in exact
    // arithmetic.
    const Case cases[] = {
        {"in", 1, -2.0f, 0.0f, 41},
        {"out", 2, 0.0f, -2.0f, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.slideState = c.state;
        game.slideOffset = c.from;
        // Runs all but the last step. The state must hold throughout, even after the step that
        // brings the offset within rounding of its end.
        for (int step = 1; step < c.steps; ++step) {
            game.update();
            ASSERT_EQ(game.slideState, c.state) << "ended after step " << step;
        }
        EXPECT_NEAR(game.slideOffset, c.to, 1e-5f);
        // The last step clamps the offset to exactly its end and clears the state, which is why
        // the offset can be compared exactly below.
        game.update();
        EXPECT_EQ(game.slideState, 0);
        EXPECT_EQ(game.slideOffset, c.to);
        EXPECT_EQ(game.shipX, 0.5f) << "nothing moves while the scene slides";
    }
}

TEST_F(PhysicsTest, AnchoredShipSwingsOnTheRopesCircleInItsOwnSense)
{
    struct Case {
        const char* name;
        float velY;
        float sense;
    };
    const Case cases[] = {
        {"towards larger y", 0.0015f, 1.0f},
        {"towards smaller y", -0.0015f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hook that is active with no velocity and a rope length is anchored. The ship starts on
        // the circle, moving at right angles to the rope, so its first step already takes it
        // outside (about 0.02006 from the hook) and the rope acts from the first frame.
        game.hookActive = true;
        game.hookVelX = 0;
        game.hookVelY = 0;
        game.hookX = 0.5f;
        game.hookY = 0.5f;
        game.ropeLength = 0.02f;
        game.shipX = 0.52f;
        game.shipY = 0.5f;
        game.shipVelX = 0;
        game.shipVelY = c.velY;

        float turned = 0;
        float angle = std::atan2(game.shipY - game.hookY, game.shipX - game.hookX);
        for (int frame = 0; frame < 200; ++frame) {
            game.update();
            ASSERT_NEAR(shipDistanceFromHook(), 0.02f, 1e-6f) << "frame " << frame;
            ASSERT_NEAR(std::hypot(game.shipVelX, game.shipVelY), ropeSpeed, 1e-8f);
            const float next = std::atan2(game.shipY - game.hookY, game.shipX - game.hookX);
            float step = next - angle;
            // atan2 jumps by a full turn at the +-pi seam, and 200 frames go round about twice. A
            // real step is only about 0.066, so a difference beyond 3.2 can only be the seam and
            // is brought back by 2 pi.
            if (step > 3.2f)
                step -= 6.2831855f;
            if (step < -3.2f)
                step += 6.2831855f;
            ASSERT_GT(step * c.sense, 0.0f) << "frame " << frame;
            turned += step;
            angle = next;
        }
        EXPECT_EQ(game.hookX, 0.5f);
        // Each step goes 0.002 at 45 degrees off the radius before the rope pulls it back.
        const float perStep = std::atan2(ropeSpeed * std::sin(quarterTurn), 0.02f + ropeSpeed * std::cos(quarterTurn));
        // The first step starts at 0.0015 along the tangent and turns about 0.075 rather than
        // 0.066; the tolerance covers that.
        EXPECT_NEAR(turned * c.sense, 200 * perStep, 0.05f);
    }
}

// A rope only pulls when it is taut. After the step the ship is about 0.019 from the hook on a
// rope of 0.05, so position and velocity follow plain motion.
TEST_F(PhysicsTest, ShipInsideTheRopesCircleFliesFree)
{
    game.hookActive = true;
    game.hookX = 0.5f;
    game.hookY = 0.5f;
    game.ropeLength = 0.05f;
    game.shipX = 0.52f;
    game.shipY = 0.5f;
    game.shipVelX = -0.001f;
    game.shipVelY = 0.0007f;

    game.update();

    EXPECT_FLOAT_EQ(game.shipX, 0.519f);
    EXPECT_FLOAT_EQ(game.shipY, 0.5007f);
    EXPECT_EQ(game.shipVelX, -0.001f);
    EXPECT_EQ(game.shipVelY, 0.0007f);
}

// constrainRope on its own: the ship has already moved past the rope's length.
TEST_F(PhysicsTest, RopeTurnsTheVelocityToTheNearerSide)
{
    struct Case {
        const char* name;
        float dx, dy;
        float velX, velY;
        bool plusSide;
    };
    // The ship is about 0.012 from the hook on a rope of 0.01, so the rope acts in each case. In
    // the first seam case the radius is at about 177.6 degrees and the velocity at -168.7, which
    // is really 13.7 degrees further on; the raw difference of -346.3 would pick the smaller side.
    const Case cases[] = {
        // Flying straight out along the rope: both turns are equally near.
        {"tie takes the smaller angle", 0.012f, 0.0f, 0.001f, 0.0f, false},
        {"velocity a little past the radius", 0.012f, 0.0f, 0.001f, 0.00001f, true},
        {"velocity a little short of the radius", 0.012f, 0.0f, 0.001f, -0.00001f, false},
        {"tangential, larger angles", 0.0f, 0.012f, -0.001f, 0.0f, true},
        {"tangential, smaller angles", 0.0f, 0.012f, 0.001f, 0.0f, false},
        // The two angles lie either side of the +-pi seam; without the wrap the turn
        // would go the wrong way round.
        {"across the seam, larger angles", -0.012f, 0.0005f, -0.001f, -0.0002f, true},
        {"across the seam, smaller angles", -0.012f, -0.0005f, -0.001f, 0.0002f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.hookX = 0.5f;
        game.hookY = 0.5f;
        game.ropeLength = 0.01f;
        game.shipX = 0.5f + c.dx;
        game.shipY = 0.5f + c.dy;
        game.shipVelX = c.velX;
        game.shipVelY = c.velY;
        const float dx = game.shipX - game.hookX;
        const float dy = game.shipY - game.hookY;
        // Taken before the call, because constrainRope moves the ship.
        const float theta = std::atan2(dy, dx);

        game.constrainRope();

        // The new direction is the radius turned by 45 degrees towards the side the velocity was
        // on. With the radius at 90 degrees and the velocity at 180, the ship leaves at 135.
        const float psi = c.plusSide ? theta + quarterTurn : theta - quarterTurn;
        EXPECT_FLOAT_EQ(game.shipVelX, ropeSpeed * std::cos(psi));
        EXPECT_FLOAT_EQ(game.shipVelY, ropeSpeed * std::sin(psi));
        // Pulled back along the same ray onto the circle.
        EXPECT_NEAR(shipDistanceFromHook(), 0.01f, 1e-7f);
        EXPECT_NEAR(std::atan2(game.shipY - game.hookY, game.shipX - game.hookX), theta, 1e-5f);
    }
}

TEST_F(PhysicsTest, DroppedRopeLongerThanAStepLeavesTheShipFree)
{
    game.hookActive = false;
    game.ropeLength = 0.05f;
    game.shipVelX = 0.0015f;
    game.shipVelY = -0.0004f;

    for (int frame = 0; frame < 20; ++frame)
        game.update();

    EXPECT_NEAR(game.shipX, 0.53f, 1e-6f);
    EXPECT_NEAR(game.shipY, 0.492f, 1e-6f);
    EXPECT_EQ(game.shipVelX, 0.0015f);
    EXPECT_EQ(game.shipVelY, -0.0004f);
}

// A rope left shorter than one step (anchored closer than the shortest rope, or by a
// stowed hook touching a wall) measures from where the ship just was.
TEST_F(PhysicsTest, DroppedRopeShorterThanAStepPullsTheShipBackEveryStep)
{
    game.hookActive = false;
    game.ropeLength = 0.0005f;
    game.shipVelX = 0.001f;
    game.shipVelY = 0;

    game.update();

    // The ship moves to 0.501, 0.001 from the hook at its previous position, and is pulled back to
    // 0.5005.
    EXPECT_EQ(game.hookX, 0.5f);
    EXPECT_NEAR(shipDistanceFromHook(), 0.0005f, 1e-7f);
    EXPECT_NEAR(game.shipX, 0.5005f, 1e-7f);
    // Straight along the rope: the tie turns to the smaller angle.
    EXPECT_FLOAT_EQ(game.shipVelX, 0.0014142136f);
    EXPECT_FLOAT_EQ(game.shipVelY, -0.0014142136f);

    // The next step is 0.002 long, again beyond the rope.
    const float previousX = game.shipX;
    const float previousY = game.shipY;
    game.update();
    EXPECT_EQ(game.hookX, previousX);
    EXPECT_EQ(game.hookY, previousY);
    EXPECT_NEAR(shipDistanceFromHook(), 0.0005f, 1e-7f);
    EXPECT_NEAR(std::hypot(game.shipVelX, game.shipVelY), ropeSpeed, 1e-8f);
}

TEST_F(PhysicsTest, LaunchAimsAtTheClickFromTheCentreOfThePlaySquare)
{
    struct Case {
        const char* name;
        float x, y;
        float velX, velY;
    };
    // In this 800 by 600 window the play square is 600 wide with its centre at (300, 300).
    // Velocity is the click's offset from there divided by 300, times 0.01, with y flipped. It is
    // not limited to the square or to a fixed speed: the corner gives about 0.0141 overall, and a
    // click on the ship gives a hook that is active but not moving.
    const Case cases[] = {
        {"on the ship", 300, 300, 0, 0},
        {"square's right edge", 600, 300, 0.01f, 0},
        {"square's left edge", 0, 300, -0.01f, 0},
        {"square's top edge is smaller level y", 300, 600, 0, -0.01f},
        {"square's bottom edge", 300, 0, 0, 0.01f},
        {"square's corner, not normalised", 600, 600, 0.01f, -0.01f},
        {"window's right edge", 800, 300, 0.01f * 500 / 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover rope and a hook away from the ship, so the checks show that launching clears
        // the one and moves the other.
        game.ropeLength = 0.03f;
        game.hookActive = false;
        game.hookX = 0.2f;

        game.launchHook(c.x, c.y);

        EXPECT_NEAR(game.hookVelX, c.velX, 1e-8f);
        EXPECT_NEAR(game.hookVelY, c.velY, 1e-8f);
        EXPECT_TRUE(game.hookActive);
        EXPECT_EQ(game.ropeLength, 0.0f);
        EXPECT_EQ(game.hookX, game.shipX);
        EXPECT_EQ(game.hookY, game.shipY);
    }
}

TEST_F(PhysicsTest, FiringWhileAnchoredDropsTheRopeAndKeepsTheShipsVelocity)
{
    game.hookActive = true;
    game.ropeLength = 0.02f;
    game.hookX = 0.48f;
    game.shipVelX = 0.0012f;
    game.shipVelY = -0.0016f;

    // The click is 150 right of centre, half the square's half side, so the hook gets 0.005 and
    // goes from the ship at 0.5 to 0.505. Its old anchor at 0.48 no longer counts.
    game.launchHook(450, 300);
    game.update();

    EXPECT_EQ(game.ropeLength, 0.0f);
    EXPECT_EQ(game.shipVelX, 0.0012f);
    EXPECT_EQ(game.shipVelY, -0.0016f);
    EXPECT_FLOAT_EQ(game.hookX, 0.505f);
    EXPECT_EQ(game.hookY, 0.5f);
}

TEST_F(PhysicsTest, ResetShipPutsTheShipAtTheStartAndTheSceneOutOfView)
{
    // The start comes from the loaded cave's sprite. Everything below is set to a value the reset
    // must not leave behind, so a field it forgets fails its check.
    game.sprite->startPosition = {0.25f, 0.75f};
    game.shipVelX = 0.3f;
    game.shipVelY = 0.3f;
    game.hookVelX = 0.3f;
    game.hookVelY = 0.3f;
    game.hookActive = true;
    game.hookX = 0.125f;
    game.hookY = 0.375f;
    game.ropeLength = 0.3f;
    game.slideState = 2;
    game.slideOffset = -1;
    game.levelComplete = true;
    game.levelAdvancePending = true;
    game.invulnerableFrames = 300;
    game.touchingWall = true;
    game.leaveRequested = true;
    game.leaveShown = true;
    game.wasColliding = true;

    game.resetShip();

    EXPECT_EQ(game.shipX, 0.25f);
    EXPECT_EQ(game.shipY, 0.75f);
    // The ship starts with a slight drift to the right, not at rest.
    EXPECT_EQ(game.shipVelX, 0.0001f);
    EXPECT_EQ(game.shipVelY, 0.0f);
    EXPECT_EQ(game.hookVelX, 0.0f);
    EXPECT_EQ(game.hookVelY, 0.0f);
    EXPECT_FALSE(game.hookActive);
    EXPECT_EQ(game.ropeLength, 0.0f);
    // The scene is left at the start of its slide in, so the ship stays put until that slide has
    // ended.
    EXPECT_EQ(game.slideState, 1);
    EXPECT_EQ(game.slideOffset, -2.0f);
    EXPECT_FALSE(game.levelComplete);
    EXPECT_FALSE(game.levelAdvancePending);
    EXPECT_EQ(game.invulnerableFrames, 0);
    EXPECT_FALSE(game.touchingWall);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_FALSE(game.leaveShown);
    EXPECT_FALSE(game.wasColliding);
    // The hook is left where it was; the first motion step brings it to the ship.
    EXPECT_EQ(game.hookX, 0.125f);
    EXPECT_EQ(game.hookY, 0.375f);
}

} // namespace
