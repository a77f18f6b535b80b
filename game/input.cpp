#include "game/game.h"

#include "level/level_table.h"
#include "level/load_level.h"
#include "render/sprite.h"

namespace {

// A box in window pixels, y upwards from the bottom edge. Every bound is strict: a point on
// an edge lies outside, so neighbouring items never both claim it.
struct HitBox {
    float left;
    float right;
    float bottom;
    float top;
};

bool contains(const HitBox& box, float x, float y)
{
    return box.left < x && x < box.right && box.bottom < y && y < box.top;
}

// Where the title picture and the signs show their items once they are in place. The boxes
// do not follow the title's slide, so an item answers before it has come to rest.
constexpr HitBox playItemBox{217, 383, 371, 410};
constexpr HitBox soundItemBox{217, 383, 313, 351};
constexpr HitBox quitItemBox{217, 383, 258, 296};
constexpr HitBox continueButtonBox{212, 287, 231, 251};
constexpr HitBox newGameButtonBox{367, 455, 231, 251};
constexpr HitBox quitYesBox{189, 322, 221, 276};

constexpr std::int32_t noItem = 0;
constexpr std::int32_t playItem = 1;
constexpr std::int32_t soundItem = 2;
constexpr std::int32_t quitItem = 3;

constexpr std::int32_t noButton = 0;
constexpr std::int32_t newGameButton = 1;
constexpr std::int32_t continueButton = 2;

constexpr std::int32_t newGameLevel = 1;
constexpr std::int32_t newGameLives = 9;
constexpr int firstCaveRow = 0;

// Leaves the menu for play in the cave of the given row, the ship at its start.
void enterPlay(CCGame& game, int caveRow)
{
    game.inMenu = false;
    loadLevelRow(*game.sprite, caveRow);
    game.resetShip();
}

void startNewGame(CCGame& game)
{
    game.level = newGameLevel;
    game.runStartLevel = newGameLevel;
    game.lives = newGameLives;
    game.livesAtLevelStart = newGameLives;
    game.spareSetting = 0;
    enterPlay(game, firstCaveRow);
}

void continueGame(CCGame& game)
{
    enterPlay(game, levelRow(game.level));
    game.livesAtLevelStart = game.lives;
}

void toggleMusic(CCGame& game)
{
    game.musicOn = !game.musicOn;
    if (game.musicOn)
        game.music.play();
    else
        game.music.stop();
}

} // namespace

// The hover state is what the menu frame highlights and what the next click acts on.
void CCGame::onMouseMove(float x, float y)
{
    hoveredMenuItem = noItem;
    hoveredDialogButton = noButton;
    if (!inMenu)
        return;

    if (newContinueOpen) {
        if (contains(continueButtonBox, x, y))
            hoveredDialogButton = continueButton;
        if (contains(newGameButtonBox, x, y))
            hoveredDialogButton = newGameButton;
    }
    // The items keep answering under an open sign; the click gives the sign precedence.
    if (contains(playItemBox, x, y))
        hoveredMenuItem = playItem;
    else if (contains(soundItemBox, x, y))
        hoveredMenuItem = soundItem;
    else if (contains(quitItemBox, x, y))
        hoveredMenuItem = quitItem;
}

// The quit sign comes first, then the New game / Continue sign, then the menu, then play.
// Only the quit sign looks at the click position; the rest act on the last hover.
void CCGame::onMouseClick(float x, float y)
{
    if (quitDialogOpen) {
        if (contains(quitYesBox, x, y))
            leaveRequested = true;
        quitDialogOpen = false;
        return;
    }

    if (newContinueOpen) {
        if (hoveredDialogButton == newGameButton)
            startNewGame(*this);
        else if (hoveredDialogButton == continueButton)
            continueGame(*this);
        newContinueOpen = false;
        return;
    }

    if (inMenu) {
        if (hoveredMenuItem == playItem) {
            // After a lost game the player chooses between starting over and going on.
            if (canContinue)
                newContinueOpen = true;
            else
                enterPlay(*this, levelRow(level));
        } else if (hoveredMenuItem == soundItem) {
            toggleMusic(*this);
        } else if (hoveredMenuItem == quitItem) {
            quitDialogOpen = true;
        }
        hoveredMenuItem = noItem;
        return;
    }

    if (levelComplete)
        return;
    // The click that dismisses the start-next sign only starts the level.
    if (levelAdvancePending) {
        levelAdvancePending = false;
        return;
    }
    if (touchingWall)
        return;
    launchHook(x, y);
}
