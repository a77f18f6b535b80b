#include "game/contacts.h"

#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass_rules.h"
#include "render/slots.h"

#include <cmath>

namespace {

// How far below and above the ship's row the contact window reaches, in screens.
constexpr double testReachDown = 1.1;
constexpr double testReachUp = 1.0;

float hookDistance(const GameState& s)
{
    const float dx = s.hookX - s.shipX;
    const float dy = s.hookY - s.shipY;
    return std::sqrt(dx * dx + dy * dy);
}

void crash(GameState& s)
{
    spawnEffect(s, rules::crashEffectAge, slotExplosion, s.shipX, s.shipY);
    s.lives = s.lives - 1;
    s.invulnerablePasses = rules::protectionPasses;
    if (s.lives == 0)
        s.phase = nextPhase(s.phase, PhaseEvent::livesOut);
}

// Released before anchoring is judged, so both can happen in the same pass.
void judgeHook(Pass& pass, bool touches, ContactEvents& events)
{
    GameState& s = pass.state;
    const bool wasHeld = s.ropeLength != 0;
    if (hookDistance(s) > rules::hookRange) {
        events.released = s.hookActive;
        s.hookActive = false;
        if (events.released)
            addSound(pass, Sound::release, {s.hookX, s.hookY});
    }
    if (touches && !wasHeld) {
        s.hookVelX = 0;
        s.hookVelY = 0;
        s.ropeLength = hookDistance(s);
        if (s.ropeLength < rules::shortestRope)
            s.hookActive = false;
        events.anchored = s.hookActive;
        if (events.anchored)
            addSound(pass, Sound::anchor, {s.hookX, s.hookY});
    }
}

// The ship bounces on the first pass of a contact only: it steps back by its last move and
// goes back the way it came at reduced speed. Each contact costs a life unless the ship is
// still protected from the last one.
void judgeShipOnWalls(Pass& pass, bool contact, ContactEvents& events)
{
    GameState& s = pass.state;
    if (contact && !s.wasColliding) {
        const float backX = -s.shipVelX;
        const float backY = -s.shipVelY;
        s.shipX += backX;
        s.shipY += backY;
        s.shipVelX = backX * rules::bounceDamping;
        s.shipVelY = backY * rules::bounceDamping;
        events.bounced = true;
        s.viewJumped = true;
    }
    s.wasColliding = contact;
    if (contact && s.invulnerablePasses == 0) {
        crash(s);
        events.crashedOnWall = true;
        addSound(pass, Sound::crash, {s.shipX, s.shipY});
    }
    s.touchingWall = contact;
}

} // namespace

bool withinContactWindow(float offsetX, float offsetY, float aspect)
{
    return -aspect < offsetX && offsetX < aspect && -testReachDown < offsetY && offsetY < testReachUp;
}

// The hook and the exit are judged where this pass's picture shows them; the ship, the
// blocks and the pickups where they are now, after this pass's level course (which may have
// put the ship at a new cave's start) and, for all but the walls, after a bounce.
ContactEvents runContactTests(Pass& pass, ContactProbe& probe)
{
    GameState& s = pass.state;
    const SceneView& shown = s.shown;
    ContactEvents events;
    s.sceneOffsetX = s.aspect - 1 + s.slideOffset;
    const ContactView now{s.sceneOffsetX, {s.shipX, s.shipY}, s.aspect};
    probe.maskWalls(now);

    const bool hookTouches = probe.hookTouches({s.sceneOffsetX, shown.ship, s.aspect}, shown.hook);
    // While the game is being left nothing else counts.
    if (s.phase.mode == Mode::leaving)
        return events;
    judgeHook(pass, hookTouches, events);

    const bool onRock = probe.shipTouches(now);
    judgeShipOnWalls(pass, onRock, events);

    const ContactView bounced{s.sceneOffsetX, {s.shipX, s.shipY}, s.aspect};
    Cave& cave = s.cave;
    for (int i = 0; i < cave.blockCount; ++i) {
        const MovingBlock& block = cave.blocks[i];
        const float bx = layout::screenOffsetX(block.x, s.shipX, s.aspect);
        const float by = layout::screenOffsetY(block.y, s.shipY);
        if (withinContactWindow(bx, by, s.aspect))
            probe.maskBlock(bounced, {block.x, block.y}, block.vertical());
    }
    // A wall contact already paid for has started the protection, so one touch never costs
    // two lives.
    const bool onBlock = probe.shipTouches(bounced);
    events.touched = onRock || onBlock;
    if (onBlock && s.invulnerablePasses == 0) {
        crash(s);
        events.crashedOnBlock = true;
        addSound(pass, Sound::block, {s.shipX, s.shipY});
    }

    probe.maskShip(bounced);
    for (int i = 0; i < shown.pickupCount; ++i) {
        if (cave.pickupTaken(i))
            continue;
        const LevelPoint pickup = cave.pickups[i];
        const float px = layout::screenOffsetX(pickup.x, s.shipX, s.aspect);
        const float py = layout::screenOffsetY(pickup.y, s.shipY);
        if (!withinContactWindow(px, py, s.aspect) || !probe.pickupTouches(bounced, pickup))
            continue;
        s.lives = s.lives + 1;
        cave.takePickup(i);
        spawnEffect(s, rules::pickupEffectAge, slotPickup, pickup.x, pickup.y);
        ++events.pickupsTaken;
        addSound(pass, Sound::pickup, pickup);
    }

    // Outside the window the exit keeps its last result.
    const float ex = layout::screenOffsetX(shown.exit.x, shown.ship.x, s.aspect);
    const float ey = layout::screenOffsetY(shown.exit.y, shown.ship.y);
    if (withinContactWindow(ex, ey, s.aspect)) {
        const bool wasReached = s.exitReached;
        s.exitReached = probe.exitTouches({shown.sceneOffsetX, shown.ship, s.aspect}, shown.exit);
        if (s.exitReached && !wasReached)
            addSound(pass, Sound::exit, shown.exit);
    }
    return events;
}
