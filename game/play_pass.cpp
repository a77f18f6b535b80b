#include "game/contacts.h"
#include "game/cues.h"
#include "game/game.h"
#include "game/numbers.h"
#include "level/moving_blocks.h"
#include "render/sprite.h"

#include <cmath>

namespace {

// Blink periods after a crash: slow, then faster, then every other pass.
int blinkPeriod(int framesLeft)
{
    if (framesLeft >= 250)
        return 10;
    if (framesLeft >= 100)
        return 6;
    return 2;
}

// The cues of the pass's picture, from what the pass decided; they change nothing. The
// ring shows while the level is being played, the same moments its blocks move.
void recordCues(CCGame& game, bool carryOn, bool recalled)
{
    Picture& shown = game.picture;
    const bool live = game.slideOffset == 0 && !game.levelAdvancePending && !game.levelComplete && !game.leaveRequested
        && !game.quitDialogOpen;
    shown.reach = cues::stepReach(carryOn ? shown.reach : 0, live);
    shown.recallFlash = cues::stepRecallFlash(carryOn ? shown.recallFlash : 0, recalled);
}

} // namespace

// The order is the play frame's own: the scene (the blocks recorded where they are shown,
// then moved; the boost after the pickups and effects), then the level's course, then the
// contact tests, which see the ship and the hook where this pass shows them.
void CCGame::runPlayPass(ContactProbe& probe)
{
    const bool cuesCarryOn = picture.kind == PictureKind::play;
    runSceneRules();
    runLevelFlow();
    picture.quitSign = quitDialogOpen;
    // Only a hook that flies can be called back; a held rope that lets go is no miss.
    const bool hookFlying = hookActive && ropeLength == 0;
    const ContactEvents events = runContactTests(probe);
    recordCues(*this, cuesCarryOn, hookFlying && events.released);
}

void CCGame::runSceneRules()
{
    CCSprite& scene = *sprite;
    Picture& shown = picture;
    shown.kind = PictureKind::play;
    shown.followsOn = !viewJumped;
    viewJumped = false;
    shown.aspect = aspect;
    shown.sign = SignKind::none;

    menuSlide = rules::menuSlideAway;
    sceneOffsetX = aspect - 1 + slideOffset;
    shown.sceneOffsetX = sceneOffsetX;
    shown.ship = {shipX, shipY};
    shown.hook = {hookX, hookY};

    shown.shipVisible = true;
    if (invulnerableFrames != 0) {
        const int framesLeft = --invulnerableFrames;
        const int period = blinkPeriod(framesLeft);
        shown.shipVisible = framesLeft % period < period / 2;
    }

    // Blocks move only while the level is in place and being played.
    const bool blocksMove
        = slideOffset == 0 && !levelAdvancePending && !levelComplete && !leaveRequested && !quitDialogOpen;
    shown.blockCount = scene.blockCount;
    for (int i = 0; i < scene.blockCount; ++i) {
        shown.blocks[i] = {{scene.blockX[i], scene.blockY[i]}, scene.blockVelX[i] == 0};
        if (blocksMove)
            moveBlock(i, scene);
    }

    shown.pickupCount = scene.pickupCount;
    for (int i = 0; i < scene.pickupCount; ++i)
        shown.pickups[i] = scene.pickupPositions[i];

    ageEffects();
    applyLowSpeedBoost();

    shown.exit = scene.exitPosition;
    shown.hud = {lives, level, runStartLevel};
    shown.tetherGrey = advanceTetherPulse();
}

void CCGame::applyLowSpeedBoost()
{
    const float speed = std::sqrt(shipVelX * shipVelX + shipVelY * shipVelY);
    if (speed < rules::lowSpeed) {
        shipVelX = static_cast<float>(shipVelX * rules::lowSpeedBoost);
        shipVelY = static_cast<float>(shipVelY * rules::lowSpeedBoost);
    }
}
