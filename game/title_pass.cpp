#include "game/numbers.h"
#include "game/pass_rules.h"
#include "level/level_table.h"

namespace {

// Rows of the cave Play will enter uploaded per title pass: the title is only shown, not
// played, so its passes take a larger share, and the cave is whole before the title comes
// to rest.
constexpr int titleUploadRows = 1024;

void recordHud(const GameState& s, Picture& picture)
{
    picture.aspect = s.aspect;
    picture.hud = {s.lives, s.level, s.runStartLevel};
}

// The cues of play fade in anew once play is next shown.
void forgetCues(GameState& s)
{
    s.reach = 0;
    s.recallFlash = 0;
}

} // namespace

// The picture is recorded where it stood before this pass's step; the highlights and the
// sound-off mark only once the step has brought it to rest, or they would float off its
// items.
void runTitlePass(Pass& pass)
{
    GameState& s = pass.state;
    Picture& picture = pass.out.picture;
    picture.kind = PictureKind::title;
    picture.followsOn = true;
    picture.titleY = s.menuSlide;
    if (s.menuSlide > 0)
        s.menuSlide -= rules::titleStep;
    else
        s.menuSlide = 0;
    recordHud(s, picture);
    forgetCues(s);

    const bool resting = s.menuSlide == 0;
    const bool itemHovered = s.hoveredMenuItem >= menuItem::play && s.hoveredMenuItem <= menuItem::quit;
    picture.highlightedItem = resting && itemHovered ? s.hoveredMenuItem : menuItem::none;
    picture.soundOff = resting && !s.musicOn;
    picture.quitSign = quitSignOpen(s.phase);
    picture.newContinueSign = newContinueSignOpen(s.phase);
    picture.highlightedButton = s.hoveredDialogButton;

    // Play enters the level reached; after a lost game, the player most often starts anew.
    // Not in the title's first pass, which follows the start-up (or play) at once: that one
    // is shown as soon as it can be.
    if (picture.titleY < rules::menuSlideAway)
        readCaveAhead(pass, levelRow(s.canContinue ? rules::firstLevel : s.level), titleUploadRows);

    // Quit confirmed in the menu: the progress is saved and the program ends before this
    // pass is shown.
    if (s.phase.mode == Mode::quitting) {
        pass.out.requests.saveProgress = true;
        pass.out.requests.quit = true;
    }
}

void runMenuSlidePass(Pass& pass)
{
    GameState& s = pass.state;
    Picture& picture = pass.out.picture;
    s.menuSlide += rules::titleStep;
    picture.kind = PictureKind::titleLeaving;
    picture.followsOn = true;
    picture.titleY = s.menuSlide;
    recordHud(s, picture);
    forgetCues(s);
    picture.quitSign = false;
}
