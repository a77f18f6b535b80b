#pragma once

#include "game/picture.h"
#include "save/run_file.h"

class CCSprite;
struct WayRun;

// A ghost's colour: the ship's own colours drawn towards it, its rope and its marker in it,
// all at its alpha.
struct GhostTint {
    float r, g, b, a;
};

// The way's ghost (way.h): a cool, pale blue.
constexpr GhostTint wayGhostTint{0.72f, 0.9f, 1.0f, 0.55f};

// A ghost of the ship with its rope, where place has the ship and the hook (level units),
// placed around the ship of the play picture: the ship's image drawn translucent in tint,
// the rope to its hook while the hook is out, and, while the ghost's ship is out of the
// play square, a small marker at the square's edge pointing to where it is. Every run's
// ghost is drawn by this, each in a tint of its own. Changes no state it does not put back;
// leaves the program in use in use.
void drawGhost(
    const CCSprite& sprite, const Picture& picture, const RunPlace& place, const GhostTint& tint, float pixelScale = 1);

// Whether a point (level units) lies within the play square of the picture, the ship at
// its middle.
bool inPlaySquare(const Picture& picture, LevelPoint at);

// The way's trail: a faint line along the run's path, a small dot where its hook took hold
// and a small ring where the ship let go; only what lies near the play square is drawn.
void drawWayTrail(const Picture& picture, const WayRun& way, float pixelScale = 1);
