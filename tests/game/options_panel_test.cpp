// The options panel's rules, without a display: keyboard and mouse events in, the values,
// the sounds and what the game is left to see out.
#include "game/numbers.h"
#include "game/options_layout.h"
#include "game/options_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ol = optionsLayout;

struct Point {
    float x;
    float y;
};

Point centreOf(const HitBox& box)
{
    return {(box.left + box.right) / 2, (box.bottom + box.top) / 2};
}

// On the slider of a volume's line, at a percent of its groove.
Point onSlider(OptionLine line, float percent)
{
    return {ol::trackLeft + (ol::trackRight - ol::trackLeft) * percent / 100, ol::lineY(static_cast<int>(line))};
}

Point onChoice(OptionLine line, int choice)
{
    return centreOf(ol::choiceBox(static_cast<int>(line), choice));
}

const Point gear = centreOf(ol::gear);
const Point done = centreOf(ol::doneButton);
// In the play square, beside the panel.
const Point besideThePanel{40, 300};
// On the panel, on no line and no button.
const Point panelTitle{ol::panelCentreX, ol::titleY};

// Feeds a panel events one at a time, keeping what each pass of them gave.
class PanelTest : public ::testing::Test {
protected:
    bool take(const PanelEvent& event)
    {
        out = {};
        return panel.take(event, available, out);
    }
    bool move(Point p) { return take({PanelEventKind::move, p.x, p.y}); }
    bool press(Point p) { return take({PanelEventKind::press, p.x, p.y}); }
    bool release(Point p) { return take({PanelEventKind::release, p.x, p.y}); }
    bool key(PanelKey k) { return take({PanelEventKind::key, 0, 0, k}); }
    void open() { ASSERT_TRUE(key(PanelKey::options)) << "the panel did not open"; }

    // The sounds of the last event, by name.
    std::vector<std::string> sounds() const
    {
        std::vector<std::string> names;
        for (const SoundEvent& event : out.sounds)
            names.push_back(soundName(event.sound));
        return names;
    }
    using Names = std::vector<std::string>;

    OptionsPanel panel;
    bool available = true;
    PanelOutcome out;
};

// Closed, the panel takes only what opens it, and only where the gear may be used: the
// title's and play's clicks, moves, Escape and every other key are the game's.
TEST_F(PanelTest, ClosedItTakesOnlyTheGearAndO)
{
    struct Case {
        const char* name;
        PanelEvent event;
        bool available;
        bool opens;
    };
    const Case cases[] = {
        {"a click on the gear", {PanelEventKind::press, gear.x, gear.y}, true, true},
        {"O", {PanelEventKind::key, 0, 0, PanelKey::options}, true, true},
        {"a click on the gear's corner", {PanelEventKind::press, ol::gear.left + 1, ol::gear.top - 1}, true, true},
        {"a click beside the gear", {PanelEventKind::press, ol::gear.left - 1, gear.y}, true, false},
        {"a click in play", {PanelEventKind::press, 300, 300}, true, false},
        {"a click where the panel would be", {PanelEventKind::press, done.x, done.y}, true, false},
        {"Escape", {PanelEventKind::key, 0, 0, PanelKey::escape}, true, false},
        {"an arrow", {PanelEventKind::key, 0, 0, PanelKey::left}, true, false},
        {"a move onto the gear", {PanelEventKind::move, gear.x, gear.y}, true, false},
        {"a release on the gear", {PanelEventKind::release, gear.x, gear.y}, true, false},
        {"the gear during the start-up", {PanelEventKind::press, gear.x, gear.y}, false, false},
        {"O during the start-up", {PanelEventKind::key, 0, 0, PanelKey::options}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsPanel fresh;
        PanelOutcome outcome;
        EXPECT_EQ(fresh.take(c.event, c.available, outcome), c.opens);
        EXPECT_EQ(fresh.isOpen(), c.opens);
        EXPECT_EQ(outcome.opened, c.opens);
        EXPECT_EQ(outcome.changed, 0u);
    }
}

TEST_F(PanelTest, TheGearLightsAndTicksAsThePointerComesOntoIt)
{
    move(besideThePanel);
    EXPECT_FALSE(panel.gearLit());
    EXPECT_FALSE(move(gear)) << "the game sees the pointer too";
    EXPECT_TRUE(panel.gearLit());
    EXPECT_EQ(sounds(), Names{"hover"});
    EXPECT_GT(out.sounds.begin()->pan, 0.7f) << "heard where the gear is, at the right";
    move({gear.x + 1, gear.y});
    EXPECT_EQ(sounds(), Names{}) << "once, not while it stays";
    press(gear);
    EXPECT_EQ(sounds(), Names{"click"});
    move(besideThePanel);
    EXPECT_TRUE(panel.gearLit()) << "lit while the panel is open";
}

// Up and Down choose a line, round from the last to the first; Left and Right move along
// what the line shows, and nothing lies beyond either end.
TEST_F(PanelTest, TheKeyboardAloneReachesEveryValue)
{
    open();
    EXPECT_EQ(panel.chosenLine(), OptionLine::musicVolume);
    EXPECT_TRUE(key(PanelKey::left));
    EXPECT_EQ(panel.values().musicVolume, 90);
    EXPECT_EQ(out.changed, lineBit(OptionLine::musicVolume));
    EXPECT_EQ(sounds(), Names{"click"});
    for (int i = 0; i < 12; ++i)
        key(PanelKey::left);
    EXPECT_EQ(panel.values().musicVolume, 0);
    EXPECT_EQ(out.changed, 0u) << "no lower than silence";
    EXPECT_EQ(sounds(), Names{});
    key(PanelKey::right);
    EXPECT_EQ(panel.values().musicVolume, 10);

    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::effectsVolume);
    EXPECT_EQ(sounds(), Names{"hover"});
    key(PanelKey::right);
    EXPECT_EQ(panel.values().effectsVolume, 100) << "no louder than full";
    key(PanelKey::left);
    EXPECT_EQ(panel.values().effectsVolume, 90);
    EXPECT_EQ(out.changed, lineBit(OptionLine::effectsVolume));

    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::speed);
    key(PanelKey::left);
    EXPECT_EQ(panel.values().speedPercent, 100) << "100 % is the leftmost";
    key(PanelKey::right);
    EXPECT_EQ(panel.values().speedPercent, 85);
    EXPECT_EQ(out.changed, lineBit(OptionLine::speed));
    key(PanelKey::right);
    EXPECT_EQ(panel.values().speedPercent, 70);
    key(PanelKey::right);
    EXPECT_EQ(panel.values().speedPercent, 50) << "half speed the slowest";
    key(PanelKey::right);
    EXPECT_EQ(panel.values().speedPercent, 50) << "and the rightmost";

    key(PanelKey::down);
    key(PanelKey::right);
    EXPECT_FALSE(panel.values().guideShown) << "Off stands right of On";
    EXPECT_EQ(out.changed, lineBit(OptionLine::guide));
    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::way);
    EXPECT_EQ(panel.values().way, 1) << "until found, the leftmost, by default";
    key(PanelKey::right);
    EXPECT_EQ(panel.values().way, 2) << "then always";
    EXPECT_EQ(out.changed, lineBit(OptionLine::way));
    key(PanelKey::right);
    EXPECT_EQ(panel.values().way, 0) << "and never, the rightmost";
    key(PanelKey::right);
    EXPECT_EQ(panel.values().way, 0);
    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::bestGhost);
    EXPECT_TRUE(panel.values().bestGhost) << "on by default";
    key(PanelKey::right);
    EXPECT_FALSE(panel.values().bestGhost) << "Off stands right of On";
    EXPECT_EQ(out.changed, lineBit(OptionLine::bestGhost));
    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::fullScreen);
    key(PanelKey::left);
    EXPECT_TRUE(panel.values().fullScreen);
    EXPECT_EQ(out.changed, lineBit(OptionLine::fullScreen));

    key(PanelKey::down);
    EXPECT_EQ(panel.chosenLine(), OptionLine::musicVolume) << "round to the top";
    key(PanelKey::up);
    EXPECT_EQ(panel.chosenLine(), OptionLine::fullScreen) << "and back round to the foot";
    EXPECT_TRUE(panel.isOpen());
}

// A volume set by hand in the file, between the panel's steps, goes to the neighbouring
// step either way.
TEST_F(PanelTest, AVolumeBetweenStepsStepsToItsNeighbours)
{
    for (const auto& [direction, expected] : {std::pair{PanelKey::left, 50}, std::pair{PanelKey::right, 60}}) {
        OptionValues values;
        values.musicVolume = 55;
        panel = OptionsPanel(values);
        open();
        key(direction);
        EXPECT_EQ(panel.values().musicVolume, expected);
    }
}

TEST_F(PanelTest, EscapeAndOCloseItAndAreTakenWhileItIsOpen)
{
    for (const PanelKey closing : {PanelKey::escape, PanelKey::options}) {
        open();
        EXPECT_TRUE(key(closing)) << "the game must not see the key that closes the panel";
        EXPECT_FALSE(panel.isOpen());
        EXPECT_TRUE(out.closed);
        EXPECT_EQ(sounds(), Names{"click"});
        EXPECT_FALSE(key(PanelKey::escape)) << "closed, Escape is the game's again";
    }
}

// A click on a value chooses it, on a slider sets the nearest step and drags it while the
// button is held, and every click while the panel is open is taken, wherever it lands.
TEST_F(PanelTest, TheMouseSetsValuesAndDragsTheSliders)
{
    open();
    EXPECT_TRUE(press(onChoice(OptionLine::speed, 2)));
    EXPECT_EQ(panel.values().speedPercent, 70);
    EXPECT_EQ(panel.chosenLine(), OptionLine::speed);
    EXPECT_EQ(sounds(), Names{"click"});
    press(onChoice(OptionLine::speed, 2));
    EXPECT_EQ(out.changed, 0u) << "the chosen value again changes nothing";
    EXPECT_EQ(sounds(), Names{"click"});
    press(onChoice(OptionLine::guide, 1));
    EXPECT_FALSE(panel.values().guideShown);
    press(onChoice(OptionLine::fullScreen, 0));
    EXPECT_TRUE(panel.values().fullScreen);

    // The nearest step: 34 % of the groove is 30, 36 % is 40; beyond the groove's ends the
    // slider still answers, at 0 and 100.
    press(onSlider(OptionLine::musicVolume, 34));
    EXPECT_EQ(panel.values().musicVolume, 30);
    EXPECT_EQ(panel.dragging(), static_cast<int>(OptionLine::musicVolume));
    EXPECT_TRUE(move(onSlider(OptionLine::musicVolume, 36)));
    EXPECT_EQ(panel.values().musicVolume, 40);
    EXPECT_EQ(out.changed, lineBit(OptionLine::musicVolume));
    // The pointer may leave the line while the button is held.
    move({onSlider(OptionLine::musicVolume, 0).x - 8, 200});
    EXPECT_EQ(panel.values().musicVolume, 0);
    move({ol::trackRight + 40, 300});
    EXPECT_EQ(panel.values().musicVolume, 100);
    EXPECT_EQ(sounds(), Names{}) << "the music itself is heard as it changes";
    EXPECT_TRUE(release({ol::trackRight + 40, 300}));
    EXPECT_EQ(panel.dragging(), -1);
    move(onSlider(OptionLine::musicVolume, 50));
    EXPECT_EQ(panel.values().musicVolume, 100) << "no drag after the release";

    // The effects are heard at each new step of theirs.
    press(onSlider(OptionLine::effectsVolume, 100));
    move(onSlider(OptionLine::effectsVolume, 80));
    EXPECT_EQ(panel.values().effectsVolume, 80);
    EXPECT_EQ(sounds(), Names{"click"});
    move(onSlider(OptionLine::effectsVolume, 81));
    EXPECT_EQ(sounds(), Names{}) << "still the same step";
    // A press while dragging: the release between was lost; the drag ends there.
    press(panelTitle);
    EXPECT_EQ(panel.dragging(), -1);
    EXPECT_TRUE(panel.isOpen()) << "a click on the panel between its buttons leaves it open";
    EXPECT_EQ(out.changed, 0u);
}

TEST_F(PanelTest, DoneTheGearOrAClickBesideThePanelCloseIt)
{
    struct Case {
        const char* name;
        Point at;
        bool heard;
    };
    const Case cases[] = {
        {"Done", done, true},
        {"the gear", gear, true},
        {"beside the panel, in the play square", besideThePanel, false},
        {"on the border strip", {700, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        EXPECT_TRUE(press(c.at)) << "the click that closes the panel fires nothing";
        EXPECT_FALSE(panel.isOpen());
        EXPECT_TRUE(out.closed);
        EXPECT_EQ(sounds(), c.heard ? Names{"click"} : Names{});
    }
}

TEST_F(PanelTest, ThePointerChoosesTheLineUnderItAndLightsDone)
{
    open();
    move(onChoice(OptionLine::guide, 1));
    EXPECT_EQ(panel.chosenLine(), OptionLine::guide);
    EXPECT_EQ(sounds(), Names{"hover"});
    move(onChoice(OptionLine::guide, 0));
    EXPECT_EQ(sounds(), Names{}) << "the same line";
    move(panelTitle);
    EXPECT_EQ(panel.chosenLine(), OptionLine::guide) << "kept off the lines, for the keys";
    EXPECT_FALSE(panel.doneLit());
    move(done);
    EXPECT_TRUE(panel.doneLit());
    EXPECT_EQ(sounds(), Names{"hover"});
    move(panelTitle);
    EXPECT_FALSE(panel.doneLit());
}

// The window's own key toggles full screen; the panel shows it without calling it a change.
// A drag ends when the button can no longer be held.
TEST_F(PanelTest, TheWindowsStateIsShownAndALostFocusEndsADrag)
{
    panel.setFullScreen(true);
    open();
    EXPECT_TRUE(panel.values().fullScreen);
    EXPECT_EQ(chosenChoice(panel.values(), OptionLine::fullScreen), 0);
    press(onSlider(OptionLine::musicVolume, 50));
    panel.letGo();
    move(onSlider(OptionLine::musicVolume, 90));
    EXPECT_EQ(panel.values().musicVolume, 50);
}

// While the panel is open the game is held, unless the game had an input of the pass before
// the panel opened; the pass that closes it goes on.
TEST_F(PanelTest, ItHoldsThePassesWhileItIsOpen)
{
    struct Case {
        const char* name;
        std::vector<PanelEvent> events;
        bool heldAfter;
    };
    const PanelEvent oKey{PanelEventKind::key, 0, 0, PanelKey::options};
    const PanelEvent clickInPlay{PanelEventKind::press, 300, 300};
    const PanelEvent moveInPlay{PanelEventKind::move, 300, 300};
    const PanelEvent releaseInPlay{PanelEventKind::release, 300, 300};
    const PanelEvent left{PanelEventKind::key, 0, 0, PanelKey::left};
    const Case cases[] = {
        {"no input, closed", {}, false},
        {"opened by O", {oKey}, true},
        {"opened by the gear", {{PanelEventKind::press, gear.x, gear.y}}, true},
        {"a click in play, then O: the click's pass runs", {clickInPlay, oKey}, false},
        {"a move, then O", {moveInPlay, oKey}, false},
        {"a release, then O: the game does nothing with a release", {releaseInPlay, oKey}, true},
        {"opened and closed", {oKey, oKey}, false},
        {"opened, changed", {oKey, left}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsPanel fresh;
        fresh.beginPass();
        PanelOutcome outcome;
        for (const PanelEvent& event : c.events)
            fresh.take(event, true, outcome);
        EXPECT_EQ(fresh.holdsPass(), c.heldAfter);
        // The next pass, with nothing: held while the panel stays open.
        fresh.beginPass();
        EXPECT_EQ(fresh.holdsPass(), fresh.isOpen());
    }
}

} // namespace
