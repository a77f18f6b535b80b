#include "game/contacts.h"
#include "game/cues.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass.h"
#include "game/pass_rules.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The cues' geometry and timing, without a display: where the ring of the hook's reach
// stands and whether the rules agree with it, which way the compass needle points, and
// when the ring comes, goes and flashes as passes run. How they are drawn is in
// cue_drawing_test.cpp.
namespace {

constexpr float aspect = 0.75f;
// The 800 by 600 picture: a screen unit spans 400 pixels across and 300 up.
constexpr float pixelsAcross = 400;
constexpr float pixelsUp = 300;

// Answers every contact question from a script.
class ScriptedProbe : public ContactProbe {
public:
    bool hook = false;

    void maskWalls(const ContactView&) override {}
    bool hookTouches(const ContactView&, LevelPoint) override { return hook; }
    bool shipTouches(const ContactView&) override { return false; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView&, LevelPoint) override { return false; }
};

TEST(ReachRing, StandsWhereTheRulesCallAFlyingHookBack)
{
    const cues::ScreenRadii radii = cues::reachRadii(aspect);
    // A hook hookRange from the ship, placed on the screen as every object in play is,
    // lies on the ring whichever way it went.
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(step);
        const float angle = rules::twoPi * static_cast<float>(step) / 16;
        const LevelPoint ship{0.5f, 0.5f};
        const LevelPoint hook{ship.x + rules::hookRange * std::cos(angle), ship.y + rules::hookRange * std::sin(angle)};
        const float x = layout::screenOffsetX(hook.x, ship.x, aspect);
        const float y = layout::screenOffsetY(hook.y, ship.y);
        EXPECT_NEAR(std::hypot(x / radii.x, y / radii.y), 1, 1e-5);
    }

    // In window pixels a circle, as large as the picture is drawn.
    for (const float scale : {1.0f, 2.0f, 1.8f}) {
        SCOPED_TRACE(scale);
        EXPECT_NEAR(radii.x * pixelsAcross * scale, cues::reachRadiusPixels(aspect, scale), 1e-3);
        EXPECT_NEAR(radii.y * pixelsUp * scale, cues::reachRadiusPixels(aspect, scale), 1e-3);
    }
    // A level unit spans 2400 pixels of the 800 by 600 picture.
    EXPECT_NEAR(cues::reachRadiusPixels(aspect, 1), 2400 * rules::hookRange, 1e-3);
}

// The rules themselves, asked about a flying hook just inside and just outside the ring.
TEST(ReachRing, AFlyingHookInsideItStaysAndOneOutsideIsCalledBack)
{
    const float ringUp = cues::reachRadii(aspect).y;
    for (const float share : {0.999f, 1.001f}) {
        SCOPED_TRACE(share);
        GameState s = states::inPlayAt({0.5f, 0.5f});
        ASSERT_EQ(s.aspect, aspect);
        s.hookActive = true;
        // Straight up from the ship, at a share of the ring's screen radius.
        s.hookY = s.shipY - ringUp * share / layout::levelToScreen;
        s.shown.ship = {s.shipX, s.shipY};
        s.shown.hook = {s.hookX, s.hookY};
        ScriptedProbe probe;
        RuleRun run(s);

        const ContactEvents events = runContactTests(run.pass, probe);

        EXPECT_EQ(events.released, share > 1);
        EXPECT_EQ(s.hookActive, share < 1);
    }
}

TEST(Compass, NeedlePointsFromTheShipToTheExitOnTheScreen)
{
    // The needle's tip as window pixels from the compass's centre, x right, y down.
    struct Case {
        const char* name;
        LevelPoint exit;
        float right;
        float down;
    };
    const LevelPoint ship{0.5f, 0.5f};
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"right", {0.7f, 0.5f}, 1, 0},
        {"left", {0.1f, 0.5f}, -1, 0},
        {"up the map (smaller y)", {0.5f, 0.2f}, 0, -1},
        {"down the map", {0.5f, 0.9f}, 0, 1},
        {"up and right", {0.6f, 0.4f}, r, -r},
        {"up and left", {0.45f, 0.45f}, -r, -r},
        {"down and right", {0.8f, 0.8f}, r, r},
        {"down and left", {0.2f, 0.8f}, -r, r},
        {"a hair to the right", {0.5f + 1e-6f, 0.5f}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cues::Bearing bearing = cues::exitBearing(ship, c.exit);
        ASSERT_TRUE(bearing.known);
        const cues::ScreenPoint tip = cues::alongAngle(bearing.angle, cues::needleTipLength, aspect);
        EXPECT_NEAR(tip.x * pixelsAcross / cues::needleTipLength, c.right, 1e-5);
        EXPECT_NEAR(-tip.y * pixelsUp / cues::needleTipLength, c.down, 1e-5);
    }

    EXPECT_FALSE(cues::exitBearing(ship, ship).known) << "the exit at the ship";
}

TEST(Compass, StandsOnTheBorderStripsMedallion)
{
    // The strip covers window x 595 to 805; the medallion is 107 pixels into it, 528 down.
    const cues::ScreenPoint centre = cues::compassCentre(aspect);
    EXPECT_NEAR((centre.x + 1) * pixelsAcross, 595 + cues::compassImageX, 1e-3);
    EXPECT_NEAR((1 - centre.y) * pixelsUp, cues::compassImageY, 1e-3);
    EXPECT_LT(cues::needleTipLength + 2, cues::compassFaceRadius - cues::compassRimWidth)
        << "the needle's tip and outline stay inside the rim";
}

// Whole passes, the contact tests answered from a script, the game in play at the cave's
// start with the scene in place and the ring faded in.
struct Play {
    Play() : s(states::inPlayAt({0.4f, 0.4f}))
    {
        s.cave.start = {0.4f, 0.4f};
        s.cave.exit = {0.8f, 0.8f};
        s.shipVelX = 0.001f;
        for (int i = 0; i < cues::reachFadePasses; ++i)
            pass();
    }

    // A pass with the inputs given since the last one.
    void pass()
    {
        last = runPass(s, inputs, probe, caves);
        inputs.clear();
    }

    // The play pass's rules alone, with no input and no motion step before them.
    void playRules()
    {
        RuleRun run(s);
        runPlayPass(run.pass, probe);
        last = run.out;
    }

    // A click at picture pixel (x, y), y up, in the next pass: the ship sits at (300, 300).
    void click(float x, float y) { inputs.push_back({PlayerInputKind::click, x, y}); }
    void fireRight() { click(600, 300); }

    // Passes until the flying hook is called back; the passes taken, 0 if it never is.
    int passUntilRecalled()
    {
        for (int i = 1; i <= 40; ++i) {
            pass();
            if (!s.hookActive)
                return i;
        }
        return 0;
    }

    float flash() const { return last.picture.recallFlash; }
    float reach() const { return last.picture.reach; }

    GameState s;
    ScriptedProbe probe;
    FixtureCaves caves;
    std::vector<PlayerInput> inputs;
    PassOutcome last;
};

TEST(CueTiming, AHookFlyingOutOfReachFlashesTheRingWhichFadesToNothing)
{
    Play play;
    play.fireRight();
    ASSERT_GT(play.passUntilRecalled(), 1);
    EXPECT_EQ(play.flash(), 1) << "the pass that called the hook back shows the flash";

    // Then it dies away pass by pass and is gone after recallFlashPasses.
    float last = play.flash();
    for (int i = 1; i < cues::recallFlashPasses; ++i) {
        play.pass();
        EXPECT_GT(play.flash(), 0) << "pass " << i;
        EXPECT_LT(play.flash(), last) << "pass " << i;
        last = play.flash();
    }
    play.pass();
    EXPECT_EQ(play.flash(), 0);
    play.pass();
    EXPECT_EQ(play.flash(), 0);
}

TEST(CueTiming, OnlyAFlyingHookCalledBackFlashes)
{
    struct Case {
        const char* name;
        void (*event)(Play&);
        bool flashes;
    };
    const Case cases[] = {
        {"the hook anchors",
            [](Play& p) {
                p.probe.hook = true;
                p.pass();
                EXPECT_GT(p.s.ropeLength, 0);
            },
            false},
        {"a click lets the rope go and fires anew",
            [](Play& p) {
                p.probe.hook = true;
                p.pass();
                p.probe.hook = false;
                p.click(300, 500);
                p.pass();
                EXPECT_TRUE(p.s.hookActive);
            },
            false},
        // As after a bounce: the ship is put beyond the rope before the contact tests.
        {"a held rope stretched out of reach lets go",
            [](Play& p) {
                p.probe.hook = true;
                p.pass();
                p.probe.hook = false;
                p.s.shipX = p.s.hookX - 2 * rules::hookRange;
                p.playRules();
                EXPECT_FALSE(p.s.hookActive);
            },
            false},
        {"a hook touching rock only beyond reach is called back",
            [](Play& p) {
                p.s.hookX = p.s.shipX + rules::hookRange * 1.5f;
                p.probe.hook = true;
                p.pass();
                EXPECT_FALSE(p.s.hookActive);
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play play;
        play.fireRight();
        play.pass();
        ASSERT_TRUE(play.s.hookActive);

        c.event(play);

        EXPECT_EQ(play.flash(), c.flashes ? 1.0f : 0.0f);
    }
}

TEST(CueTiming, TheRingShowsOnlyWhileTheLevelIsBeingPlayed)
{
    struct Case {
        const char* name;
        void (*hide)(GameState&);
    };
    const Case cases[] = {
        {"quit sign", [](GameState& s) { s.phase.signs = Signs::quit; }},
        {"start-next sign", [](GameState& s) { s.phase.course = Course::startNext; }},
        {"level complete", [](GameState& s) { s.exitReached = true; }},
        {"leaving", [](GameState& s) { s.phase.mode = Mode::leaving; }},
        {"sliding in",
            [](GameState& s) {
                s.slideState = slide::in;
                s.slideOffset = -1;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play play;
        ASSERT_EQ(play.reach(), 1);
        c.hide(play.s);
        // It fades out over reachFadePasses, and stays out.
        float last = play.reach();
        for (int i = 1; i < cues::reachFadePasses; ++i) {
            play.pass();
            EXPECT_LT(play.reach(), last) << "pass " << i;
            EXPECT_GT(play.reach(), 0) << "pass " << i;
            last = play.reach();
        }
        play.pass();
        EXPECT_EQ(play.reach(), 0);
    }
}

TEST(CueTiming, TheRingFadesInFromNothingWhenPlayStartsAndStaysSteadyWhileTheShipBlinks)
{
    Play play;
    // The first play pass after the title starts from nothing, whatever the cues held in
    // the last play pass before it: here the title rises away for a pass, just after a
    // recall.
    play.s.menuSlide = rules::menuSlideAway - rules::titleStep;
    play.s.reach = 1;
    play.s.recallFlash = 1;
    play.pass();
    ASSERT_EQ(play.last.picture.kind, PictureKind::titleLeaving);
    play.pass();
    ASSERT_EQ(play.last.picture.kind, PictureKind::play);
    EXPECT_NEAR(play.reach(), 1.0f / cues::reachFadePasses, 1e-6);
    EXPECT_EQ(play.flash(), 0);
    for (int i = 1; i < cues::reachFadePasses; ++i)
        play.pass();
    EXPECT_EQ(play.reach(), 1);

    // After a crash the ship blinks; the ring stays steady around it.
    play.s.invulnerablePasses = rules::protectionPasses;
    bool blinked = false;
    for (int i = 0; i < 30; ++i) {
        play.pass();
        blinked = blinked || !play.last.picture.shipVisible;
        EXPECT_EQ(play.reach(), 1) << "pass " << i;
    }
    EXPECT_TRUE(blinked);
}

} // namespace
