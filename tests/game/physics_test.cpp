/*
 * Drives a game state through single motion steps and compares positions, velocities and rope
 * lengths with values worked out by hand. Most tests set up a state in open play, write the few
 * fields they are about, call update and read the same state back; constrainRope, launchHook and
 * resetShip are also called directly, to see their effect apart from a whole step. Two fields
 * decide how hook and ship are tied: whether the hook is active, and the rope's length, where 0
 * means no rope pulls. Exact comparisons stand where a value must be copied or left alone,
 * tolerant ones where it is computed.
 */
#include "game/numbers.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The speed a taut rope gives the ship, whatever speed it came with: 0.0015 or 0.001 going in both
// come out as 0.002.
constexpr float ropeSpeed = 0.002f;
// In radians, 45 degrees: how far off the rope's line the velocity is turned when the rope pulls.
constexpr float quarterTurn = 0.7853982f;

// A game in the middle of play: the scene in place, no sign showing, the ship drifting.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.shipVelX = 0.001f;
        s.shipVelY = 0.0005f;
    }

    float shipDistanceFromHook() const { return std::hypot(s.shipX - s.hookX, s.shipY - s.hookY); }

    // Each test gets its own copy, but the cases of a table inside one test share it, so their
    // loops must set again every field that the case before may have changed.
    GameState s = states::inPlayAt({0.5f, 0.5f});
};

TEST_F(PhysicsTest, FlyingHookAndShipEachMoveByTheirVelocity)
{
    s.hookActive = true;
    s.hookVelX = -0.004f;
    s.hookVelY = 0.003f;

    update(s);

    EXPECT_FLOAT_EQ(s.hookX, 0.496f);
    EXPECT_FLOAT_EQ(s.hookY, 0.503f);
    EXPECT_FLOAT_EQ(s.shipX, 0.501f);
    EXPECT_FLOAT_EQ(s.shipY, 0.5005f);
    EXPECT_FLOAT_EQ(s.shipVelX, 0.001f);
    EXPECT_FLOAT_EQ(s.shipVelY, 0.0005f);
}

// The hook is given the place the ship had before the step, so after each step it trails the ship
// by that one step. The dropped-rope tests below depend on this lag.
TEST_F(PhysicsTest, StowedHookTakesTheShipsPreviousPosition)
{
    // Far from the ship, so that the first step shows the hook jumping to it rather than
    // travelling there.
    s.hookX = 0.1f;
    s.hookY = 0.9f;
    for (int step = 0; step < 3; ++step) {
        const float shipXBefore = s.shipX;
        const float shipYBefore = s.shipY;
        update(s);
        EXPECT_EQ(s.hookX, shipXBefore);
        EXPECT_EQ(s.hookY, shipYBefore);
    }
}

TEST_F(PhysicsTest, SignsAndTheLevelSequenceFreezeAllMotion)
{
    struct Case {
        const char* name;
        Course course;
        Signs signs;
    };
    const Case cases[] = {
        {"level ready", Course::startNext, Signs::none},
        {"level complete", Course::levelComplete, Signs::none},
        {"next cave come to rest", Course::nextCave, Signs::none},
        {"quit sign", Course::playing, Signs::quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, in place of the fixture's, so that no case starts from what
        // another moved.
        GameState frozen = states::inPlayAt({0.5f, 0.5f});
        frozen.phase.course = c.course;
        frozen.phase.signs = c.signs;
        frozen.shipVelX = 0.001f;
        // The hook is in flight with a speed of its own, so the case covers both things that could
        // move.
        frozen.hookActive = true;
        frozen.hookVelX = 0.01f;

        update(frozen);

        EXPECT_EQ(frozen.shipX, 0.5f);
        EXPECT_EQ(frozen.hookX, 0.5f);
    }
}

// The slide needs both play and a menu slide of 2. Otherwise the offset waits where it is, the
// slide stays pending and the ship moves on as if there were none.
TEST_F(PhysicsTest, SceneSlideStopsMotionOnlyOnceTheTitleIsAwayInPlay)
{
    struct Case {
        const char* name;
        bool onTitle;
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
        GameState sliding = c.onTitle ? states::onTitle() : states::inPlayAt({0, 0});
        sliding.menuSlide = c.menuSlide;
        sliding.slideState = slide::in;
        sliding.slideOffset = -2;
        sliding.shipVelX = 0.001f;
        // Even a frozen game slides its scene.
        sliding.phase.signs = c.slides ? Signs::quit : Signs::none;

        update(sliding);

        if (c.slides) {
            // One step in is 0.05: from -2 to -1.95.
            EXPECT_FLOAT_EQ(sliding.slideOffset, -1.95f);
            EXPECT_EQ(sliding.shipX, 0.0f);
        } else {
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
        // The raw slide states: 1 slides in, 2 slides out, and 0 is what both end in.
        std::int32_t state;
        float from;
        float to;
        int steps;
    };
    const Case cases[] = {
        {"in", 1, -2.0f, 0.0f, 41},
        {"out", 2, 0.0f, -2.0f, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.slideState = c.state;
        s.slideOffset = c.from;
        // One update fewer than the full count, 40 for the slide in, each of which must leave the
        // slide running; the update after the loop is the one that clamps the offset and clears
        // the state.
        for (int step = 1; step < c.steps; ++step) {
            update(s);
            ASSERT_EQ(s.slideState, c.state) << "ended after step " << step;
        }
        EXPECT_NEAR(s.slideOffset, c.to, 1e-5f);
        update(s);
        EXPECT_EQ(s.slideState, 0);
        EXPECT_EQ(s.slideOffset, c.to);
        // Holds across both cases, since they share the state: the ship has a velocity, so a
        // single step outside a slide would have moved it.
        EXPECT_EQ(s.shipX, 0.5f) << "nothing moves while the scene slides";
    }
}

TEST_F(PhysicsTest, AnchoredShipSwingsOnTheRopesCircleInItsOwnSense)
{
    struct Case {
        const char* name;
        float velY;
        // The sign of the angle's change: the ship starts right of the hook, at angle 0, so moving
        // towards larger y makes the angle grow.
        float sense;
    };
    const Case cases[] = {
        {"towards larger y", 0.0015f, 1.0f},
        {"towards smaller y", -0.0015f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.hookActive = true;
        s.hookVelX = 0;
        s.hookVelY = 0;
        s.hookX = 0.5f;
        s.hookY = 0.5f;
        // Exactly the ship's distance from the hook, so the first sideways step, to about 0.02006,
        // already stretches the rope.
        s.ropeLength = 0.02f;
        s.shipX = 0.52f;
        s.shipY = 0.5f;
        s.shipVelX = 0;
        s.shipVelY = c.velY;

        float turned = 0;
        float angle = std::atan2(s.shipY - s.hookY, s.shipX - s.hookX);
        for (int frame = 0; frame < 200; ++frame) {
            update(s);
            ASSERT_NEAR(shipDistanceFromHook(), 0.02f, 1e-6f) << "frame " << frame;
            ASSERT_NEAR(std::hypot(s.shipVelX, s.shipVelY), ropeSpeed, 1e-8f);
            const float next = std::atan2(s.shipY - s.hookY, s.shipX - s.hookX);
            float step = next - angle;
            // The angle from atan2 jumps by a full turn at +-pi. A real step is about 0.066, so a
            // difference beyond 3.2 can come from that jump alone and is taken back. The 200 steps
            // make about 13.2 radians, a little over two turns, and cross the seam twice.
            if (step > 3.2f)
                step -= 6.2831855f;
            if (step < -3.2f)
                step += 6.2831855f;
            ASSERT_GT(step * c.sense, 0.0f) << "frame " << frame;
            turned += step;
            angle = next;
        }
        EXPECT_EQ(s.hookX, 0.5f);
        // Each step goes 0.002 at 45 degrees off the radius before the rope pulls it back.
        const float perStep = std::atan2(ropeSpeed * std::sin(quarterTurn), 0.02f + ropeSpeed * std::cos(quarterTurn));
        // The first step goes straight across the rope at 0.0015 and turns about 0.075 instead of
        // 0.066; the tolerance leaves room for that.
        EXPECT_NEAR(turned * c.sense, 200 * perStep, 0.05f);
    }
}

TEST_F(PhysicsTest, ShipInsideTheRopesCircleFliesFree)
{
    s.hookActive = true;
    s.hookX = 0.5f;
    s.hookY = 0.5f;
    s.ropeLength = 0.05f;
    s.shipX = 0.52f;
    s.shipY = 0.5f;
    s.shipVelX = -0.001f;
    s.shipVelY = 0.0007f;

    update(s);

    EXPECT_FLOAT_EQ(s.shipX, 0.519f);
    EXPECT_FLOAT_EQ(s.shipY, 0.5007f);
    EXPECT_EQ(s.shipVelX, -0.001f);
    EXPECT_EQ(s.shipVelY, 0.0007f);
}

// constrainRope on its own: the ship has already moved past the rope's length.
TEST_F(PhysicsTest, RopeTurnsTheVelocityToTheNearerSide)
{
    struct Case {
        const char* name;
        float dx, dy;
        float velX, velY;
        // Whether the velocity ends 45 degrees above the rope's angle or below it. Across the
        // seam, for example, the rope lies at about 177.6 degrees and the velocity at -168.7: the
        // plain difference is -346.3, but wrapped it is +13.7, so the larger angle is nearer.
        bool plusSide;
    };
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
        s.hookX = 0.5f;
        s.hookY = 0.5f;
        s.ropeLength = 0.01f;
        s.shipX = 0.5f + c.dx;
        s.shipY = 0.5f + c.dy;
        s.shipVelX = c.velX;
        s.shipVelY = c.velY;
        // Taken from the stored positions, not from the case's own numbers, because adding 0.5
        // rounds them and the velocities are compared to within a few units of the last place.
        const float dx = s.shipX - s.hookX;
        const float dy = s.shipY - s.hookY;
        // Must be read before constrainRope moves the ship.
        const float theta = std::atan2(dy, dx);

        constrainRope(s);

        const float psi = c.plusSide ? theta + quarterTurn : theta - quarterTurn;
        EXPECT_FLOAT_EQ(s.shipVelX, ropeSpeed * std::cos(psi));
        EXPECT_FLOAT_EQ(s.shipVelY, ropeSpeed * std::sin(psi));
        // Pulled back along the same ray onto the circle.
        EXPECT_NEAR(shipDistanceFromHook(), 0.01f, 1e-7f);
        EXPECT_NEAR(std::atan2(s.shipY - s.hookY, s.shipX - s.hookX), theta, 1e-5f);
    }
}

// With the hook stowed, the rope is measured from the ship's previous place, so the distance is
// one step, here about 0.00155. That stays within 0.05, and the leftover length has no effect.
TEST_F(PhysicsTest, DroppedRopeLongerThanAStepLeavesTheShipFree)
{
    s.hookActive = false;
    s.ropeLength = 0.05f;
    s.shipVelX = 0.0015f;
    s.shipVelY = -0.0004f;

    for (int frame = 0; frame < 20; ++frame)
        update(s);

    EXPECT_NEAR(s.shipX, 0.53f, 1e-6f);
    EXPECT_NEAR(s.shipY, 0.492f, 1e-6f);
    EXPECT_EQ(s.shipVelX, 0.0015f);
    EXPECT_EQ(s.shipVelY, -0.0004f);
}

// A rope left shorter than one step (anchored closer than the shortest rope, or by a
// stowed hook touching a wall) measures from where the ship just was.
TEST_F(PhysicsTest, DroppedRopeShorterThanAStepPullsTheShipBackEveryStep)
{
    s.hookActive = false;
    s.ropeLength = 0.0005f;
    s.shipVelX = 0.001f;
    s.shipVelY = 0;

    update(s);

    // The ship's place before the step: it flew to 0.501, 0.001 away, and was drawn back to
    // 0.5005.
    EXPECT_EQ(s.hookX, 0.5f);
    EXPECT_NEAR(shipDistanceFromHook(), 0.0005f, 1e-7f);
    EXPECT_NEAR(s.shipX, 0.5005f, 1e-7f);
    // Straight along the rope: the tie turns to the smaller angle.
    EXPECT_FLOAT_EQ(s.shipVelX, 0.0014142136f);
    EXPECT_FLOAT_EQ(s.shipVelY, -0.0014142136f);

    // The next step is 0.002 long, again beyond the rope.
    const float previousX = s.shipX;
    // Kept before the update, because the hook is about to take this position.
    const float previousY = s.shipY;
    update(s);
    EXPECT_EQ(s.hookX, previousX);
    EXPECT_EQ(s.hookY, previousY);
    EXPECT_NEAR(shipDistanceFromHook(), 0.0005f, 1e-7f);
    EXPECT_NEAR(std::hypot(s.shipVelX, s.shipVelY), ropeSpeed, 1e-8f);
}

// The hook's velocity is the click's offset from (300, 300), divided by 300 and multiplied by
// 0.01, with y turned over because pointer y grows upwards and level y downwards. A click at the
// corner therefore flies faster, about 0.0141, than one at an edge.
TEST_F(PhysicsTest, LaunchAimsAtTheClickFromTheCentreOfThePlaySquare)
{
    struct Case {
        const char* name;
        float x, y;
        float velX, velY;
    };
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
        // Leftovers of an earlier shot, set again for each case since the launch before cleared
        // them.
        s.ropeLength = 0.03f;
        s.hookActive = false;
        s.hookX = 0.2f;

        launchHook(s, c.x, c.y);

        EXPECT_NEAR(s.hookVelX, c.velX, 1e-8f);
        EXPECT_NEAR(s.hookVelY, c.velY, 1e-8f);
        EXPECT_TRUE(s.hookActive);
        EXPECT_EQ(s.ropeLength, 0.0f);
        EXPECT_EQ(s.hookX, s.shipX);
        EXPECT_EQ(s.hookY, s.shipY);
    }
}

TEST_F(PhysicsTest, FiringWhileAnchoredDropsTheRopeAndKeepsTheShipsVelocity)
{
    s.hookActive = true;
    s.ropeLength = 0.02f;
    s.hookX = 0.48f;
    s.shipVelX = 0.0012f;
    s.shipVelY = -0.0016f;

    launchHook(s, 450, 300);
    update(s);

    EXPECT_EQ(s.ropeLength, 0.0f);
    // Compared by component: this velocity already has the rope's speed of 0.002, so a rope still
    // pulling would show in its direction and not in its speed.
    EXPECT_EQ(s.shipVelX, 0.0012f);
    EXPECT_EQ(s.shipVelY, -0.0016f);
    // The launch puts the hook on the ship at 0.5, and a click 150 right of the centre gives 0.005
    // a step.
    EXPECT_FLOAT_EQ(s.hookX, 0.505f);
    EXPECT_EQ(s.hookY, 0.5f);
}

// The level's course and the leaving are the mode machine's: entering play starts them
// afresh (input_test.cpp, PlayEntersTheCaveOnAFreshCourse).
TEST_F(PhysicsTest, ResetShipPutsTheShipAtTheStartAndTheSceneOutOfView)
{
    // From here to the call, each field gets a value that differs from the one expected after the
    // reset, so a field left out of the reset would show.
    s.cave.start = {0.25f, 0.75f};
    s.shipVelX = 0.3f;
    s.shipVelY = 0.3f;
    s.hookVelX = 0.3f;
    s.hookVelY = 0.3f;
    s.hookActive = true;
    s.hookX = 0.125f;
    s.hookY = 0.375f;
    s.ropeLength = 0.3f;
    s.slideState = 2;
    s.slideOffset = -1;
    s.invulnerablePasses = 300;
    s.touchingWall = true;
    s.leaveShown = true;
    s.wasColliding = true;
    s.viewJumped = false;

    resetShip(s);

    EXPECT_EQ(s.shipX, 0.25f);
    EXPECT_EQ(s.shipY, 0.75f);
    // A slight drift to the right, not a standstill.
    EXPECT_EQ(s.shipVelX, 0.0001f);
    EXPECT_EQ(s.shipVelY, 0.0f);
    EXPECT_EQ(s.hookVelX, 0.0f);
    EXPECT_EQ(s.hookVelY, 0.0f);
    EXPECT_FALSE(s.hookActive);
    EXPECT_EQ(s.ropeLength, 0.0f);
    // Together with the offset of -2 this starts a full slide in, during which the ship waits at
    // the start.
    EXPECT_EQ(s.slideState, 1);
    EXPECT_EQ(s.slideOffset, -2.0f);
    EXPECT_EQ(s.invulnerablePasses, 0);
    EXPECT_FALSE(s.touchingWall);
    EXPECT_FALSE(s.leaveShown);
    EXPECT_FALSE(s.wasColliding);
    EXPECT_TRUE(s.viewJumped) << "the next picture does not blend from the last";
    // The hook is left where it was; the first motion step brings it to the ship.
    EXPECT_EQ(s.hookX, 0.125f);
    EXPECT_EQ(s.hookY, 0.375f);
}

} // namespace
