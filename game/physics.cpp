#include "game/game.h"

#include "game/numbers.h"
#include "render/sprite.h"

#include <cmath>

void CCGame::update()
{
    if (slideState != slide::still && !inMenu && menuSlide >= rules::menuSlideAway) {
        if (slideState == slide::in) {
            slideOffset += rules::slideInStep;
            if (slideOffset >= 0) {
                slideOffset = 0;
                slideState = slide::still;
            }
        } else if (slideState == slide::out) {
            slideOffset -= rules::slideOutStep;
            if (slideOffset <= rules::slideOutEnd) {
                slideOffset = rules::slideOutEnd;
                slideState = slide::still;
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
    float turnPlus = std::fabs(theta + rules::ropeTurn - phi);
    float turnMinus = std::fabs(theta - rules::ropeTurn - phi);
    if (turnPlus > rules::pi)
        turnPlus = rules::twoPi - turnPlus;
    if (turnMinus > rules::pi)
        turnMinus = rules::twoPi - turnMinus;

    // Keep swinging the way the ship was already going; a tie takes the smaller angle.
    const float psi = turnPlus < turnMinus ? theta + rules::ropeTurn : theta - rules::ropeTurn;
    shipVelX = rules::ropeSpeed * std::cos(psi);
    shipVelY = rules::ropeSpeed * std::sin(psi);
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
    hookVelX = rules::hookSpeedFactor * (x - centreX) / centreX;
    // Screen up is towards smaller level y.
    hookVelY = -rules::hookSpeedFactor * (y - centreY) / centreY;
}

// The hook keeps its position: the next motion step brings it to the ship.
void CCGame::resetShip()
{
    shipX = sprite->startPosition.x;
    shipY = sprite->startPosition.y;
    shipVelX = rules::startVelX;
    shipVelY = rules::startVelY;
    hookVelX = 0;
    hookVelY = 0;
    hookActive = false;
    ropeLength = 0;
    slideState = slide::in;
    slideOffset = rules::slideOutEnd;
    levelComplete = false;
    levelAdvancePending = false;
    invulnerableFrames = 0;
    touchingWall = false;
    leaveRequested = false;
    leaveShown = false;
    wasColliding = false;
    viewJumped = true;
}
