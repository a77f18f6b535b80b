#include "game/game.h"

#include "game/layout.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <cmath>

namespace {

const float pi = 3.1415927f;
const std::int32_t startingLives = 9;
const float waitingVelocityX = 0.0001f;

const float startNextScale = 0.8f;
const float gameOverScaleX = 0.5f;
const float gameOverScaleY = 0.2f;

// The level-complete and game-over signs fall in from the top and rise back out while
// the scene slides away (t runs from 0 to -2).
float signHeight(float t)
{
    return std::cos(pi * t) + 0.5f;
}

} // namespace

// The game's course between levels and back to the menu. Exactly one branch runs per
// frame; slides are moved by update, so each branch waits for the slide it started.
void CCGame::runLevelFlow()
{
    CCSprite& scene = *sprite;
    const float signX = layout::signX(aspect);
    const float t = slideOffset;

    if (leaveRequested) {
        if (slideState == 0 && leaveShown) {
            menuSlide = 2;
            inMenu = true;
            leaveRequested = false;
            if (escapeRequested) {
                // Quit by the player: the level is lost, not the lives.
                lives = livesAtLevelStart;
            } else {
                // Out of lives: a fresh set, and the next run may continue from here.
                lives = startingLives;
                runStartLevel = level;
                canContinue = true;
            }
            escapeRequested = false;
        } else if (slideState == 0) {
            slideState = 2;
            leaveShown = true;
        } else if (slideState == 2) {
            scene.drawQuad(slotGameOver, signX, signHeight(t), gameOverScaleX, gameOverScaleY);
        }
        return;
    }

    if (!levelComplete) {
        if (levelAdvancePending && slideState == 0) {
            scene.drawQuad(slotStartNext, signX, 0, startNextScale, aspect * startNextScale);
            hookVelX = 0;
            hookVelY = 0;
            hookActive = false;
            livesAtLevelStart = lives;
            shipVelX = waitingVelocityX;
            shipVelY = 0;
        } else if (exitReached && slideState == 0) {
            levelComplete = true;
            slideState = 2;
        }
        return;
    }

    if (slideState == 2) {
        const float scaleX = (std::cos(2 * pi * t) + 2) * 0.5f;
        const float scaleY = (std::sin(3 * pi * t) + 2) * 0.3f;
        scene.drawQuad(slotLevelComplete, signX, signHeight(t), scaleX, scaleY);
    } else if (slideState == 0 && levelAdvancePending) {
        level = level + 1;
        levelComplete = false;
    } else if (slideState == 0) {
        // The next cave is loaded while level still holds the completed level's number.
        loadLevelRow(scene, levelRow(level + 1));
        shipX = scene.startPosition.x;
        shipY = scene.startPosition.y;
        hookX = shipX;
        hookY = shipY;
        invulnerableFrames = 0;
        slideState = 1;
        levelAdvancePending = true;
    }
}
