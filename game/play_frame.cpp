/*
 * Draws one frame of play and advances the state tied to it. playFrame has drawScene paint the
 * cave around a ship fixed at sceneOffsetX, then runs the level's course, and last hands the
 * recorded FrameMarks to the contact tests. Drawing is not free of side effects: drawScene also
 * counts down invulnerableFrames, moves the blocks and boosts a slow ship, so calling it twice
 * would advance play twice.
 */
#include "game/game.h"

#include "game/layout.h"
#include "level/moving_blocks.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <cmath>

namespace {

// Objects are drawn within 1.1 screens around the ship; pickups and the exit only up to
// the top edge, blocks a little beyond it.
const double drawReach = 1.1;
const double drawReachUp = 1.0;

// Below this speed the ship is nudged faster every frame, so it never comes to rest.
const double lowSpeed = 0.0015;
const double lowSpeedBoost = 1.1;

// Blink periods after a crash: slow, then faster, then every other frame.
int blinkPeriod(int framesLeft)
{
    if (framesLeft >= 250)
        return 10;
    if (framesLeft >= 100)
        return 6;
    return 2;
}

bool withinDrawReach(float offsetX, float offsetY, float aspect, double reachUp)
{
    // Only the sideways reach shrinks with aspect: at 800 by 600 it is 1.1 * 0.75 = 0.825.
    const double reachX = drawReach * aspect;
    return -reachX < offsetX && offsetX < reachX && -drawReach < offsetY && offsetY < reachUp;
}

} // namespace

void CCGame::playFrame()
{
    const FrameMarks marks = drawScene();
    runLevelFlow();
    if (quitDialogOpen)
        drawQuitSign();
    glFlush();
    runContactTests(marks);
}

FrameMarks CCGame::drawScene()
{
    CCSprite& scene = *sprite;
    FrameMarks marks;
    const auto offsetX = [this](float x) { return layout::screenOffsetX(x, shipX, aspect); };
    const auto offsetY = [this](float y) { return layout::screenOffsetY(y, shipY); };

    // update() slides the scene only while menuSlide is at least menuSlideAway, which is 2.
    menuSlide = 2;
    scene.useProgram(litProgram);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    // The contact tests clear the stencil themselves.
    glClear(GL_COLOR_BUFFER_BIT);
    // With aspect 0.75 the ship rests at -0.25, the middle of a play square running from -1 to
    // 0.5.
    sceneOffsetX = aspect - 1 + slideOffset;

    // The ship's position goes into the texture transform, so the cave scrolls while its quad
    // stays centred on the ship.
    scene.setTexTransform(shipX, shipY, 4, 4);
    scene.drawQuad(slotLevelBackground, sceneOffsetX, 0, 1, 1);
    scene.drawQuad(slotLevelWalls, sceneOffsetX, 0, 1, 1);

    scene.useProgram(plainProgram);
    scene.setTexTransform(0, 0, 1, 1);
    bool shipVisible = true;
    if (invulnerableFrames != 0) {
        const int framesLeft = --invulnerableFrames;
        const int period = blinkPeriod(framesLeft);
        // With period 10, remainders 0 to 4 show the ship and 5 to 9 hide it. The countdown ends
        // on 0, which shows it.
        shipVisible = framesLeft % period < period / 2;
    }
    if (shipVisible)
        scene.drawQuad(slotShip, sceneOffsetX, 0, layout::shipScale, layout::shipScale);

    scene.useProgram(litProgram);
    scene.setTexTransform(0, 0, 1, 1);
    marks.hookOffsetX = offsetX(hookX);
    marks.hookOffsetY = offsetY(hookY);
    scene.drawQuad(slotHook, sceneOffsetX + marks.hookOffsetX, marks.hookOffsetY, layout::hookScale, layout::hookScale);

    // Blocks move only while the level is in place and being played.
    const bool blocksMove
        = slideOffset == 0 && !levelAdvancePending && !levelComplete && !leaveRequested && !quitDialogOpen;
    for (int i = 0; i < scene.blockCount; ++i) {
        const float bx = offsetX(scene.blockX[i]);
        const float by = offsetY(scene.blockY[i]);
        if (withinDrawReach(bx, by, aspect, drawReach)) {
            const int slot = scene.blockVelX[i] == 0 ? slotBlockVertical : slotBlockHorizontal;
            scene.drawQuad(slot, sceneOffsetX + bx, by, layout::blockScale, layout::blockScale);
        }
        // Outside the reach test, so blocks out of view keep moving; after the draw, so the frame
        // shows where each block stood before its step.
        if (blocksMove)
            moveBlock(i, scene);
    }

    // Counts every entry, including those skipped below.
    marks.pickupsDrawn = scene.pickupCount;
    for (int i = 0; i < marks.pickupsDrawn; ++i) {
        const LevelPoint pickup = scene.pickupPositions[i];
        if (pickup.x == 0 && pickup.y == 0)
            continue;
        const float px = offsetX(pickup.x);
        const float py = offsetY(pickup.y);
        if (withinDrawReach(px, py, aspect, drawReachUp))
            scene.drawQuad(slotPickup, sceneOffsetX + px, py, layout::pickupScale, layout::pickupScale);
    }

    drawEffects();

    scene.useProgram(plainProgram);
    scene.setTexTransform(0, 0, 1, 1);

    const float speed = std::sqrt(shipVelX * shipVelX + shipVelY * shipVelY);
    // Scaling both parts keeps the direction. From the starting 0.0001 it takes 29 boosts to pass
    // 0.0015.
    if (speed < lowSpeed) {
        shipVelX = static_cast<float>(shipVelX * lowSpeedBoost);
        shipVelY = static_cast<float>(shipVelY * lowSpeedBoost);
    }

    // Recorded even when the exit is too far away to be drawn.
    marks.exitOffsetX = offsetX(scene.exitPosition.x);
    marks.exitOffsetY = offsetY(scene.exitPosition.y);
    marks.exitScreenX = sceneOffsetX + marks.exitOffsetX;
    if (withinDrawReach(marks.exitOffsetX, marks.exitOffsetY, aspect, drawReachUp))
        scene.drawQuad(slotExit, marks.exitScreenX, marks.exitOffsetY, layout::exitScale, layout::exitScale);

    drawBorderAndHud();
    drawTether(sceneOffsetX, 0, sceneOffsetX + marks.hookOffsetX, marks.hookOffsetY);
    return marks;
}
