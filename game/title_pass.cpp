#include "game/game.h"
#include "game/numbers.h"
#include "level/level_table.h"

namespace {

// Rows of the cave Play will enter uploaded per title pass: the title is only shown, not
// played, so its passes take a larger share, and the cave is whole before the title comes
// to rest.
constexpr int titleUploadRows = 1024;

void recordHud(const CCGame& game, Picture& picture)
{
    picture.aspect = game.aspect;
    picture.hud = {game.lives, game.level, game.runStartLevel};
}

} // namespace

// The picture is recorded where it stood before this pass's step; the highlights and the
// sound-off mark only once the step has brought it to rest, or they would float off its
// items.
void CCGame::runTitlePass()
{
    picture.kind = PictureKind::title;
    picture.followsOn = true;
    picture.titleY = menuSlide;
    if (menuSlide > 0)
        menuSlide -= rules::titleStep;
    else
        menuSlide = 0;
    recordHud(*this, picture);

    const bool resting = menuSlide == 0;
    const bool itemHovered = hoveredMenuItem >= menuItem::play && hoveredMenuItem <= menuItem::quit;
    picture.highlightedItem = resting && itemHovered ? hoveredMenuItem : menuItem::none;
    picture.soundOff = resting && !musicOn;
    picture.quitSign = quitDialogOpen;
    picture.newContinueSign = newContinueOpen;
    picture.highlightedButton = hoveredDialogButton;

    // Play enters the level reached; after a lost game, the player most often starts anew.
    // Not in the title's first pass, which follows the start-up (or play) at once: that one
    // is shown as soon as it can be.
    if (picture.titleY < rules::menuSlideAway)
        prepareCave(levelRow(canContinue ? rules::firstLevel : level), titleUploadRows);

    // Quit confirmed in the menu: the progress is saved and the program ends before this
    // pass is shown.
    if (leaveRequested) {
        saveProgress();
        endRequested = true;
    }
}

void CCGame::runMenuSlidePass()
{
    menuSlide += rules::titleStep;
    picture.kind = PictureKind::titleLeaving;
    picture.followsOn = true;
    picture.titleY = menuSlide;
    recordHud(*this, picture);
    picture.quitSign = false;
}
