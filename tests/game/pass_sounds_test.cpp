#include "game/contacts.h"
#include "game/game.h"
#include "game/numbers.h"
#include "level/level_table.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Which sounds each pass asks for, without a display or an audio device: whole passes with
// the contact tests answered from a script, and of their sounds the ones the game plays
// (soundsHeard, as the shell chooses them).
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

// Every cave: open space, the start far from the exit.
Cave fixtureCave()
{
    Cave cave;
    cave.start = {0.4f, 0.4f};
    cave.exit = {0.8f, 0.8f};
    return cave;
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

// A game driven pass by pass: the inputs given since the last pass go to the next, and of
// its sounds those the shell would play are kept in heard.
struct Session {
    Session()
    {
        for (int row = 0; row < caveCount; ++row) {
            caves.given[row] = true;
            caves.caves[row] = fixtureCave();
        }
        state.musicOn = true;
    }

    // At rest on the title; the Sound item as it was.
    void inMenu()
    {
        const bool soundOn = state.musicOn;
        state = states::onTitle();
        state.musicOn = soundOn;
    }

    // Playing with the scene in place, the ship drifting slowly right in open space.
    void inPlay()
    {
        const bool soundOn = state.musicOn;
        state = states::inPlayAt(fixtureCave().start);
        state.cave = fixtureCave();
        state.shipVelX = 0.001f;
        state.musicOn = soundOn;
    }

    void pass()
    {
        const PassOutcome out = runPass(state, inputs, probe, caves);
        inputs.clear();
        heard = soundsHeard(out.sounds, state, paused);
    }

    void move(float x, float y) { inputs.push_back({PlayerInputKind::move, x, y}); }
    void clickOnly(float x, float y) { inputs.push_back({PlayerInputKind::click, x, y}); }
    void click(float x, float y)
    {
        move(x, y);
        clickOnly(x, y);
    }
    void escape() { inputs.push_back({PlayerInputKind::escape}); }

    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const SoundEvent& event : heard)
            names.emplace_back(soundName(event.sound));
        return names;
    }

    GameState state = states::onTitle();
    FixtureCaves caves;
    ScriptedProbe probe;
    std::vector<PlayerInput> inputs;
    bool paused = false;
    PassSounds heard;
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
        [](Session& s) { s.state.hookX = s.state.shipX + 2 * rules::hookRange; }, {"release"}},
    {"wall crash", [](Session& s) { s.inPlay(); }, [](Session& s) { s.probe.shipOnWalls = true; }, {"crash"}},
    {"block hit", [](Session& s) { s.inPlay(); }, [](Session& s) { s.probe.shipOnBlocks = true; }, {"block"}},
    {"life picked up",
        [](Session& s) {
            s.inPlay();
            s.state.cave.pickups[0] = {s.state.shipX + 0.01f, s.state.shipY};
            s.state.cave.pickupCount = 1;
        },
        [](Session& s) { s.probe.pickups = true; }, {"pickup"}},
    {"exit reached",
        [](Session& s) {
            s.inPlay();
            s.state.cave.exit = {s.state.shipX + 0.01f, s.state.shipY};
        },
        [](Session& s) { s.probe.exit = true; }, {"exit"}},
    {"level complete", [](Session& s) { s.inPlay(); }, [](Session& s) { s.state.exitReached = true; }, {"complete"}},
    {"next level started",
        [](Session& s) {
            s.inPlay();
            s.state.phase.course = Course::startNext;
        },
        [](Session& s) { s.click(hookClickX, hookClickY); }, {"start"}},
    {"last life lost",
        [](Session& s) {
            s.inPlay();
            s.state.lives = 1;
        },
        [](Session& s) { s.probe.shipOnWalls = true; }, {"crash"}},
    {"game over", [](Session& s) { s.inPlay(); },
        [](Session& s) {
            s.state.lives = 0;
            s.state.phase.mode = Mode::leaving;
        },
        {"gameover"}},
    {"menu item hovered", [](Session& s) { s.inMenu(); }, [](Session& s) { s.move(playItemX, playItemY); }, {"hover"}},
    {"pointer moved on within the item",
        [](Session& s) {
            s.inMenu();
            s.move(playItemX, playItemY);
        },
        [](Session& s) { s.move(playItemX + 20, playItemY); }, {}},
    {"pointer moved to the next item",
        [](Session& s) {
            s.inMenu();
            s.move(playItemX, playItemY);
        },
        [](Session& s) { s.move(soundItemX, soundItemY); }, {"hover"}},
    {"dialog button hovered",
        [](Session& s) {
            s.inMenu();
            s.state.phase.signs = Signs::newContinue;
        },
        [](Session& s) { s.move(newGameX, newGameY); }, {"hover"}},
    {"dialog button clicked",
        [](Session& s) {
            s.inMenu();
            s.state.phase.signs = Signs::newContinue;
            s.move(newGameX, newGameY);
        },
        [](Session& s) { s.clickOnly(newGameX, newGameY); }, {"click"}},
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
        [](Session& s) { s.clickOnly(quitYesX, quitYesY); }, {"click", "gameover"}},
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
    session.state.musicOn = false;
    session.inPlay();
    session.pass();
    session.click(hookClickX, hookClickY);
    session.probe.shipOnWalls = true;
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{});
    EXPECT_EQ(session.state.lives, rules::startingLives - 1) << "the crash itself happened";

    session.inMenu();
    session.pass();
    session.click(soundItemX, soundItemY);
    session.pass();
    EXPECT_TRUE(session.state.musicOn);
    EXPECT_EQ(session.played(), (std::vector<std::string>{"hover", "click"}));

    session.click(soundItemX + 10, soundItemY);
    session.pass();
    EXPECT_FALSE(session.state.musicOn);
    EXPECT_EQ(session.played(), std::vector<std::string>{});
}

TEST(PassSounds, NothingIsHeardWhilePausedNorAfterwards)
{
    Session session;
    session.inPlay();
    session.pass();
    session.paused = true;
    session.click(hookClickX, hookClickY);
    session.pass();
    EXPECT_EQ(session.played(), std::vector<std::string>{});

    session.paused = false;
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
                s.state.cave.pickups[0] = {s.state.shipX + 0.05f, s.state.shipY};
                s.state.cave.pickupCount = 1;
                s.probe.pickups = true;
            },
            -0.25f + 0.3f, false},
        {"the exit just below the screen",
            [](Session& s) {
                s.state.cave.exit = {s.state.shipX - 0.05f, s.state.shipY + 0.13f};
                s.probe.exit = true;
            },
            -0.25f - 0.3f, true},
        {"the quit sign", [](Session& s) { s.escape(); }, -0.1875f, false},
        {"the Quit item",
            [](Session& s) {
                s.inMenu();
                s.move(quitItemX, quitItemY);
            },
            -0.25f, false},
        {"the New game button",
            [](Session& s) {
                s.inMenu();
                s.state.phase.signs = Signs::newContinue;
                s.move(newGameX, newGameY);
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
        ASSERT_EQ(session.heard.size(), 1);
        const SoundEvent& event = *session.heard.begin();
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
        session.move(move % 2 ? playItemX : soundItemX, move % 2 ? playItemY : soundItemY);
    session.pass();
    EXPECT_EQ(session.heard.size(), PassSounds::capacity);
    session.pass();
    EXPECT_TRUE(session.heard.empty());
}

} // namespace
