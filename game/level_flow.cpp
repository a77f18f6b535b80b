#include "game/game.h"
#include "game/numbers.h"
#include "level/level_table.h"
#include "render/sprite.h"

// The game's course between levels and back to the menu. Exactly one branch runs per
// pass; slides are moved by update, so each branch waits for the slide it started. The
// sign a branch shows is recorded with the slide's position as its animation time.
void CCGame::runLevelFlow()
{
    CCSprite& scene = *sprite;
    picture.signTime = slideOffset;

    if (leaveRequested) {
        if (slideState == slide::still && leaveShown) {
            menuSlide = rules::menuSlideAway;
            inMenu = true;
            leaveRequested = false;
            if (escapeRequested) {
                // Quit by the player: the level is lost, not the lives.
                lives = livesAtLevelStart;
            } else {
                // Out of lives: a fresh set, and the next run may continue from here.
                lives = rules::startingLives;
                runStartLevel = level;
                canContinue = true;
            }
            escapeRequested = false;
        } else if (slideState == slide::still) {
            slideState = slide::out;
            leaveShown = true;
            addSignSound(Sound::gameover);
        } else if (slideState == slide::out) {
            picture.sign = SignKind::gameOver;
        }
        return;
    }

    if (!levelComplete) {
        if (levelAdvancePending && slideState == slide::still) {
            // The start-next sign holds the ship at the start until a click.
            picture.sign = SignKind::startNext;
            hookVelX = 0;
            hookVelY = 0;
            hookActive = false;
            livesAtLevelStart = lives;
            shipVelX = rules::startVelX;
            shipVelY = 0;
        } else if (exitReached && slideState == slide::still) {
            levelComplete = true;
            slideState = slide::out;
            addSignSound(Sound::complete);
        }
        return;
    }

    if (slideState == slide::out) {
        picture.sign = SignKind::levelComplete;
    } else if (slideState == slide::still && levelAdvancePending) {
        level = level + 1;
        levelComplete = false;
    } else if (slideState == slide::still) {
        // The next cave is loaded while level still holds the completed level's number.
        loadCave(scene, levelRow(level + 1));
        shipX = scene.startPosition.x;
        shipY = scene.startPosition.y;
        hookX = shipX;
        hookY = shipY;
        invulnerableFrames = 0;
        slideState = slide::in;
        levelAdvancePending = true;
    }
}
