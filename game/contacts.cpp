#include "game/contacts.h"

#include "game/game.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "render/slots.h"

#include <cmath>

namespace {

// How far below and above the ship's row the contact window reaches, in screens.
constexpr double testReachDown = 1.1;
constexpr double testReachUp = 1.0;

float hookDistance(const CCGame& game)
{
    const float dx = game.hookX - game.shipX;
    const float dy = game.hookY - game.shipY;
    return std::sqrt(dx * dx + dy * dy);
}

void crash(CCGame& game)
{
    game.spawnEffect(rules::crashEffectAge, slotExplosion, game.shipX, game.shipY);
    game.lives = game.lives - 1;
    game.invulnerableFrames = rules::protectionFrames;
    if (game.lives == 0)
        game.leaveRequested = true;
}

// Released before anchoring is judged, so both can happen in the same pass.
void judgeHook(CCGame& game, bool touches, ContactEvents& events)
{
    const bool wasHeld = game.ropeLength != 0;
    if (hookDistance(game) > rules::hookRange) {
        events.released = game.hookActive;
        game.hookActive = false;
        if (events.released)
            game.addSound(Sound::release, {game.hookX, game.hookY});
    }
    if (touches && !wasHeld) {
        game.hookVelX = 0;
        game.hookVelY = 0;
        game.ropeLength = hookDistance(game);
        if (game.ropeLength < rules::shortestRope)
            game.hookActive = false;
        events.anchored = game.hookActive;
        if (events.anchored)
            game.addSound(Sound::anchor, {game.hookX, game.hookY});
    }
}

// The ship bounces on the first pass of a contact only: it steps back by its last move and
// goes back the way it came at reduced speed. Each contact costs a life unless the ship is
// still protected from the last one.
void judgeShipOnWalls(CCGame& game, bool contact, ContactEvents& events)
{
    if (contact && !game.wasColliding) {
        const float backX = -game.shipVelX;
        const float backY = -game.shipVelY;
        game.shipX += backX;
        game.shipY += backY;
        game.shipVelX = backX * rules::bounceDamping;
        game.shipVelY = backY * rules::bounceDamping;
        events.bounced = true;
        game.viewJumped = true;
    }
    game.wasColliding = contact;
    if (contact && game.invulnerableFrames == 0) {
        crash(game);
        events.crashedOnWall = true;
        game.addSound(Sound::crash, {game.shipX, game.shipY});
    }
    game.touchingWall = contact;
}

} // namespace

bool withinContactWindow(float offsetX, float offsetY, float aspect)
{
    return -aspect < offsetX && offsetX < aspect && -testReachDown < offsetY && offsetY < testReachUp;
}

// The hook and the exit are judged where this pass's picture shows them; the ship, the
// blocks and the pickups where they are now, after this pass's level course (which may have
// put the ship at a new cave's start) and, for all but the walls, after a bounce.
ContactEvents CCGame::runContactTests(ContactProbe& probe)
{
    ContactEvents events;
    sceneOffsetX = aspect - 1 + slideOffset;
    const ContactView now{sceneOffsetX, {shipX, shipY}, aspect};
    probe.maskWalls(now);

    const bool hookTouches = probe.hookTouches({sceneOffsetX, picture.ship, aspect}, picture.hook);
    // While the game is being left nothing else counts.
    if (leaveRequested)
        return events;
    judgeHook(*this, hookTouches, events);

    judgeShipOnWalls(*this, probe.shipTouches(now), events);

    const ContactView bounced{sceneOffsetX, {shipX, shipY}, aspect};
    CCSprite& scene = *sprite;
    for (int i = 0; i < scene.blockCount; ++i) {
        const LevelPoint block{scene.blockX[i], scene.blockY[i]};
        const float bx = layout::screenOffsetX(block.x, shipX, aspect);
        const float by = layout::screenOffsetY(block.y, shipY);
        if (withinContactWindow(bx, by, aspect))
            probe.maskBlock(bounced, block, scene.blockVelX[i] == 0);
    }
    // A wall contact already paid for has started the protection, so one touch never costs
    // two lives.
    if (probe.shipTouches(bounced) && invulnerableFrames == 0) {
        crash(*this);
        events.crashedOnBlock = true;
        addSound(Sound::block, {shipX, shipY});
    }

    probe.maskShip(bounced);
    for (int i = 0; i < picture.pickupCount; ++i) {
        LevelPoint& pickup = scene.pickupPositions[i];
        if (pickup.x == 0 && pickup.y == 0)
            continue;
        const float px = layout::screenOffsetX(pickup.x, shipX, aspect);
        const float py = layout::screenOffsetY(pickup.y, shipY);
        if (!withinContactWindow(px, py, aspect) || !probe.pickupTouches(bounced, pickup))
            continue;
        lives = lives + 1;
        const LevelPoint taken = pickup;
        pickup = {0, 0};
        spawnEffect(rules::pickupEffectAge, slotPickup, taken.x, taken.y);
        ++events.pickupsTaken;
        addSound(Sound::pickup, taken);
    }

    // Outside the window the exit keeps its last result.
    const float ex = layout::screenOffsetX(picture.exit.x, picture.ship.x, aspect);
    const float ey = layout::screenOffsetY(picture.exit.y, picture.ship.y);
    if (withinContactWindow(ex, ey, aspect)) {
        const bool wasReached = exitReached;
        exitReached = probe.exitTouches({picture.sceneOffsetX, picture.ship, aspect}, picture.exit);
        if (exitReached && !wasReached)
            addSound(Sound::exit, picture.exit);
    }
    return events;
}
