#include "app/game_loop.h"
#include "game/contacts.h"
#include "game/game.h"
#include "game/hit_boxes.h"
#include "game/numbers.h"
#include "render/sprite.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Which sounds each pass asks for, without a display or an audio device: passes driven as
// the main loop drives them (input, update, the pass's rules, then its sounds handed out),
// with the contact tests answered from a script.
namespace {

class ScriptedProbe : public ContactProbe {
public:
    bool hook = false;
    bool shipOnWalls = false;
    bool shipOnBlocks = false;
    bool pickups = false;
    bool exit = false;

    // The rules ask about the ship twice a pass: against the walls, then the blocks too.
    void maskWalls(const ContactView&) override { shipQuestions = 0; }
    bool hookTouches(const ContactView&, LevelPoint) override { return hook; }
    bool shipTouches(const ContactView&) override { return ++shipQuestions == 1 ? shipOnWalls : shipOnBlocks; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return pickups; }
    bool exitTouches(const ContactView&, LevelPoint) override { return exit; }

private:
    int shipQuestions = 0;
};

void loadFixtureCave(CCSprite& sprite, int)
{
    sprite.startPosition = {0.4f, 0.4f};
    sprite.exitPosition = {0.8f, 0.8f};
    sprite.blockCount = 0;
    sprite.pickupCount = 0;
}

// Pointer positions, y upwards from the bottom of the window.
constexpr float playItemX = 300, playItemY = 390;
constexpr float soundItemX = 300, soundItemY = 330;
constexpr float quitItemX = 300, quitItemY = 277;
constexpr float quitYesX = 255, quitYesY = 248;
constexpr float newGameX = 410, newGameY = 241;
constexpr float nowhereX = 700, nowhereY = 50;
// Up and to the right of the ship, far enough for a rope.
constexpr float hookClickX = 600, hookClickY = 500;

// A game driven pass by pass, as the main loop drives it: the pass's input, then update,
// the rules and the sounds handed out.
struct Session {
    Session()
    {
        game.sprite = std::make_shared<CCSprite>();
        game.loadCave = loadFixtureCave;
        game.aspect = 0.75f;
        game.sceneOffsetX = -0.25f;
        game.lives = 5;
        game.livesAtLevelStart = 5;
        game.level = 1;
        game.runStartLevel = 1;
        game.musicOn = true;
    }

    // At rest on the title.
    void inMenu()
    {
        game.inMenu = true;
        game.menuSlide = 0;
    }

    // Playing with the scene in place, the ship drifting slowly right in open space.
    void inPlay()
    {
        game.inMenu = false;
        game.menuSlide = rules::menuSlideAway;
        game.loadCave(*game.sprite, 0);
        game.resetShip();
        game.slideState = slide::still;
        game.slideOffset = 0;
        game.sceneOffsetX = -0.25f;
        game.shipVelX = 0.001f;
    }

    void pass()
    {
        game.update();
        if (game.inMenu) {
            game.runTitlePass();
        } else if (game.menuSlide < rules::menuSlideAway) {
            game.runMenuSlidePass();
        } else {
            game.runPlayPass(probe);
        }
        game.playPassSounds();
    }

    void click(float x, float y)
    {
        game.onMouseMove(x, y);
        game.onMouseClick(x, y);
    }
    void escape() { deliverInput(game, {InputKind::escape}); }

    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const SoundEvent& event : game.soundsPlayed)
            names.emplace_back(soundName(event.sound));
        return names;
    }

    CCGame game{nullptr, 800, 600};
    ScriptedProbe probe;
};

// Each event of the game: what sets the scene (its sounds are not listened to), then the
// event and the pass it falls in, whose sounds must be exactly these. The pass after it
// must not sound them again: every event is heard once.
struct EventCase {
    const char* name;
    std::function<void(Session&)> setUp;
    std::function<void(Session&)> event;
    std::vector<std::string> heard;
};

const EventCase eventCases[] = {
    {"hook fired", [](Session& s) { s.inPlay(); }, [](Session& s) { s.click(hookClickX, hookClickY); }, {"launch"}},
    {"hook anchored",
        [](Session& s) {
            s.inPlay();
            s.click(hookClickX, hookClickY);
        },
        [](Session& s) { s.probe.hook = true; }, {"anchor"}},
    {"hook called back out of range",
        [](Session& s) {
            s.inPlay();
            s.click(hookClickX, hookClickY);
        },
        [](Session& s) { s.game.hookX = s.game.shipX + 2 * rules::hookRange; }, {"release"}},
    {"wall crash", [](Session& s) { s.inPlay(); }, [](Session& s) { s.probe.shipOnWalls = true; }, {"crash"}},
    {"block hit", [](Session& s) { s.inPlay(); }, [](Session& s) { s.probe.shipOnBlocks = true; }, {"block"}},
    {"life picked up",
        [](Session& s) {
            s.inPlay();
            CCSprite& cave = *s.game.sprite;
            cave.pickupPositions[0] = {s.game.shipX + 0.01f, s.game.shipY};
            cave.pickupCount = 1;
        },
        [](Session& s) { s.probe.pickups = true; }, {"pickup"}},
    {"exit reached",
        [](Session& s) {
            s.inPlay();
            s.game.sprite->exitPosition = {s.game.shipX + 0.01f, s.game.shipY};
        },
        [](Session& s) { s.probe.exit = true; }, {"exit"}},
    {"level complete", [](Session& s) { s.inPlay(); }, [](Session& s) { s.game.exitReached = true; }, {"complete"}},
    {"next level started",
        [](Session& s) {
            s.inPlay();
            s.game.levelAdvancePending = true;
        },
        [](Session& s) { s.click(hookClickX, hookClickY); }, {"start"}},
    {"last life lost",
        [](Session& s) {
            s.inPlay();
            s.game.lives = 1;
        },
        [](Session& s) { s.probe.shipOnWalls = true; }, {"crash"}},
    {"game over", [](Session& s) { s.inPlay(); },
        [](Session& s) {
            s.game.lives = 0;
            s.game.leaveRequested = true;
        },
        {"gameover"}},
    {"menu item hovered", [](Session& s) { s.inMenu(); }, [](Session& s) { s.game.onMouseMove(playItemX, playItemY); },
        {"hover"}},
    {"pointer moved on within the item",
        [](Session& s) {
            s.inMenu();
            s.game.onMouseMove(playItemX, playItemY);
        },
        [](Session& s) { s.game.onMouseMove(playItemX + 20, playItemY); }, {}},
    {"pointer moved to the next item",
        [](Session& s) {
            s.inMenu();
            s.game.onMouseMove(playItemX, playItemY);
        },
        [](Session& s) { s.game.onMouseMove(soundItemX, soundItemY); }, {"hover"}},
    {"dialog button hovered",
        [](Session& s) {
            s.inMenu();
            s.game.newContinueOpen = true;
        },
        [](Session& s) { s.game.onMouseMove(newGameX, newGameY); }, {"hover"}},
    {"dialog button clicked",
        [](Session& s) {
            s.inMenu();
            s.game.newContinueOpen = true;
            s.game.onMouseMove(newGameX, newGameY);
        },
        [](Session& s) { s.game.onMouseClick(newGameX, newGameY); }, {"click"}},
    {"Play clicked", [](Session& s) { s.inMenu(); }, [](Session& s) { s.click(playItemX, playItemY); },
        {"hover", "click"}},
    {"a click on nothing in the menu", [](Session& s) { s.inMenu(); }, [](Session& s) { s.click(nowhereX, nowhereY); },
        {}},
    {"Quit clicked", [](Session& s) { s.inMenu(); }, [](Session& s) { s.click(quitItemX, quitItemY); },
        {"hover", "click", "quitsign"}},
    {"Escape in play", [](Session& s) { s.inPlay(); }, [](Session& s) { s.escape(); }, {"quitsign"}},
    {"Escape with the quit sign up",
        [](Session& s) {
            s.inPlay();
            s.escape();
        },
        [](Session& s) { s.escape(); }, {}},
    {"Yes on the quit sign",
        [](Session& s) {
            s.inPlay();
            s.escape();
        },
        [](Session& s) { s.game.onMouseClick(quitYesX, quitYesY); }, {"click", "gameover"}},
    {"the quit sign dismissed",
        [](Session& s) {
            s.inPlay();
            s.escape();
        },
        [](Session& s) { s.click(nowhereX, nowhereY); }, {}},
};

TEST(PassSounds, EachEventIsHeardOnceInItsOwnPass)
{
    for (const EventCase& c : eventCases) {
        SCOPED_TRACE(c.name);
        Session session;
        c.setUp(session);
        session.pass();
        c.event(session);
        session.pass();
        EXPECT_EQ(session.played(), c.heard);

        session.pass();
        for (const std::string& again : session.played()) {
            for (const std::string& name : c.heard)
                EXPECT_NE(again, name) << "heard again in the next pass";
        }
    }
}

// With the Sound item off nothing is heard, and the events of those passes are not kept
// for later. Turning the sound on is heard; turning it off is not.
TEST(PassSounds, NothingIsHeardWhileTheSoundItemIsOff)
{
    Session session;
    session.game.musicOn = false;
    session.inPlay();
    session.pass();
    session.click(hookClickX, hookClickY);
    session.probe.shipOnWalls = true;
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{});
    EXPECT_EQ(session.game.lives, 4) << "the crash itself happened";

    session.inMenu();
    session.pass();
    session.click(soundItemX, soundItemY);
    session.pass();
    EXPECT_TRUE(session.game.musicOn);
    EXPECT_EQ(session.played(), (std::vector<std::string>{"hover", "click"}));

    session.click(soundItemX + 10, soundItemY);
    session.pass();
    EXPECT_FALSE(session.game.musicOn);
    EXPECT_EQ(session.played(), std::vector<std::string>{});
}

TEST(PassSounds, NothingIsHeardWhilePausedNorAfterwards)
{
    Session session;
    session.inPlay();
    session.pass();
    session.game.setPaused(true);
    session.click(hookClickX, hookClickY);
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{});

    session.game.setPaused(false);
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{}) << "nothing held back from the paused pass";
    session.probe.shipOnWalls = true;
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{"crash"});
}

// Where each sound is placed: across the window from -1 to 1, the ship in the middle of the
// play square (-0.25), and quieter beyond the play square.
TEST(PassSounds, SoundsArePlacedWhereTheyHappen)
{
    struct Placement {
        const char* name;
        std::function<void(Session&)> happen;
        float pan;
        bool outside;
    };
    // A level unit spans 6 across (8 x aspect) and 8 upwards.
    const Placement placements[] = {
        {"the hook fired from the ship", [](Session& s) { s.click(hookClickX, hookClickY); }, -0.25f, false},
        {"a pickup a twentieth to the right",
            [](Session& s) {
                s.game.sprite->pickupPositions[0] = {s.game.shipX + 0.05f, s.game.shipY};
                s.game.sprite->pickupCount = 1;
                s.probe.pickups = true;
            },
            -0.25f + 0.3f, false},
        {"the exit just below the screen",
            [](Session& s) {
                s.game.sprite->exitPosition = {s.game.shipX - 0.05f, s.game.shipY + 0.13f};
                s.probe.exit = true;
            },
            -0.25f - 0.3f, true},
        {"the quit sign", [](Session& s) { s.escape(); }, -0.1875f, false},
        {"the Quit item",
            [](Session& s) {
                s.inMenu();
                s.game.onMouseMove(quitItemX, quitItemY);
            },
            -0.25f, false},
        {"the New game button",
            [](Session& s) {
                s.inMenu();
                s.game.newContinueOpen = true;
                s.game.onMouseMove(newGameX, newGameY);
            },
            (367 + 455) / 2 / 400.0f - 1, false},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        Session session;
        session.inPlay();
        session.pass();
        p.happen(session);
        session.pass();
        ASSERT_EQ(session.game.soundsPlayed.size(), 1);
        const SoundEvent& event = *session.game.soundsPlayed.begin();
        EXPECT_NEAR(event.pan, p.pan, 0.01f);
        EXPECT_EQ(event.outsidePlaySquare, p.outside);
    }
}

// A pass that asks for more sounds than it can hold keeps the first ones and the game goes
// on: a flurry of pointer moves over the items.
TEST(PassSounds, AFlurryOfSoundsKeepsTheFirstOnes)
{
    Session session;
    session.inMenu();
    session.pass();
    for (int move = 0; move < 3 * PassSounds::capacity; ++move)
        session.game.onMouseMove(move % 2 ? playItemX : soundItemX, move % 2 ? playItemY : soundItemY);
    session.pass();
    EXPECT_EQ(session.game.soundsPlayed.size(), PassSounds::capacity);
    session.pass();
    EXPECT_TRUE(session.game.soundsPlayed.empty());
}

} // namespace
