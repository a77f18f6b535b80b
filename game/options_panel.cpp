/*
 * Turns pointer and key events into changed option values, sounds and the open or closed state of
 * the panel. The shell calls beginPass, then take for each input in order, and reads holdsPass
 * afterwards. While the panel is closed, take looks for what opens it and otherwise leaves the
 * input to the game; while it is open, move, press and key share the work. Pointer and keys meet
 * in setVolume and setChoice, which write the values held in shown and mark the changed lines in
 * the outcome. The chosen line and the dragged slider are remembered between events.
 */
#include "game/options_panel.h"

#include "game/numbers.h"
#include "game/options_layout.h"
#include "save/settings_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Runs at compile time for the assertion below. The order counts as well as the values, since the
// two lists are compared place by place.
constexpr bool sameSpeeds()
{
    // The sizes come first, so that the loop's index fits both arrays.
    if (std::size(rules::speedPercents) != std::size(settingsSpeedPercents))
        return false;
    for (std::size_t i = 0; i < std::size(rules::speedPercents); ++i) {
        if (rules::speedPercents[i] != settingsSpeedPercents[i])
            return false;
    }
    return true;
}
static_assert(sameSpeeds(), "the settings file keeps the speeds the game offers");

constexpr int speedCount = static_cast<int>(std::size(rules::speedPercents));
// In percent: 100 / 10 steps gives 10. The number of steps has to divide 100 evenly for the last
// one to land on 100.
constexpr int volumeStep = 100 / optionsLayout::volumeSteps;
// The way's choices from the left, as their values: Until found, Always, Never.
constexpr int wayChoices[] = {1, 2, 0};
constexpr int wayChoiceCount = static_cast<int>(std::size(wayChoices));
static_assert(
    optionsLayout::wideChoiceLine == static_cast<int>(OptionLine::way), "the way's choices are the wide ones");
static_assert(optionsLayout::lineCount == optionLineCount, "the layout has a place for every line");

bool isVolume(int line)
{
    return line == static_cast<int>(OptionLine::musicVolume) || line == static_cast<int>(OptionLine::effectsVolume);
}

// As the menu's sounds: from where they happen, across the window.
void addSound(PanelOutcome& out, Sound sound, float windowX)
{
    // The left edge gives -1, the middle (400) 0 and the right edge (800) 1; the gear at 702 gives
    // 0.755. The clamp below keeps a place outside the window within that range.
    const float pan = windowX / (rules::windowWidth * 0.5f) - 1;
    out.sounds.add({sound, std::max(-1.0f, std::min(1.0f, pan)), false});
}

// Where a line's control lies across the window, for its sounds.
float controlX(int line)
{
    // Volumes leave here because they have no choices: the last box below would be asked for
    // choice -1.
    if (isVolume(line))
        return (optionsLayout::trackLeft + optionsLayout::trackRight) / 2;
    const HitBox first = optionsLayout::choiceBox(line, 0);
    const HitBox last = optionsLayout::choiceBox(line, choiceCount(static_cast<OptionLine>(line)) - 1);
    // The middle of the whole row of buttons. The four speeds reach from 262 to 504, so their
    // sounds come from 383.
    return (first.left + last.right) / 2;
}

// The volume at a place along the slider, to the nearest step.
int percentAt(float x)
{
    // At x = 300 the share is 38 / 150, about 0.253, which is 2.53 steps, rounded to 3: 30
    // percent.
    const float share = (x - optionsLayout::trackLeft) / (optionsLayout::trackRight - optionsLayout::trackLeft);
    const long steps = std::lround(share * optionsLayout::volumeSteps);
    // The clamp is needed because the slider's box reaches 10 pixels beyond the groove at both
    // ends, and a drag may carry the pointer much farther.
    return static_cast<int>(std::clamp(steps, 0L, static_cast<long>(optionsLayout::volumeSteps))) * volumeStep;
}

// A step along the volume's steps: a value between them (written into the file by hand)
// goes to the neighbouring step that way.
int steppedVolume(int percent, int direction)
{
    // The integer division rounds down to a step: 47 gives 40, so Left goes to 40 and Right to 50.
    // From 40 itself Left has to take a whole step, to 30.
    const int below = percent / volumeStep * volumeStep;
    const int next = direction < 0 ? (below == percent ? below - volumeStep : below) : below + volumeStep;
    return std::clamp(next, 0, loudestVolume);
}

// Gives a reference into values, so that writing to it changes the option. A line other than the
// music's gets the effects' volume, so callers make sure with isVolume first.
int& volumeField(OptionValues& values, int line)
{
    return line == static_cast<int>(OptionLine::musicVolume) ? values.musicVolume : values.effectsVolume;
}

} // namespace

// The fields are compared by hand: a new option has to be added here, or two sets that differ in
// it alone count as equal.
bool operator==(const OptionValues& a, const OptionValues& b)
{
    return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume && a.speedPercent == b.speedPercent
        && a.guideShown == b.guideShown && a.way == b.way && a.bestGhost == b.bestGhost && a.fullScreen == b.fullScreen;
}

bool operator!=(const OptionValues& a, const OptionValues& b)
{
    return !(a == b);
}

// The 0 for a volume also keeps press from testing choice boxes on that line.
int choiceCount(OptionLine line)
{
    switch (line) {
    case OptionLine::musicVolume:
    case OptionLine::effectsVolume:
        return 0;
    case OptionLine::speed:
        return speedCount;
    case OptionLine::guide:
    case OptionLine::bestGhost:
    case OptionLine::fullScreen:
        return 2;
    case OptionLine::way:
        return wayChoiceCount;
    }
    return 0;
}

// Finds the button's place from the stored value, as the values need not be in the buttons' order:
// way 2 is choice 1 and way 0 is choice 2. A speed or way that is not in its list shows as choice
// 0.
int chosenChoice(const OptionValues& values, OptionLine line)
{
    switch (line) {
    case OptionLine::musicVolume:
    case OptionLine::effectsVolume:
        return 0;
    case OptionLine::speed: {
        const auto* found
            = std::find(std::begin(rules::speedPercents), std::end(rules::speedPercents), values.speedPercent);
        return found == std::end(rules::speedPercents) ? 0 : static_cast<int>(found - std::begin(rules::speedPercents));
    }
    case OptionLine::guide:
        return values.guideShown ? 0 : 1;
    case OptionLine::way: {
        const auto* found = std::find(std::begin(wayChoices), std::end(wayChoices), values.way);
        return found == std::end(wayChoices) ? 0 : static_cast<int>(found - std::begin(wayChoices));
    }
    case OptionLine::bestGhost:
        return values.bestGhost ? 0 : 1;
    case OptionLine::fullScreen:
        return values.fullScreen ? 0 : 1;
    }
    return 0;
}

int volumeOf(const OptionValues& values, OptionLine line)
{
    return line == OptionLine::musicVolume  ? values.musicVolume
        : line == OptionLine::effectsVolume ? values.effectsVolume
                                            : 0;
}

OptionsPanel::OptionsPanel(const OptionValues& values) : shown(values)
{}

// Has to come before the pass's first take; otherwise an input the game had in an earlier pass
// would still keep holdsPass false.
void OptionsPanel::beginPass()
{
    gameHadInput = false;
}

bool OptionsPanel::take(const PanelEvent& event, bool available, PanelOutcome& out)
{
    if (!open) {
        // Availability matters for opening alone: once open, the panel goes on taking input
        // whatever the game shows.
        const bool opens = available
            && ((event.kind == PanelEventKind::press && optionsLayout::gear.contains(event.x, event.y))
                || (event.kind == PanelEventKind::key && event.key == PanelKey::options));
        if (opens) {
            openPanel(out, event.kind == PanelEventKind::press ? optionsLayout::gearX : optionsLayout::panelCentreX);
            return true;
        }
        if (event.kind == PanelEventKind::move) {
            // The hover sounds on the way onto the gear, not on further moves over it. While the
            // gear is unavailable onGear is false, so the next move over it afterwards counts as a
            // new arrival.
            const bool wasOnGear = onGear;
            onGear = available && optionsLayout::gear.contains(event.x, event.y);
            if (onGear && !wasOnGear)
                addSound(out, Sound::hover, optionsLayout::gearX);
        }
        // What the game acts on: the pointer, a click and Escape.
        if (event.kind != PanelEventKind::release
            && (event.kind != PanelEventKind::key || event.key == PanelKey::escape))
            gameHadInput = true;
        return false;
    }
    switch (event.kind) {
    case PanelEventKind::move:
        move(event.x, event.y, out);
        break;
    case PanelEventKind::press:
        press(event.x, event.y, out);
        break;
    case PanelEventKind::release:
        // Letting go ends the drag; the volume was already set on the way.
        dragLine = -1;
        break;
    case PanelEventKind::key:
        key(event.key, out);
        break;
    }
    return true;
}

// The chosen line is left alone, so the panel opens again on the line it was closed with.
void OptionsPanel::openPanel(PanelOutcome& out, float soundX)
{
    open = true;
    out.opened = true;
    dragLine = -1;
    onDone = false;
    addSound(out, Sound::click, soundX);
}

// A click beside the panel closes it unheard, as a click beside the quit sign's Yes.
void OptionsPanel::closePanel(PanelOutcome& out, bool heard, float soundX)
{
    open = false;
    out.closed = true;
    dragLine = -1;
    onDone = false;
    if (heard)
        addSound(out, Sound::click, soundX);
}

void OptionsPanel::choose(int line, PanelOutcome& out)
{
    // Pointer moves within a line arrive here again and again; this keeps them silent.
    if (line == chosen)
        return;
    chosen = line;
    addSound(out, Sound::hover, controlX(line));
}

void OptionsPanel::move(float x, float y, PanelOutcome& out)
{
    // Kept up to date while the panel is open too, so that the gear's light is right once the
    // panel closes.
    onGear = optionsLayout::gear.contains(x, y);
    // A drag follows x alone, so the pointer may wander off the line or across Done without
    // lighting anything else.
    if (dragLine >= 0) {
        setVolume(dragLine, percentAt(x), true, out);
        return;
    }
    const bool wasOnDone = onDone;
    onDone = optionsLayout::doneButton.contains(x, y);
    if (onDone && !wasOnDone)
        addSound(out, Sound::hover, (optionsLayout::doneButton.left + optionsLayout::doneButton.right) / 2);
    // The boxes are 34 high and 36 apart, so a point lies in one at most; in the gap between two,
    // the line chosen before stays lit.
    for (int line = 0; line < optionLineCount; ++line) {
        if (optionsLayout::lineBox(line).contains(x, y))
            choose(line, out);
    }
}

void OptionsPanel::press(float x, float y, PanelOutcome& out)
{
    // A press while a drag is under way: the release between them was lost.
    dragLine = -1;
    // The gear lies outside the panel's box, so it is tested before the click beyond the panel,
    // which would close it without a sound.
    if (optionsLayout::gear.contains(x, y)) {
        closePanel(out, true, optionsLayout::gearX);
        return;
    }
    if (optionsLayout::doneButton.contains(x, y)) {
        closePanel(out, true, (optionsLayout::doneButton.left + optionsLayout::doneButton.right) / 2);
        return;
    }
    if (!optionsLayout::panel.contains(x, y)) {
        closePanel(out, false, 0);
        return;
    }
    for (int line = 0; line < optionLineCount; ++line) {
        if (isVolume(line) && optionsLayout::sliderBox(line).contains(x, y)) {
            // Set directly instead of through choose, which would add a hover to the click.
            chosen = line;
            dragLine = line;
            addSound(out, Sound::click, x);
            // No step sound, since the press has just been heard; the moves that follow sound
            // their own steps.
            setVolume(line, percentAt(x), false, out);
            return;
        }
        for (int choice = 0; choice < choiceCount(static_cast<OptionLine>(line)); ++choice) {
            const HitBox box = optionsLayout::choiceBox(line, choice);
            if (box.contains(x, y)) {
                chosen = line;
                addSound(out, Sound::click, (box.left + box.right) / 2);
                // Pressing the choice that is already lit still clicks, but setChoice then marks
                // no change.
                setChoice(line, choice, out);
                return;
            }
        }
    }
}

void OptionsPanel::key(PanelKey pressed, PanelOutcome& out)
{
    switch (pressed) {
    case PanelKey::options:
    case PanelKey::escape:
        closePanel(out, true, optionsLayout::panelCentreX);
        break;
    case PanelKey::up:
        choose((chosen + optionLineCount - 1) % optionLineCount, out);
        break;
    case PanelKey::down:
        choose((chosen + 1) % optionLineCount, out);
        break;
    case PanelKey::left:
        step(-1, out);
        break;
    case PanelKey::right:
        step(1, out);
        break;
    }
}

// Left and Right move along what the line shows: a volume down and up, the choices
// leftwards and rightwards. Nothing lies beyond either end.
void OptionsPanel::step(int direction, PanelOutcome& out)
{
    if (isVolume(chosen)) {
        const int before = volumeField(shown, chosen);
        setVolume(chosen, steppedVolume(before, direction), false, out);
        // At either end the clamped step gives the same volume back, and the key stays silent.
        if (volumeField(shown, chosen) != before)
            addSound(out, Sound::click, controlX(chosen));
        return;
    }
    const OptionLine line = static_cast<OptionLine>(chosen);
    // Choices count from the left, so on a line of On and Off, Right goes from On (0) to Off (1),
    // and another Right does nothing.
    const int choice = chosenChoice(shown, line) + direction;
    if (choice < 0 || choice >= choiceCount(line))
        return;
    addSound(out, Sound::click, controlX(chosen));
    setChoice(chosen, choice, out);
}

// While a slider is dragged, each new step of the effects' volume is heard at that volume.
void OptionsPanel::setVolume(int line, int percent, bool stepSounds, PanelOutcome& out)
{
    int& volume = volumeField(shown, line);
    // Several pointer places share a step: x = 300 and x = 305 both give 30, and the second
    // neither marks a change nor sounds.
    if (volume == percent)
        return;
    volume = percent;
    // Added to the bits already there, so changes to several lines in one outcome are all kept.
    out.changed |= lineBit(static_cast<OptionLine>(line));
    if (stepSounds && line == static_cast<int>(OptionLine::effectsVolume))
        addSound(out, Sound::click, optionsLayout::trackX(percent));
}

void OptionsPanel::setChoice(int line, int choice, PanelOutcome& out)
{
    const OptionLine which = static_cast<OptionLine>(line);
    if (choice == chosenChoice(shown, which))
        return;
    // The choice indexes the lists unchecked: both callers keep it from 0 to choiceCount - 1. On
    // the lines with two choices, 0 is On.
    switch (which) {
    case OptionLine::musicVolume:
    case OptionLine::effectsVolume:
        return;
    case OptionLine::speed:
        shown.speedPercent = rules::speedPercents[choice];
        break;
    case OptionLine::guide:
        shown.guideShown = choice == 0;
        break;
    case OptionLine::way:
        shown.way = wayChoices[choice];
        break;
    case OptionLine::bestGhost:
        shown.bestGhost = choice == 0;
        break;
    case OptionLine::fullScreen:
        shown.fullScreen = choice == 0;
        break;
    }
    out.changed |= lineBit(which);
}
