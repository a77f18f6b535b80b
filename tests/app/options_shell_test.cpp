// The options panel in the loop, without a display: which of a pass's inputs the game gets,
// which passes the panel holds, and what of its values the settings file keeps.
#include "app/options_shell.h"
#include "game/game.h"
#include "game/options_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace ol = optionsLayout;

// Pixels of the picture, y down, as the loop hands them on.
InputEvent at(InputKind kind, float x, float yUp)
{
    return {kind, x, 600 - yUp};
}

const InputEvent clickOnGear = at(InputKind::click, ol::gearX, ol::gearY);
const InputEvent clickInPlay = at(InputKind::click, 300, 300);
const InputEvent moveInPlay = at(InputKind::move, 300, 300);
const InputEvent escape{InputKind::escape};
const InputEvent oKey{InputKind::key, 0, 0, InputKey::options};

std::vector<InputKind> kinds(const std::vector<InputEvent>& inputs)
{
    std::vector<InputKind> result;
    for (const InputEvent& input : inputs)
        result.push_back(input.kind);
    return result;
}

// Pass after pass in play: the click on the gear opens the panel and fires nothing, the
// passes are held while it is open and take every input, Escape closes it and raises no
// quit sign, and the game goes on from the pass that closed it.
TEST(OptionsShell, ThePanelHoldsPlayAndTheGameSeesNothingOfIt)
{
    struct Pass {
        const char* name;
        std::vector<InputEvent> inputs;
        std::vector<InputKind> forTheGame;
        bool held;
        bool open;
    };
    const Pass passes[] = {
        {"a click in play fires the hook", {moveInPlay, clickInPlay}, {InputKind::move, InputKind::click}, false,
            false},
        {"the pointer goes to the gear and clicks it: the move is the game's, the click is not",
            {at(InputKind::move, ol::gearX, ol::gearY), clickOnGear}, {InputKind::move}, false, true},
        {"held with no input", {}, {}, true, true},
        {"a click on the panel is the panel's", {clickInPlay, at(InputKind::release, 300, 300)}, {}, true, true},
        {"keys too", {InputEvent{InputKind::key, 0, 0, InputKey::left}}, {}, true, true},
        {"Escape closes the panel only", {escape}, {}, false, false},
        {"the next Escape is the game's", {escape}, {InputKind::escape}, false, false},
        {"O opens it again", {oKey}, {}, true, true},
        {"the window closing is the loop's, never the panel's", {InputEvent{InputKind::close}}, {InputKind::close},
            true, true},
    };
    OptionsPanel panel;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        std::vector<InputEvent> inputs = pass.inputs;
        routeThroughPanel(panel, inputs, true);
        EXPECT_EQ(kinds(inputs), pass.forTheGame);
        EXPECT_EQ(panel.holdsPass(), pass.held);
        EXPECT_EQ(panel.isOpen(), pass.open);
    }
}

TEST(OptionsShell, TheGearDoesNothingBeforeTheGameHasStarted)
{
    OptionsPanel panel;
    std::vector<InputEvent> inputs = {clickOnGear, oKey};
    routeThroughPanel(panel, inputs, false);
    EXPECT_EQ(kinds(inputs), (std::vector<InputKind>{InputKind::click, InputKind::key}));
    EXPECT_FALSE(panel.isOpen());
}

TEST(OptionsShell, TheWindowLosingTheFocusEndsADrag)
{
    OptionsPanel panel;
    const float y = ol::lineY(static_cast<int>(OptionLine::musicVolume));
    std::vector<InputEvent> inputs = {oKey, at(InputKind::click, ol::trackX(50), y), InputEvent{InputKind::blur},
        at(InputKind::move, ol::trackX(90), y)};
    const PanelOutcome out = routeThroughPanel(panel, inputs, true);
    EXPECT_EQ(panel.values().musicVolume, 50);
    EXPECT_EQ(out.changed, lineBit(OptionLine::musicVolume));
    EXPECT_EQ(kinds(inputs), std::vector<InputKind>{InputKind::blur});
}

// The game carries out the volumes and the guide of the lines given, and nothing else.
TEST(OptionsShell, TheGameCarriesOutTheLinesGiven)
{
    CCGame game(nullptr);
    applyOptions(game, {30, 60, 70, false, true}, allOptionLines);
    EXPECT_FLOAT_EQ(game.music.volume(), 30);
    EXPECT_FLOAT_EQ(game.effectVoices.level(), 0.6f);
    EXPECT_FALSE(game.guideIsShown());
    applyOptions(game, {80, 10, 100, true, false}, lineBit(OptionLine::effectsVolume));
    EXPECT_FLOAT_EQ(game.music.volume(), 30);
    EXPECT_FLOAT_EQ(game.effectVoices.level(), 0.1f);
    EXPECT_FALSE(game.guideIsShown());
    applyOptions(game, {80, 10, 100, true, false}, lineBit(OptionLine::guide));
    EXPECT_TRUE(game.guideIsShown());
    EXPECT_TRUE(game.bestGhostIsShown());
    OptionValues noGhost;
    noGhost.bestGhost = false;
    applyOptions(game, noGhost, lineBit(OptionLine::guide));
    EXPECT_TRUE(game.bestGhostIsShown()) << "a line not given";
    applyOptions(game, noGhost, lineBit(OptionLine::bestGhost));
    EXPECT_FALSE(game.bestGhostIsShown());
}

// Only the lines the player changed are kept: a speed given on the command line, or the
// window's full screen, are not the panel's to write.
TEST(OptionsShell, TheSettingsKeepTheLinesThePlayerChanged)
{
    const Settings onFile{false, 1000, 700, 40, 50, 100, true, 1};
    const OptionValues shown{90, 20, 70, false, true, 0, false};
    struct Case {
        const char* name;
        unsigned lines;
        Settings kept;
    };
    const Case cases[] = {
        {"nothing changed", 0, onFile},
        {"the music", lineBit(OptionLine::musicVolume), {false, 1000, 700, 90, 50, 100, true}},
        {"the effects and the guide", lineBit(OptionLine::effectsVolume) | lineBit(OptionLine::guide),
            {false, 1000, 700, 40, 20, 100, false}},
        {"the speed", lineBit(OptionLine::speed), {false, 1000, 700, 40, 50, 70, true}},
        {"the way", lineBit(OptionLine::way), {false, 1000, 700, 40, 50, 100, true, 0}},
        {"the best ghost", lineBit(OptionLine::bestGhost), {false, 1000, 700, 40, 50, 100, true, 1, false}},
        {"every line: full screen is the window's", allOptionLines, {false, 1000, 700, 90, 20, 70, false, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = onFile;
        keepOptions(settings, shown, c.lines);
        EXPECT_EQ(settings, c.kept);
    }
    EXPECT_EQ(optionsOf(onFile), (OptionValues{40, 50, 100, true, false, 1}));
    EXPECT_EQ(optionsOf(Settings{false, 0, 0, 100, 100, 100, true, 2}).way, 2);
    EXPECT_FALSE(optionsOf(Settings{false, 0, 0, 100, 100, 100, true, 1, false}).bestGhost);
}

} // namespace
