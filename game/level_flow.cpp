#include "game/game.h"
#include "game/numbers.h"
#include "level/cave_preloader.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "render/sprite.h"

namespace {

// Rows of the next cave's images uploaded in one pass of the slide-out: the four textures
// of a cave (5120 rows, 28 MB) are in place within 20 of its 101 passes, and a pass's share
// (at most 2 MB) costs a small part of the frame it rides on.
constexpr int slideOutUploadRows = 256;

} // namespace

void CCGame::takeCave(int row)
{
    if (cavePreloader && loadCave == loadLevelRow)
        cavePreloader->load(*sprite, row);
    else
        loadCave(*sprite, row);
}

void CCGame::prepareCave(int row, int rows)
{
    if (!cavePreloader || loadCave != loadLevelRow)
        return;
    cavePreloader->prepare(row);
    cavePreloader->advance(rows);
}

// The cave Play is likeliest to enter once the scene has slid out to the title: after a
// lost game the player is offered a new one; otherwise Play goes on at the level reached.
int CCGame::caveAfterLeaving() const
{
    const bool offersNewGame = canContinue || !escapeRequested;
    return levelRow(offersNewGame ? rules::firstLevel : level);
}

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
            prepareCave(caveAfterLeaving(), slideOutUploadRows);
            addSignSound(Sound::gameover);
        } else if (slideState == slide::out) {
            picture.sign = SignKind::gameOver;
            prepareCave(caveAfterLeaving(), slideOutUploadRows);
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
            // The next cave is read while this one slides out.
            prepareCave(levelRow(level + 1), slideOutUploadRows);
            addSignSound(Sound::complete);
        }
        return;
    }

    if (slideState == slide::out) {
        picture.sign = SignKind::levelComplete;
        prepareCave(levelRow(level + 1), slideOutUploadRows);
    } else if (slideState == slide::still && levelAdvancePending) {
        level = level + 1;
        levelComplete = false;
    } else if (slideState == slide::still) {
        // The next cave is loaded while level still holds the completed level's number.
        takeCave(levelRow(level + 1));
        shipX = scene.startPosition.x;
        shipY = scene.startPosition.y;
        hookX = shipX;
        hookY = shipY;
        invulnerableFrames = 0;
        viewJumped = true;
        slideState = slide::in;
        levelAdvancePending = true;
    }
}
