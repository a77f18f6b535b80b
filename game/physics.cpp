#include "game/game.h"

#include "render/sprite.h"

#include <cmath>

namespace {

// The scene slides in from the left at one step per frame and out again more slowly.
constexpr float slideInStep = 0.05f;
constexpr float slideOutStep = 0.02f;
constexpr float slideOutEnd = -2.0f;
constexpr std::int32_t slideNone = 0;
constexpr std::int32_t slideIn = 1;
constexpr std::int32_t slideOut = 2;
// The title picture is fully away from menuSlide 2 on.
constexpr float menuSlideAway = 2.0f;

// The rope turns the ship's velocity 45 degrees off the outward radial direction and sets
// its speed. The angle constants are the single-precision values the swing was tuned with.
constexpr float ropeTurn = 0.7853982f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
constexpr float ropeSpeed = 0.002f;

// A click on the edge of the play square gives the hook this speed along that axis.
constexpr float hookSpeedFactor = 0.01f;

constexpr float startVelX = 0.0001f;
constexpr float startVelY = 0.0f;

} // namespace

void CCGame::update()
{
    if (slideState != slideNone && !inMenu && menuSlide >= menuSlideAway) {
        if (slideState == slideIn) {
            slideOffset += slideInStep;
            if (slideOffset >= 0) {
                slideOffset = 0;
                slideState = slideNone;
            }
        } else if (slideState == slideOut) {
            slideOffset -= slideOutStep;
            if (slideOffset <= slideOutEnd) {
                slideOffset = slideOutEnd;
                slideState = slideNone;
            }
        }
        return;
    }
    if (levelAdvancePending || levelComplete || quitDialogOpen)
        return;

    // A stowed hook trails the ship by one step: it takes the position the ship leaves.
    if (hookActive) {
        hookX += hookVelX;
        hookY += hookVelY;
    } else {
        hookX = shipX;
        hookY = shipY;
    }
    shipX += shipVelX;
    shipY += shipVelY;

    if (ropeLength > 0)
        constrainRope();
}

// All of this is single precision on purpose: the side the ship turns to is chosen by
// comparing two float angle differences, and when the ship flies straight along the rope
// they are equal up to rounding, so the precision itself decides the side.
void CCGame::constrainRope()
{
    const float dx = shipX - hookX;
    const float dy = shipY - hookY;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist <= ropeLength)
        return;

    shipX -= dx * (dist - ropeLength) / dist;
    shipY -= dy * (dist - ropeLength) / dist;

    const float theta = std::atan2(dy, dx);
    const float phi = std::atan2(shipVelY, shipVelX);
    float turnPlus = std::fabs(theta + ropeTurn - phi);
    float turnMinus = std::fabs(theta - ropeTurn - phi);
    if (turnPlus > pi)
        turnPlus = twoPi - turnPlus;
    if (turnMinus > pi)
        turnMinus = twoPi - turnMinus;

    // Keep swinging the way the ship was already going; a tie takes the smaller angle.
    const float psi = turnPlus < turnMinus ? theta + ropeTurn : theta - ropeTurn;
    shipVelX = ropeSpeed * std::cos(psi);
    shipVelY = ropeSpeed * std::sin(psi);
}

// The ship sits at the centre of the play square once the scene is in place, so the
// hook's speed grows with the click's distance from it; it is deliberately not normalised.
void CCGame::launchHook(float x, float y)
{
    hookActive = true;
    ropeLength = 0;
    hookX = shipX;
    hookY = shipY;

    const float squareWidth = windowWidth * aspect;
    const float centreX = squareWidth / 2;
    const float centreY = windowHeight / 2;
    hookVelX = hookSpeedFactor * (x - centreX) / centreX;
    // Screen up is towards smaller level y.
    hookVelY = -hookSpeedFactor * (y - centreY) / centreY;
}

// The hook keeps its position: the next motion step brings it to the ship.
void CCGame::resetShip()
{
    shipX = sprite->startPosition.x;
    shipY = sprite->startPosition.y;
    shipVelX = startVelX;
    shipVelY = startVelY;
    hookVelX = 0;
    hookVelY = 0;
    hookActive = false;
    ropeLength = 0;
    slideState = slideIn;
    slideOffset = slideOutEnd;
    levelComplete = false;
    levelAdvancePending = false;
    invulnerableFrames = 0;
    touchingWall = false;
    leaveRequested = false;
    leaveShown = false;
    wasColliding = false;
}
