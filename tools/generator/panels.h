#pragma once

// The shared look of the lettering and the panels of the title, the border strip and the
// signs: cream and gold on dark slate, outlined so it reads over any rock.

#include "raster.h"

namespace gen {

struct TextStyle {
    Paint fill;
    float outlineWidth = 2.0f;
    Rgba outline = hexColour(0x120a04, 0.95f);
    float shadowOffset = 2.0f;
    Rgba shadow = hexColour(0x000000, 0.55f);
    float glowSigma = 0.0f;
    Rgba glowColour = hexColour(0xffc860, 0.0f);
};

// Paints text coverage (a plane of the canvas's size) with shadow, glow, outline and fill.
void drawStyledText(Canvas& canvas, const Plane& text, const TextStyle& style);

// Fill for lettering: a vertical gradient between two colours over the given rows.
Paint goldLetters(float top, float bottom);
Paint creamLetters(float top, float bottom);

struct PanelStyle {
    Rgba fillTop = hexColour(0x1b2d38);
    Rgba fillBottom = hexColour(0x0b161e);
    Rgba border = hexColour(0xd4aa52);
    float borderWidth = 2.0f;
    float radius = 10.0f;
    float shadowSigma = 4.0f;
};

// A rounded panel with a soft shadow, a gold rim and a thin inner line.
void drawPanel(Canvas& canvas, float left, float top, float right, float bottom, const PanelStyle& style);

// A raised plate for a button's label.
void drawButton(Canvas& canvas, float left, float top, float right, float bottom, bool lit);

// A gold rule with a diamond in the middle.
void drawOrnament(Canvas& canvas, float centreX, float y, float halfLength);

} // namespace gen
