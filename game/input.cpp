#include "game/game.h"

#include "game/hit_boxes.h"
#include "game/numbers.h"
#include "level/level_table.h"

namespace {

// Leaves the menu for play in the cave of the given row, the ship at its start.
void enterPlay(CCGame& game, int caveRow)
{
    game.inMenu = false;
    game.takeCave(caveRow);
    game.resetShip();
}

void startNewGame(CCGame& game)
{
    game.level = rules::firstLevel;
    game.runStartLevel = rules::firstLevel;
    game.lives = rules::startingLives;
    game.livesAtLevelStart = rules::startingLives;
    game.spareSetting = 0;
    enterPlay(game, levelRow(rules::firstLevel));
}

// Play and Continue go on at the level reached with the lives in hand; quitting the level
// gives back these lives.
void continueGame(CCGame& game)
{
    enterPlay(game, levelRow(game.level));
    game.livesAtLevelStart = game.lives;
}

void toggleMusic(CCGame& game)
{
    game.musicOn = !game.musicOn;
    if (game.musicOn) {
        game.music.play();
    } else {
        game.music.stop();
        game.effectVoices.stopAll();
    }
}

float centreX(const HitBox& box)
{
    return (box.left + box.right) / 2;
}

const HitBox& itemBox(std::int32_t item)
{
    return item == menuItem::play ? hitBoxes::playItem
        : item == menuItem::sound ? hitBoxes::soundItem
                                  : hitBoxes::quitItem;
}

const HitBox& buttonBox(std::int32_t button)
{
    return button == dialogButton::newGame ? hitBoxes::newGameButton : hitBoxes::continueButton;
}

} // namespace

// The hover state is what the menu frame highlights and what the next click acts on.
void CCGame::onMouseMove(float x, float y)
{
    const std::int32_t itemBefore = hoveredMenuItem;
    const std::int32_t buttonBefore = hoveredDialogButton;
    hoveredMenuItem = menuItem::none;
    hoveredDialogButton = dialogButton::none;
    if (!inMenu)
        return;

    if (newContinueOpen) {
        if (hitBoxes::continueButton.contains(x, y))
            hoveredDialogButton = dialogButton::continueGame;
        if (hitBoxes::newGameButton.contains(x, y))
            hoveredDialogButton = dialogButton::newGame;
    }
    // The items keep answering under an open sign; the click gives the sign precedence.
    if (hitBoxes::playItem.contains(x, y))
        hoveredMenuItem = menuItem::play;
    else if (hitBoxes::soundItem.contains(x, y))
        hoveredMenuItem = menuItem::sound;
    else if (hitBoxes::quitItem.contains(x, y))
        hoveredMenuItem = menuItem::quit;

    // A tick as the pointer comes onto an item or a button, not while it stays there.
    if (hoveredDialogButton != dialogButton::none && hoveredDialogButton != buttonBefore)
        addMenuSound(Sound::hover, centreX(buttonBox(hoveredDialogButton)));
    if (hoveredMenuItem != menuItem::none && hoveredMenuItem != itemBefore)
        addMenuSound(Sound::hover, centreX(itemBox(hoveredMenuItem)));
}

// The quit sign comes first, then the New game / Continue sign, then the menu, then play.
// Only the quit sign looks at the click position; the rest act on the last hover.
void CCGame::onMouseClick(float x, float y)
{
    if (quitDialogOpen) {
        if (hitBoxes::quitYes.contains(x, y)) {
            leaveRequested = true;
            addMenuSound(Sound::click, centreX(hitBoxes::quitYes));
        }
        quitDialogOpen = false;
        return;
    }

    if (newContinueOpen) {
        if (hoveredDialogButton != dialogButton::none)
            addMenuSound(Sound::click, centreX(buttonBox(hoveredDialogButton)));
        if (hoveredDialogButton == dialogButton::newGame)
            startNewGame(*this);
        else if (hoveredDialogButton == dialogButton::continueGame)
            continueGame(*this);
        newContinueOpen = false;
        return;
    }

    if (inMenu) {
        // Whether it is heard is decided at the end of the pass: turning the sound on is.
        if (hoveredMenuItem != menuItem::none)
            addMenuSound(Sound::click, centreX(itemBox(hoveredMenuItem)));
        if (hoveredMenuItem == menuItem::play) {
            // After a lost game the player chooses between starting over and going on.
            if (canContinue)
                newContinueOpen = true;
            else
                continueGame(*this);
        } else if (hoveredMenuItem == menuItem::sound) {
            toggleMusic(*this);
        } else if (hoveredMenuItem == menuItem::quit) {
            quitDialogOpen = true;
        }
        hoveredMenuItem = menuItem::none;
        return;
    }

    if (levelComplete)
        return;
    // The click that dismisses the start-next sign only starts the level.
    if (levelAdvancePending) {
        levelAdvancePending = false;
        addSignSound(Sound::start);
        return;
    }
    if (touchingWall)
        return;
    launchHook(x, y);
    addSound(Sound::launch, {shipX, shipY});
}
