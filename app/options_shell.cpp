/*
 * Stands between the loop's inputs and the options panel, and between the panel's values, the
 * running game and its settings. Inputs are translated one at a time and offered to the panel, and
 * those it does not take stay in the list. Values come out of the settings whole, but go to the
 * game or back into the settings only for lines whose bit is set.
 */
#include "app/options_shell.h"

#include "app/game_window.h"
#include "game/game.h"

namespace {

bool changes(unsigned lines, OptionLine line)
{
    return (lines & lineBit(line)) != 0;
}

} // namespace

bool panelEventOf(const InputEvent& input, PanelEvent& event)
{
    // The panel counts y upwards from the bottom edge: a click at y 100 reaches it as 500.
    const float y = static_cast<float>(gameWindowHeight) - input.y;
    switch (input.kind) {
    case InputKind::move:
        event = {PanelEventKind::move, input.x, y};
        return true;
    case InputKind::click:
        event = {PanelEventKind::press, input.x, y};
        return true;
    case InputKind::release:
        event = {PanelEventKind::release, input.x, y};
        return true;
    case InputKind::escape:
        event = {PanelEventKind::key, 0, 0, PanelKey::escape};
        return true;
    case InputKind::key: {
        // Indexed by InputKey's value, so the order here must match that enum, and a key added
        // there needs an entry here.
        static const PanelKey keys[]
            = {PanelKey::options, PanelKey::up, PanelKey::down, PanelKey::left, PanelKey::right};
        event = {PanelEventKind::key, 0, 0, keys[static_cast<int>(input.key)]};
        return true;
    }
    case InputKind::close:
    case InputKind::blur:
    case InputKind::focus:
        break;
    }
    return false;
}

PanelOutcome routeThroughPanel(OptionsPanel& panel, std::vector<InputEvent>& inputs, bool available)
{
    PanelOutcome out;
    panel.beginPass();
    std::size_t kept = 0;
    for (const InputEvent& input : inputs) {
        // The panel hears of a blur through letGo alone; the blur itself stays in the list for the
        // loop.
        if (input.kind == InputKind::blur)
            panel.letGo();
        PanelEvent event{PanelEventKind::move};
        if (panelEventOf(input, event) && panel.take(event, available, out))
            continue;
        // kept never runs ahead of the input being read, so compacting in place loses nothing:
        // move, click, blur with the click taken leaves move, blur.
        inputs[kept++] = input;
    }
    inputs.resize(kept);
    return out;
}

void applyOptions(CCGame& game, const OptionValues& values, unsigned lines)
{
    if (changes(lines, OptionLine::musicVolume))
        game.music.setVolume(static_cast<float>(values.musicVolume));
    // The voices take a fraction where the music takes the value as it is: 50 becomes 0.5.
    if (changes(lines, OptionLine::effectsVolume))
        game.effectVoices.setLevel(static_cast<float>(values.effectsVolume) / 100);
    if (changes(lines, OptionLine::guide))
        game.setGuideShown(values.guideShown);
    if (changes(lines, OptionLine::way))
        game.setWayShown(static_cast<WayShown>(values.way));
    if (changes(lines, OptionLine::bestGhost))
        game.setBestGhostShown(values.bestGhost);
}

OptionValues optionsOf(const Settings& settings)
{
    OptionValues values;
    values.musicVolume = settings.musicVolume;
    values.effectsVolume = settings.effectsVolume;
    values.speedPercent = settings.speedPercent;
    values.guideShown = settings.guideShown;
    values.way = settings.way;
    values.bestGhost = settings.bestGhost;
    values.fullScreen = settings.fullScreen;
    return values;
}

// A line whose bit is clear keeps its stored setting, even when values holds a different one.
void keepOptions(Settings& settings, const OptionValues& values, unsigned lines)
{
    if (changes(lines, OptionLine::musicVolume))
        settings.musicVolume = values.musicVolume;
    if (changes(lines, OptionLine::effectsVolume))
        settings.effectsVolume = values.effectsVolume;
    if (changes(lines, OptionLine::speed))
        settings.speedPercent = values.speedPercent;
    if (changes(lines, OptionLine::guide))
        settings.guideShown = values.guideShown;
    if (changes(lines, OptionLine::way))
        settings.way = values.way;
    if (changes(lines, OptionLine::bestGhost))
        settings.bestGhost = values.bestGhost;
}
