#pragma once

// The title screen with its menu highlights and sound-off mark, the border strip of the
// right-hand panel, and the signs shown over the play square.

#include "lettering.h"
#include "raster.h"

#include <string>
#include <vector>

namespace gen {

struct Fonts {
    Lettering serifBold{serifBoldFont};
    Lettering sansBold{sansBoldFont};
    Lettering sans{sansFont};

    bool loaded() const { return serifBold.loaded() && sansBold.loaded() && sans.loaded(); }
};

struct NamedCanvas {
    std::string name;
    Canvas canvas;
};

// "quillmoorTitle", "playFaded", "soundFaded", "quitFaded" and "soundDisabled".
std::vector<NamedCanvas> makeTitleScreens(const Fonts& fonts);
// "quillmoorBorder".
Canvas makeBorder(const Fonts& fonts);
// "livesFigures": the glyphs the border's lives count is set in (game/lives_tally.h).
Canvas makeLivesFigures(const Fonts& fonts);
// "clockFigures": the glyphs of the cave's clock (game/cave_clock.h).
Canvas makeClockFigures(const Fonts& fonts);
// "quitSign", "newcontinue", "newgame", "continue", "startnext", "levelcomplete", "gameover", "paused".
std::vector<NamedCanvas> makeSigns(const Fonts& fonts);
// "optionsPanel", "optionsLit", "optionsLine", "optionsKnob", "optionsFigures" and
// "optionsGear" (the gear lit): the options panel's images (game/options_layout.h).
std::vector<NamedCanvas> makeOptionsArt(const Fonts& fonts);
// The gear that opens the panel, unlit, painted on the border strip centred at (cx, cy).
void paintOptionsGear(Canvas& border, float cx, float cy);

} // namespace gen
