#include "game/exact_maths.h"
#include "game/numbers.h"
#include "game/pass_rules.h"

#include <cmath>

void update(GameState& s)
{
    if (s.slideState != slide::still && !onTitle(s.phase) && s.menuSlide >= rules::menuSlideAway) {
        if (s.slideState == slide::in) {
            s.slideOffset += rules::slideInStep;
            if (s.slideOffset >= 0) {
                s.slideOffset = 0;
                s.slideState = slide::still;
            }
        } else if (s.slideState == slide::out) {
            s.slideOffset -= rules::slideOutStep;
            if (s.slideOffset <= rules::slideOutEnd) {
                s.slideOffset = rules::slideOutEnd;
                s.slideState = slide::still;
            }
        }
        return;
    }
    if (s.phase.course != Course::playing || quitSignOpen(s.phase))
        return;

    // A stowed hook trails the ship by one step: it takes the position the ship leaves.
    if (s.hookActive) {
        s.hookX += s.hookVelX;
        s.hookY += s.hookVelY;
    } else {
        s.hookX = s.shipX;
        s.hookY = s.shipY;
    }
    s.shipX += s.shipVelX;
    s.shipY += s.shipVelY;

    if (s.ropeLength > 0)
        constrainRope(s);
}

// All of this is single precision on purpose: the side the ship turns to is chosen by
// comparing two float angle differences, and when the ship flies straight along the rope
// they are equal up to rounding, so the precision itself decides the side. The angles come
// from our own functions, correctly rounded, for the C libraries of different systems round
// some of them differently and a replay would part ways.
void constrainRope(GameState& s)
{
    const float dx = s.shipX - s.hookX;
    const float dy = s.shipY - s.hookY;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist <= s.ropeLength)
        return;

    s.shipX -= dx * (dist - s.ropeLength) / dist;
    s.shipY -= dy * (dist - s.ropeLength) / dist;

    const float theta = exact::atan2(dy, dx);
    const float phi = exact::atan2(s.shipVelY, s.shipVelX);
    float turnPlus = std::fabs(theta + rules::ropeTurn - phi);
    float turnMinus = std::fabs(theta - rules::ropeTurn - phi);
    if (turnPlus > rules::pi)
        turnPlus = rules::twoPi - turnPlus;
    if (turnMinus > rules::pi)
        turnMinus = rules::twoPi - turnMinus;

    // Keep swinging the way the ship was already going; a tie takes the smaller angle.
    const float psi = turnPlus < turnMinus ? theta + rules::ropeTurn : theta - rules::ropeTurn;
    s.shipVelX = rules::ropeSpeed * exact::cos(psi);
    s.shipVelY = rules::ropeSpeed * exact::sin(psi);
}

// The ship sits at the centre of the play square once the scene is in place, so the
// hook's speed grows with the click's distance from it; it is deliberately not normalised.
void launchHook(GameState& s, float x, float y)
{
    s.hookActive = true;
    s.ropeLength = 0;
    s.hookX = s.shipX;
    s.hookY = s.shipY;

    const float windowWidth = rules::windowWidth;
    const float windowHeight = rules::windowHeight;
    const float squareWidth = windowWidth * s.aspect;
    const float centreX = squareWidth / 2;
    const float centreY = windowHeight / 2;
    s.hookVelX = rules::hookSpeedFactor * (x - centreX) / centreX;
    // Screen up is towards smaller level y.
    s.hookVelY = -rules::hookSpeedFactor * (y - centreY) / centreY;
}

// The hook keeps its position: the next motion step brings it to the ship.
void resetShip(GameState& s)
{
    s.shipX = s.cave.start.x;
    s.shipY = s.cave.start.y;
    s.shipVelX = rules::startVelX;
    s.shipVelY = rules::startVelY;
    s.hookVelX = 0;
    s.hookVelY = 0;
    s.hookActive = false;
    s.ropeLength = 0;
    s.slideState = slide::in;
    s.slideOffset = rules::slideOutEnd;
    s.invulnerablePasses = 0;
    s.touchingWall = false;
    s.leaveShown = false;
    s.wasColliding = false;
    s.viewJumped = true;
}
