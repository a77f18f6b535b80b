#pragma once

// Shared means of drawing the sprites: a design grid, gradients, outlines and glows, and
// the adjustment for sprites that the lit program draws.

#include "raster.h"

namespace gen {

// Sprites are designed on a reference grid (48 units for the ship) and drawn at any size.
struct Frame {
    float unit;
    float cx;
    float cy;
    float x(float u) const { return cx + u * unit; }
    float y(float v) const { return cy + v * unit; }
    float len(float l) const { return l * unit; }
};

// The grid of units across a square sprite of size pixels, centred.
Frame frameFor(int size, float units);

Paint verticalGradient(const Rgba& top, const Rgba& bottom, float y0, float y1);
Paint radialGradient(const Rgba& inner, const Rgba& outer, float cx, float cy, float radius);

// The lit program shows flat areas at 1.5 times their colour: sprites drawn with it are
// painted darker by that much so that they appear in the colours chosen for them.
void prepareForLitProgram(Canvas& canvas);
// The reverse, brightening such a sprite by factor, for pictures that show it as lit.
void showAsLit(Canvas& canvas, float factor);

// A thin dark rim under the sprite so it reads against any rock.
Canvas withOutline(const Canvas& body, const Plane& silhouette, float width, const Rgba& colour);

// Soft light that stays inside the sprite's silhouette.
void innerGlow(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour, float strength);

} // namespace gen
