#include "game/numbers.h"
#include "game/pass_rules.h"
#include "level/level_table.h"

namespace {

// Rows of the next cave's images uploaded in one pass of the slide-out: the four textures
// of a cave (5120 rows, 28 MB) are in place within 20 of its 101 passes, and a pass's share
// (at most 2 MB) costs a small part of the pass it rides on.
constexpr int slideOutUploadRows = 256;
// The same while the cave is played, from the moment it is entered: a quarter of that
// share (at most 512 KB a pass), so that the play frames keep their time, and still the
// next cave is whole after 80 passes once its images are decoded.
constexpr int playUploadRows = 64;

void change(GameState& s, PhaseEvent event)
{
    s.phase = nextPhase(s.phase, event);
}

// The scene slides out of the screen under the game-over sign, then the title comes back.
void leavePlay(Pass& pass)
{
    GameState& s = pass.state;
    if (s.slideState == slide::still && s.leaveShown) {
        s.menuSlide = rules::menuSlideAway;
        change(s, PhaseEvent::slidOut);
        settleLeaving(s);
    } else if (s.slideState == slide::still) {
        s.slideState = slide::out;
        s.leaveShown = true;
        readCaveAhead(pass, caveAfterLeaving(s), slideOutUploadRows);
        addSignSound(pass, Sound::gameover);
    } else if (s.slideState == slide::out) {
        pass.out.picture.sign = SignKind::gameOver;
        readCaveAhead(pass, caveAfterLeaving(s), slideOutUploadRows);
    }
}

// The exit reached, the scene slides out under the level-complete sign; the next cave is
// put in place and slides in; the level's number goes up as it comes to rest.
void completeLevel(Pass& pass)
{
    GameState& s = pass.state;
    if (s.slideState == slide::out) {
        pass.out.picture.sign = SignKind::levelComplete;
        readCaveAhead(pass, levelRow(s.level + 1), slideOutUploadRows);
    } else if (s.slideState == slide::still && s.phase.course == Course::nextCave) {
        s.level = s.level + 1;
        change(s, PhaseEvent::slidIn);
    } else if (s.phase.course == Course::nextCave) {
        // The cave that slides in is the next level's; the one after it is read from now.
        readCaveAhead(pass, levelRow(s.level + 2), playUploadRows);
    } else if (s.slideState == slide::still) {
        // The next cave is loaded while level still holds the completed level's number.
        enterCave(pass, levelRow(s.level + 1));
        s.shipX = s.cave.start.x;
        s.shipY = s.cave.start.y;
        s.hookX = s.shipX;
        s.hookY = s.shipY;
        s.invulnerablePasses = 0;
        s.viewJumped = true;
        s.slideState = slide::in;
        change(s, PhaseEvent::slidOut);
    }
}

} // namespace

void enterCave(Pass& pass, int row)
{
    pass.caves.load(row, pass.state.cave);
}

void readCaveAhead(Pass& pass, int row, int rows)
{
    pass.out.requests.readAheadRow = row;
    pass.out.requests.readAheadRows = rows;
}

void settleLeaving(GameState& s)
{
    if (s.escapeRequested) {
        // Quit by the player: the level is lost, not the lives.
        s.lives = s.livesAtLevelStart;
    } else {
        // Out of lives: a fresh set, and the next run may continue from here.
        s.lives = rules::startingLives;
        s.runStartLevel = s.level;
        s.canContinue = true;
    }
    s.escapeRequested = false;
}

// After a lost game the player is offered a new one; otherwise Play goes on at the level
// reached.
int caveAfterLeaving(const GameState& s)
{
    const bool offersNewGame = s.canContinue || !s.escapeRequested;
    return levelRow(offersNewGame ? rules::firstLevel : s.level);
}

// The game's course between levels and back to the menu. Exactly one branch runs per
// pass; slides are moved by the motion step, so each branch waits for the slide it started.
// The sign a branch shows is recorded with the slide's position as its animation time.
void runLevelFlow(Pass& pass)
{
    GameState& s = pass.state;
    pass.out.picture.signTime = s.slideOffset;

    if (s.phase.mode == Mode::leaving) {
        leavePlay(pass);
        return;
    }
    if (levelCompleted(s.phase)) {
        completeLevel(pass);
        return;
    }
    if (s.phase.course == Course::startNext && s.slideState == slide::still) {
        // The start-next sign holds the ship at the start until a click.
        pass.out.picture.sign = SignKind::startNext;
        s.hookVelX = 0;
        s.hookVelY = 0;
        s.hookActive = false;
        s.livesAtLevelStart = s.lives;
        s.shipVelX = rules::startVelX;
        s.shipVelY = 0;
    } else if (s.exitReached && s.slideState == slide::still) {
        change(s, PhaseEvent::exitReached);
        s.slideState = slide::out;
        // What is left of the next cave's reading is done while this one slides out.
        readCaveAhead(pass, levelRow(s.level + 1), slideOutUploadRows);
        addSignSound(pass, Sound::complete);
        return;
    }
    // The next cave is read from the moment this one is entered, on a worker, beside the
    // play: on a busy machine the slide-out alone was too short for it.
    readCaveAhead(pass, levelRow(s.level + 1), playUploadRows);
}
