/*
 * Feeds pointer moves and clicks to onMouseMove and onMouseClick, then checks the GameState they
 * change and what they ask for. The two calls form a pair on the title: a move stores the item or
 * button under the pointer, and a click acts on that stored hover, so most tests move before they
 * click. The quit sign's Yes and the hook's aim go by the click's own position instead. State,
 * pass and recorded output live in one fixture for a whole test, so table tests reset what an
 * earlier case would leave behind.
 */
#include "level/level_table.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <vector>

// The pointer and the click on the title, its signs and in play. The caves Play enters are
// fixtures here; the real loading of each way into play is in menu_start_test.cpp.
namespace {

struct Point {
    float x;
    float y;
};

// Centres of the items and buttons, in window pixels from the bottom-left corner.
constexpr Point playItem{300, 390};
constexpr Point soundItem{300, 332};
constexpr Point quitItem{300, 277};
constexpr Point continueButton{250, 241};
constexpr Point newGameButton{411, 241};
constexpr Point quitYes{255, 248};
// Right of the menu items, of both buttons and of Yes, so a move here clears the hover and a click
// here answers no sign.
constexpr Point nowhere{700, 50};

// On the title at rest, a game going on at level 4 with 6 lives.
GameState onTitleAtLevel4()
{
    GameState s = states::onTitle();
    s.level = 4;
    // Level and lives are set to known values so that tests can tell an untouched game (still 4
    // and 6) from one that was changed.
    s.lives = 6;
    return s;
}

class InputTest : public ::testing::Test {
protected:
    void moveTo(Point p) { onMouseMove(run.pass, p.x, p.y); }
    // Sends no move first, so the hover stays whatever the last move or click left.
    void clickAt(Point p) { onMouseClick(run.pass, p.x, p.y); }
    void moveAndClick(Point p)
    {
        moveTo(p);
        clickAt(p);
    }

    // In play with the scene in place and nothing showing.
    void enterPlay() { s = states::inPlayAt({0.5f, 0.5f}); }

    GameState s = onTitleAtLevel4();
    // Built from s, so s has to be declared before it. The run works on s itself, not on a copy:
    // tests assign a whole new state to s and the next click still acts on it.
    RuleRun run{s};
};

TEST_F(InputTest, PointerHoversTheItemOrButtonUnderIt)
{
    struct Case {
        const char* name;
        float x, y;
        bool dialogOpen;
        // 0 is no item, 1 Play, 2 Sound, 3 Quit.
        std::int32_t item;
        // 0 is no button, 1 New game, 2 Continue.
        std::int32_t button;
    };
    // Edges are exclusive. Play's left edge is x = 217, so 217 misses while 217.5 hits; Sound
    // reaches from 313 to 351, and both of those heights miss.
    const Case cases[] = {
        {"play", playItem.x, playItem.y, false, 1, 0},
        {"sound", soundItem.x, soundItem.y, false, 2, 0},
        {"quit", quitItem.x, quitItem.y, false, 3, 0},
        {"just inside play's corner", 217.5f, 409.5f, false, 1, 0},
        {"left edge", 217, 390, false, 0, 0},
        {"right edge", 383, 390, false, 0, 0},
        {"play's bottom edge", 300, 371, false, 0, 0},
        {"play's top edge", 300, 410, false, 0, 0},
        {"gap above sound", 300, 360, false, 0, 0},
        {"sound's top edge", 300, 351, false, 0, 0},
        {"sound's bottom edge", 300, 313, false, 0, 0},
        {"gap above quit", 300, 305, false, 0, 0},
        {"quit's top edge", 300, 296, false, 0, 0},
        {"quit's bottom edge", 300, 258, false, 0, 0},
        {"continue", continueButton.x, continueButton.y, true, 0, 2},
        {"new game", newGameButton.x, newGameButton.y, true, 0, 1},
        {"continue without the sign", continueButton.x, continueButton.y, false, 0, 0},
        {"continue's left edge", 212, 241, true, 0, 0},
        {"new game's right edge", 455, 241, true, 0, 0},
        {"buttons' bottom edge", 250, 231, true, 0, 0},
        {"buttons' top edge", 411, 251, true, 0, 0},
        {"between the buttons", 330, 241, true, 0, 0},
        {"items still answer under the sign", soundItem.x, soundItem.y, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.phase.signs = c.dialogOpen ? Signs::newContinue : Signs::none;
        // Both hovers start stale and non-zero, so a case expecting 0 passes only if the move
        // clears the old value.
        s.hoveredMenuItem = 3;
        s.hoveredDialogButton = 1;

        onMouseMove(run.pass, c.x, c.y);

        EXPECT_EQ(s.hoveredMenuItem, c.item);
        EXPECT_EQ(s.hoveredDialogButton, c.button);
    }
}

TEST_F(InputTest, NothingHoversInPlay)
{
    enterPlay();
    // The sign is up and both hovers are stale, as they could be on the title, so it is the play
    // mode alone that must keep the items and buttons from answering.
    s.phase.signs = Signs::newContinue;
    s.hoveredMenuItem = 2;
    s.hoveredDialogButton = 2;

    moveTo(playItem);
    EXPECT_EQ(s.hoveredMenuItem, 0);
    moveTo(continueButton);
    EXPECT_EQ(s.hoveredDialogButton, 0);
}

TEST_F(InputTest, ClickActsOnTheLastHoverNotOnItsOwnPosition)
{
    moveTo(soundItem);
    // The click lands on Quit while Sound is the stored hover: the music goes on and no quit sign
    // opens.
    clickAt(quitItem);

    EXPECT_TRUE(s.musicOn);
    EXPECT_FALSE(quitSignOpen(s.phase));
    EXPECT_EQ(s.hoveredMenuItem, 0);

    // The action cleared the hover: a second click without a move does nothing.
    clickAt(soundItem);
    EXPECT_TRUE(s.musicOn);
}

TEST_F(InputTest, ClickInAGapDoesNothing)
{
    // x = 300 is inside every item's width, so the height alone decides. 296, 313, 351 and 371 are
    // exact edges; 305 and 360 lie between items.
    const Point gaps[] = {{300, 296}, {300, 305}, {300, 313}, {300, 351}, {300, 360}, {300, 371}};
    for (const Point& gap : gaps) {
        SCOPED_TRACE(gap.y);
        moveAndClick(gap);
        EXPECT_TRUE(onTitle(s.phase));
        EXPECT_FALSE(s.musicOn);
        EXPECT_FALSE(quitSignOpen(s.phase));
        EXPECT_FALSE(newContinueSignOpen(s.phase));
        EXPECT_FALSE(s.hookActive);
    }
}

TEST_F(InputTest, SoundStopsAndRestartsTheMusic)
{
    moveAndClick(soundItem);
    EXPECT_TRUE(s.musicOn);
    // The request is checked beside the flag after each click, since musicOn only records the
    // choice and the request is what asks for the change.
    EXPECT_EQ(run.out.requests.music, MusicChange::play);

    moveAndClick(soundItem);
    EXPECT_FALSE(s.musicOn);
    EXPECT_EQ(run.out.requests.music, MusicChange::stop);

    moveAndClick(soundItem);
    EXPECT_TRUE(s.musicOn);
    EXPECT_EQ(run.out.requests.music, MusicChange::play);
}

TEST_F(InputTest, QuitSignAnswersOnlyToYesAndClosesOnAnyClick)
{
    struct Case {
        const char* name;
        float x, y;
        bool leaves;
    };
    const Case cases[] = {
        {"yes", quitYes.x, quitYes.y, true},
        {"yes's left edge", 189, 248, false},
        {"just inside yes's left edge", 189.5f, 248, true},
        {"yes's right edge", 322, 248, false},
        {"just inside yes's right edge", 321.5f, 248, true},
        {"yes's bottom edge", 255, 221, false},
        {"just inside yes's bottom edge", 255, 221.5f, true},
        {"yes's top edge", 255, 276, false},
        {"just inside yes's top edge", 255, 275.5f, true},
        {"beside the sign", nowhere.x, nowhere.y, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Yes in an earlier case leaves the state asking to leave, so each case starts from a
        // new one.
        s = onTitleAtLevel4();
        s.escapeRequested = true;
        moveAndClick(quitItem);
        ASSERT_TRUE(quitSignOpen(s.phase));

        // Yes is tested on the click itself, whatever the pointer last hovered.
        moveTo(soundItem);
        clickAt({c.x, c.y});

        EXPECT_FALSE(quitSignOpen(s.phase));
        EXPECT_EQ(leavingRequested(s.phase), c.leaves);
        // Sound was hovered when the click came, so music turned on here would mean the click went
        // through the sign to the menu.
        EXPECT_FALSE(s.musicOn);
        EXPECT_TRUE(s.escapeRequested);
    }
}

TEST_F(InputTest, PlayAfterALostGameOpensTheNewGameContinueSign)
{
    // With this set, Play opens the sign instead of entering the cave at once.
    s.canContinue = true;
    moveAndClick(playItem);

    EXPECT_TRUE(newContinueSignOpen(s.phase));
    EXPECT_TRUE(onTitle(s.phase));
    EXPECT_EQ(s.hoveredMenuItem, 0);

    // Without a move the click finds no button: it only closes the sign.
    clickAt(playItem);
    EXPECT_FALSE(newContinueSignOpen(s.phase));
    EXPECT_TRUE(onTitle(s.phase));
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.lives, 6);
}

// Play starts the cave of the level reached afresh, whatever course the last cave was left
// in, and also when Yes on the title's quit sign came in the same pass.
TEST_F(InputTest, PlayEntersTheCaveOnAFreshCourse)
{
    struct Case {
        const char* name;
        Mode mode;
        Course course;
    };
    const Case cases[] = {
        {"left while playing", Mode::title, Course::playing},
        {"left after the exit", Mode::title, Course::levelComplete},
        {"left as the next cave slid in", Mode::title, Course::nextCave},
        {"left at the start-next sign", Mode::title, Course::startNext},
        {"quit confirmed in the same pass", Mode::quitting, Course::playing},
    };
    const int row = levelRow(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = onTitleAtLevel4();
        s.phase.mode = c.mode;
        s.phase.course = c.course;
        // Two different counts: 5 in livesAtLevelStart at the end can only have come from lives,
        // not from the old 9.
        s.lives = 5;
        s.livesAtLevelStart = 9;
        // The record of entered caves outlives a case; uncleared, the second case would find two
        // rows instead of one.
        run.caves.entered.clear();
        run.caves.given[row] = true;
        // A start unlike the usual (0.5, 0.5), so the ship's place shows it was taken from this
        // cave. Both numbers are exact in binary, which lets the checks below compare with
        // EXPECT_EQ.
        run.caves.caves[row].start = {0.25f, 0.625f};

        moveAndClick(playItem);

        EXPECT_EQ(run.caves.entered, std::vector<int>{row});
        EXPECT_EQ(s.phase.mode, Mode::play);
        EXPECT_EQ(s.phase.course, Course::playing);
        EXPECT_EQ(s.phase.signs, Signs::none);
        EXPECT_FALSE(leavingRequested(s.phase));
        EXPECT_FALSE(levelCompleted(s.phase));
        EXPECT_FALSE(nextLevelPending(s.phase));
        EXPECT_EQ(s.shipX, 0.25f);
        EXPECT_EQ(s.shipY, 0.625f);
        EXPECT_EQ(s.slideState, slide::in);
        // Entering begins the slide: the scene starts at the far end of the slide and has yet to
        // move into place.
        EXPECT_EQ(s.slideOffset, rules::slideOutEnd);
        EXPECT_EQ(s.level, 4);
        EXPECT_EQ(s.livesAtLevelStart, 5) << "quitting the level gives back the lives it was entered with";
    }
}

TEST_F(InputTest, OverlaysTakeTheClickBeforeWhatLiesUnderThem)
{
    // Quit sign over the New game / Continue sign.
    s.canContinue = true;
    moveAndClick(playItem);
    moveTo(newGameButton);
    // Set directly, after New game is already hovered. The click must close only the upper sign:
    // New game lies at x = 411, beyond Yes's right edge at 322, so nothing asks to leave either.
    s.phase.signs = Signs::quitOverNewContinue;
    clickAt(newGameButton);
    EXPECT_FALSE(quitSignOpen(s.phase));
    EXPECT_TRUE(newContinueSignOpen(s.phase));
    EXPECT_TRUE(onTitle(s.phase));
    EXPECT_EQ(s.level, 4);

    // The New game / Continue sign over the menu: the hovered Sound item is not toggled.
    moveTo(soundItem);
    clickAt(soundItem);
    EXPECT_FALSE(newContinueSignOpen(s.phase));
    EXPECT_FALSE(s.musicOn);

    // The menu over play: a click on nothing fires no hook.
    moveAndClick(nowhere);
    EXPECT_TRUE(onTitle(s.phase));
    EXPECT_FALSE(s.hookActive);
}

TEST_F(InputTest, PlayClickFiresTheHookOnlyWhenNothingHoldsIt)
{
    struct Case {
        const char* name;
        Phase phase;
        bool touchingWall;
        bool fires;
    };
    const Case cases[] = {
        {"free", {Mode::play, Course::playing, Signs::none}, false, true},
        {"touching a wall", {Mode::play, Course::playing, Signs::none}, true, false},
        {"level complete", {Mode::play, Course::levelComplete, Signs::none}, false, false},
        {"next cave sliding in", {Mode::play, Course::nextCave, Signs::none}, false, false},
        {"quit sign", {Mode::play, Course::playing, Signs::quit}, false, false},
        {"level ready", {Mode::play, Course::startNext, Signs::none}, false, false},
        // Leaving does not hold the hook.
        {"leaving", {Mode::leaving, Course::playing, Signs::none}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A state and run of its own for each case, so a hook fired in one case cannot hold the
        // next.
        GameState play = states::inPlayAt({0.5f, 0.5f});
        play.phase = c.phase;
        play.touchingWall = c.touchingWall;
        RuleRun inPlay(play);

        onMouseMove(inPlay.pass, 450, 450);
        onMouseClick(inPlay.pass, 450, 450);

        EXPECT_EQ(play.hookActive, c.fires);
        // The ship at (0.5, 0.5) shows at window pixel (300, 300), so the click is 150 pixels
        // right of it and 150 above. Level y grows downwards, hence the negative vertical speed.
        EXPECT_FLOAT_EQ(play.hookVelX, c.fires ? 0.005f : 0.0f);
        EXPECT_FLOAT_EQ(play.hookVelY, c.fires ? -0.005f : 0.0f);
    }
}

TEST_F(InputTest, ClickThatStartsTheNextLevelFiresNothingAndTheNextOneFires)
{
    enterPlay();
    s.phase.course = Course::startNext;

    // This click is used up by starting the level. The same click again, with no move between,
    // finds the course playing and fires.
    clickAt({450, 300});
    EXPECT_FALSE(nextLevelPending(s.phase));
    EXPECT_FALSE(s.hookActive);

    clickAt({450, 300});
    EXPECT_TRUE(s.hookActive);
    // Level with the ship and 150 pixels to its right: the same sideways speed as a click that is
    // also 150 pixels above.
    EXPECT_FLOAT_EQ(s.hookVelX, 0.005f);
}

TEST_F(InputTest, QuitSignInPlayIsDismissedWithoutFiring)
{
    enterPlay();
    s.phase.signs = Signs::quit;

    clickAt(nowhere);
    EXPECT_FALSE(quitSignOpen(s.phase));
    EXPECT_FALSE(leavingRequested(s.phase));
    EXPECT_FALSE(s.hookActive);

    // Where Yes would be if the sign were still open; now it is an ordinary click in play.
    clickAt(quitYes);
    EXPECT_TRUE(s.hookActive) << "the sign is gone, so this click fires";
}

} // namespace
