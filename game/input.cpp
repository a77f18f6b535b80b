#include "game/hit_boxes.h"
#include "game/numbers.h"
#include "game/pass_rules.h"
#include "level/level_table.h"

namespace {

void change(GameState& s, PhaseEvent event)
{
    s.phase = nextPhase(s.phase, event);
}

// Leaves the menu for play in the cave of the given row, the ship at its start.
void enterPlay(Pass& pass, int caveRow)
{
    change(pass.state, PhaseEvent::playChosen);
    enterCave(pass, caveRow);
    resetShip(pass.state);
}

void startNewGame(Pass& pass)
{
    GameState& s = pass.state;
    s.level = rules::firstLevel;
    s.runStartLevel = rules::firstLevel;
    s.lives = rules::startingLives;
    s.livesAtLevelStart = rules::startingLives;
    s.spareSetting = 0;
    enterPlay(pass, levelRow(rules::firstLevel));
}

// Play and Continue go on at the level reached with the lives in hand; quitting the level
// gives back these lives.
void continueGame(Pass& pass)
{
    enterPlay(pass, levelRow(pass.state.level));
    pass.state.livesAtLevelStart = pass.state.lives;
}

void toggleMusic(Pass& pass)
{
    pass.state.musicOn = !pass.state.musicOn;
    pass.out.requests.music = pass.state.musicOn ? MusicChange::play : MusicChange::stop;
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

void onMouseMove(Pass& pass, float x, float y)
{
    GameState& s = pass.state;
    const std::int32_t itemBefore = s.hoveredMenuItem;
    const std::int32_t buttonBefore = s.hoveredDialogButton;
    s.hoveredMenuItem = menuItem::none;
    s.hoveredDialogButton = dialogButton::none;
    if (!onTitle(s.phase))
        return;

    if (newContinueSignOpen(s.phase)) {
        if (hitBoxes::continueButton.contains(x, y))
            s.hoveredDialogButton = dialogButton::continueGame;
        if (hitBoxes::newGameButton.contains(x, y))
            s.hoveredDialogButton = dialogButton::newGame;
    }
    // The items keep answering under an open sign; the click gives the sign precedence.
    if (hitBoxes::playItem.contains(x, y))
        s.hoveredMenuItem = menuItem::play;
    else if (hitBoxes::soundItem.contains(x, y))
        s.hoveredMenuItem = menuItem::sound;
    else if (hitBoxes::quitItem.contains(x, y))
        s.hoveredMenuItem = menuItem::quit;

    // A tick as the pointer comes onto an item or a button, not while it stays there.
    if (s.hoveredDialogButton != dialogButton::none && s.hoveredDialogButton != buttonBefore)
        addMenuSound(pass, Sound::hover, centreX(buttonBox(s.hoveredDialogButton)));
    if (s.hoveredMenuItem != menuItem::none && s.hoveredMenuItem != itemBefore)
        addMenuSound(pass, Sound::hover, centreX(itemBox(s.hoveredMenuItem)));
}

// The quit sign comes first, then the New game / Continue sign, then the menu, then play.
void onMouseClick(Pass& pass, float x, float y)
{
    GameState& s = pass.state;
    if (quitSignOpen(s.phase)) {
        if (hitBoxes::quitYes.contains(x, y)) {
            change(s, PhaseEvent::quitConfirmed);
            addMenuSound(pass, Sound::click, centreX(hitBoxes::quitYes));
        } else {
            change(s, PhaseEvent::signClicked);
        }
        return;
    }

    if (newContinueSignOpen(s.phase)) {
        const std::int32_t button = s.hoveredDialogButton;
        if (button != dialogButton::none)
            addMenuSound(pass, Sound::click, centreX(buttonBox(button)));
        if (button == dialogButton::newGame)
            startNewGame(pass);
        else if (button == dialogButton::continueGame)
            continueGame(pass);
        change(s, PhaseEvent::signClicked);
        return;
    }

    if (onTitle(s.phase)) {
        // Whether it is heard is decided at the end of the pass: turning the sound on is.
        if (s.hoveredMenuItem != menuItem::none)
            addMenuSound(pass, Sound::click, centreX(itemBox(s.hoveredMenuItem)));
        if (s.hoveredMenuItem == menuItem::play) {
            // After a lost game the player chooses between starting over and going on.
            if (s.canContinue)
                change(s, PhaseEvent::continueOffered);
            else
                continueGame(pass);
        } else if (s.hoveredMenuItem == menuItem::sound) {
            toggleMusic(pass);
        } else if (s.hoveredMenuItem == menuItem::quit) {
            change(s, PhaseEvent::quitChosen);
        }
        s.hoveredMenuItem = menuItem::none;
        return;
    }

    if (levelCompleted(s.phase))
        return;
    // The click that dismisses the start-next sign only starts the level.
    if (s.phase.course == Course::startNext) {
        change(s, PhaseEvent::startClicked);
        addSignSound(pass, Sound::start);
        return;
    }
    if (s.touchingWall)
        return;
    launchHook(s, x, y);
    addSound(pass, Sound::launch, {s.shipX, s.shipY});
}

void onEscape(Pass& pass)
{
    pass.state.escapeRequested = true;
    change(pass.state, PhaseEvent::escape);
}
