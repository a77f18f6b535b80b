#pragma once

#include "app/game_loop.h"
#include "game/options_panel.h"
#include "save/settings_file.h"

#include <vector>

class CCGame;

// The options panel in the loop: a pass's inputs go through it before the game has them,
// and what it changes is carried out on the game at once. Plain inputs and values, so the
// rules of the hold are tested without a window.

// An input, already in pixels of the picture (y down), as the panel takes it; false for
// the inputs the panel never sees (close, blur, focus).
bool panelEventOf(const InputEvent& input, PanelEvent& event);

// Gives a pass's inputs (pixels of the picture, y down), in their order, to the panel, and
// leaves in inputs those it did not take, which are the game's. available: the gear may be
// used (the game shows the title or play). Afterwards panel.holdsPass() tells whether the
// pass is held.
PanelOutcome routeThroughPanel(OptionsPanel& panel, std::vector<InputEvent>& inputs, bool available);

// Carries out the values of the lines given (lineBit) that the game itself carries: the
// music's and the effects' volumes, and the guide. The speed and full screen are the loop's.
void applyOptions(CCGame& game, const OptionValues& values, unsigned lines);

// Every line of the panel.
constexpr unsigned allOptionLines = (1u << optionLineCount) - 1;

// The panel's values as the settings file gives them (full screen as well).
OptionValues optionsOf(const Settings& settings);
// Takes the values of the lines given (lineBit) into settings; full screen is left to the
// window's own account (the loop's WindowState).
void keepOptions(Settings& settings, const OptionValues& values, unsigned lines);
