/*
 * Feeds pointer moves and clicks in window pixels straight to the game object and checks which
 * flags change. A move records the menu item or dialog button under the pointer, and a later click
 * acts on that record, so most tests must move before they click. The quit sign differs, testing
 * the click's own position. An open sign takes a click before the menu or the hook can. No pass of
 * the main loop runs here, so every change seen comes from the two mouse handlers.
 */
#include "game/game.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <memory>

// Menu actions that start play load a cave and need OpenGL; they are tested in
// menu_start_test.cpp. Everything here stays in the menu or in play.
namespace {

// Window pixels as floats, because the edge cases need half pixels such as 217.5. Staying an
// aggregate lets tests pass a bare {450, 300}.
struct Point {
    float x;
    float y;
};

// Centres of the items and buttons, in window pixels from the bottom-left corner.
constexpr Point playItem{300, 390};
constexpr Point soundItem{300, 332};
constexpr Point quitItem{300, 277};
// Both buttons lie below Quit's bottom edge at y 258. A move onto one therefore hovers no menu
// item, although the items still answer while the sign is open.
constexpr Point continueButton{250, 241};
constexpr Point newGameButton{411, 241};
// Yes spans x 189 to 322 and y 221 to 276, so continueButton at (250, 241) falls inside it too,
// while newGameButton at x 411 does not.
constexpr Point quitYes{255, 248};
constexpr Point nowhere{700, 50};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.sprite = std::make_shared<CCSprite>();
        game.aspect = 0.75f;
        game.inMenu = true;
        // Level 4 and 6 lives are marker values: tests compare against them later to show that no
        // new game was started.
        game.level = 4;
        game.lives = 6;
        game.shipX = 0.5f;
        game.shipY = 0.5f;
    }

    void moveTo(Point p) { game.onMouseMove(p.x, p.y); }
    void clickAt(Point p) { game.onMouseClick(p.x, p.y); }
    // The order matters: the click acts on what the move has just hovered, not on its own
    // position.
    void moveAndClick(Point p)
    {
        moveTo(p);
        clickAt(p);
    }

    // In play with the scene in place and nothing showing.
    void enterPlay()
    {
        game.inMenu = false;
        game.menuSlide = 2;
    }

    CCGame game{nullptr, 800, 600};
};

// Edges are exclusive. Play covers x 217 to 383 and y 371 to 410, so 217 misses and 217.5 hits.
TEST_F(InputTest, PointerHoversTheItemOrButtonUnderIt)
{
    struct Case {
        const char* name;
        float x, y;
        bool dialogOpen;
        // Expected hover: 1 is Play, 2 Sound, 3 Quit, and 0 none. For the buttons, 1 is New game
        // and 2 Continue.
        std::int32_t item;
        std::int32_t button;
    };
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
        game.newContinueOpen = c.dialogOpen;
        // Stale hovers are planted before each move, so a case expecting 0 proves that the move
        // clears them rather than merely leaving them unset.
        game.hoveredMenuItem = 3;
        game.hoveredDialogButton = 1;

        game.onMouseMove(c.x, c.y);

        EXPECT_EQ(game.hoveredMenuItem, c.item);
        EXPECT_EQ(game.hoveredDialogButton, c.button);
    }
}

TEST_F(InputTest, NothingHoversInPlay)
{
    enterPlay();
    // With the sign open, this position would hover Continue in the menu, so the 0 expected below
    // comes from being in play.
    game.newContinueOpen = true;
    game.hoveredMenuItem = 2;
    game.hoveredDialogButton = 2;

    moveTo(playItem);
    EXPECT_EQ(game.hoveredMenuItem, 0);
    moveTo(continueButton);
    EXPECT_EQ(game.hoveredDialogButton, 0);
}

TEST_F(InputTest, ClickActsOnTheLastHoverNotOnItsOwnPosition)
{
    moveTo(soundItem);
    clickAt(quitItem);

    EXPECT_TRUE(game.musicOn);
    EXPECT_FALSE(game.quitDialogOpen);
    EXPECT_EQ(game.hoveredMenuItem, 0);

    // The action cleared the hover: a second click without a move does nothing.
    clickAt(soundItem);
    EXPECT_TRUE(game.musicOn);
}

TEST_F(InputTest, ClickInAGapDoesNothing)
{
    // Each point shares the items' centre x of 300, so its height alone makes it miss. 296, 313,
    // 351 and 371 are exact edges; 305 and 360 lie between items.
    const Point gaps[] = {{300, 296}, {300, 305}, {300, 313}, {300, 351}, {300, 360}, {300, 371}};
    for (const Point& gap : gaps) {
        SCOPED_TRACE(gap.y);
        moveAndClick(gap);
        EXPECT_TRUE(game.inMenu);
        EXPECT_FALSE(game.musicOn);
        EXPECT_FALSE(game.quitDialogOpen);
        EXPECT_FALSE(game.newContinueOpen);
        EXPECT_FALSE(game.hookActive);
    }
}

TEST_F(InputTest, SoundStopsAndRestartsTheMusic)
{
    moveAndClick(soundItem);
    EXPECT_TRUE(game.musicOn);
    EXPECT_TRUE(game.music.isPlaying());

    moveAndClick(soundItem);
    EXPECT_FALSE(game.musicOn);
    EXPECT_FALSE(game.music.isPlaying());

    moveAndClick(soundItem);
    EXPECT_TRUE(game.musicOn);
    EXPECT_TRUE(game.music.isPlaying());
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
        // One game serves all the cases, so a Yes from an earlier case must be undone here. The
        // escape request is set to show that closing the sign keeps it.
        game.leaveRequested = false;
        game.escapeRequested = true;
        moveAndClick(quitItem);
        ASSERT_TRUE(game.quitDialogOpen);

        // Yes is tested on the click itself, whatever the pointer last hovered.
        moveTo(soundItem);
        // Sound is hovered at this point, so a click that fell through to the menu would turn the
        // music on.
        clickAt({c.x, c.y});

        EXPECT_FALSE(game.quitDialogOpen);
        EXPECT_EQ(game.leaveRequested, c.leaves);
        EXPECT_FALSE(game.musicOn);
        EXPECT_TRUE(game.escapeRequested);
    }
}

TEST_F(InputTest, PlayAfterALostGameOpensTheNewGameContinueSign)
{
    // This flag makes Play ask first; without it the click would start play and load a cave.
    game.canContinue = true;
    moveAndClick(playItem);

    EXPECT_TRUE(game.newContinueOpen);
    EXPECT_TRUE(game.inMenu);
    EXPECT_EQ(game.hoveredMenuItem, 0);

    // Without a move the click finds no button: it only closes the sign.
    clickAt(playItem);
    EXPECT_FALSE(game.newContinueOpen);
    EXPECT_TRUE(game.inMenu);
    EXPECT_EQ(game.level, 4);
    EXPECT_EQ(game.lives, 6);
}

TEST_F(InputTest, OverlaysTakeTheClickBeforeWhatLiesUnderThem)
{
    // Quit sign over the New game / Continue sign.
    game.canContinue = true;
    moveAndClick(playItem);
    moveTo(newGameButton);
    // Set directly, since moving to the Quit item would lose the New game hover that this click
    // must not act on.
    game.quitDialogOpen = true;
    // This point is outside Yes, so the click just closes the upper sign. The lower one staying
    // open shows that the hovered New game button was not used.
    clickAt(newGameButton);
    EXPECT_FALSE(game.quitDialogOpen);
    EXPECT_TRUE(game.newContinueOpen);
    EXPECT_TRUE(game.inMenu);
    EXPECT_EQ(game.level, 4);

    // The New game / Continue sign over the menu: the hovered Sound item is not toggled.
    moveTo(soundItem);
    clickAt(soundItem);
    EXPECT_FALSE(game.newContinueOpen);
    EXPECT_FALSE(game.musicOn);

    // The menu over play: a click on nothing fires no hook.
    moveAndClick(nowhere);
    EXPECT_TRUE(game.inMenu);
    EXPECT_FALSE(game.hookActive);
}

TEST_F(InputTest, PlayClickFiresTheHookOnlyWhenNothingHoldsIt)
{
    struct Case {
        const char* name;
        // The one flag raised for the case, or null for none.
        bool CCGame::*flag;
        bool fires;
    };
    const Case cases[] = {
        {"free", nullptr, true},
        {"touching a wall", &CCGame::touchingWall, false},
        {"level complete", &CCGame::levelComplete, false},
        {"quit sign", &CCGame::quitDialogOpen, false},
        {"level ready", &CCGame::levelAdvancePending, false},
        // Leaving does not hold the hook.
        {"leaving", &CCGame::leaveRequested, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps a hook fired earlier from counting as this one's. It
        // starts in play, so inMenu needs no setting.
        CCGame play(nullptr, 800, 600);
        play.aspect = 0.75f;
        play.menuSlide = 2;
        if (c.flag)
            play.*c.flag = true;

        play.onMouseMove(450, 450);
        play.onMouseClick(450, 450);

        EXPECT_EQ(play.hookActive, c.fires);
        EXPECT_FLOAT_EQ(play.hookVelX, c.fires ? 0.005f : 0.0f);
        // Level y grows downwards while window y grows upwards, so a shot up the screen has a
        // negative velocity.
        EXPECT_FLOAT_EQ(play.hookVelY, c.fires ? -0.005f : 0.0f);
    }
}

TEST_F(InputTest, ClickThatStartsTheNextLevelFiresNothingAndTheNextOneFires)
{
    enterPlay();
    game.levelAdvancePending = true;

    clickAt({450, 300});
    EXPECT_FALSE(game.levelAdvancePending);
    EXPECT_FALSE(game.hookActive);

    clickAt({450, 300});
    EXPECT_TRUE(game.hookActive);
    // A level shot gets the same 0.005 across as the diagonal one above, so the axes do not share
    // one fixed speed.
    EXPECT_FLOAT_EQ(game.hookVelX, 0.005f);
}

TEST_F(InputTest, QuitSignInPlayIsDismissedWithoutFiring)
{
    enterPlay();
    game.quitDialogOpen = true;

    clickAt(nowhere);
    EXPECT_FALSE(game.quitDialogOpen);
    EXPECT_FALSE(game.leaveRequested);
    EXPECT_FALSE(game.hookActive);

    // The same spot would have meant Yes a click earlier; with the sign closed it is just a place
    // to aim at.
    clickAt(quitYes);
    EXPECT_TRUE(game.hookActive) << "the sign is gone, so this click fires";
}

} // namespace
