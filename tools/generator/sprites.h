#pragma once

// The game's sprites: ship, hook, moving blocks, the spare ship, the extra-life pickup, the
// exit, the crash burst, and the desktop icons made from the ship. Colour canvases are
// ready to save: alpha is 0 or solid enough to collide, but in the pickup effect's, which
// no contact reads.

#include "raster.h"
#include "relief.h"

namespace gen {

// A sprite's colour picture and, for the pairs, the relief its normal map comes from.
struct SpriteArt {
    Canvas colour;
    Relief relief;
};

// The ship at any size (the game draws it 48 pixels wide; icons are larger).
SpriteArt makeShip(int size);
SpriteArt makeSpareShip(int size);
SpriteArt makeHook(int size);
// horizontal: a block moving left and right, else one moving up and down.
SpriteArt makeBlock(int size, bool horizontal);
Canvas makePickup(int size);
// The same pickup for the effect of one picked up, which swells to most of the screen.
Canvas makePickupEffect(int size);
Canvas makeExit(int size);
Canvas makeExplosion(int size);
// The desktop icon: the ship on a round cave-glow tile.
Canvas makeIcon(int size);

// Least alpha a sprite pixel keeps (0.1 of full scale counts as contact; a margin above it).
constexpr float spriteMinimumAlpha = 0.12f;
// Strength of the normal maps' slopes.
constexpr float normalStrength = 1.0f;

} // namespace gen
