#pragma once

#include "game/layout.h"
#include "game/numbers.h"
#include "level/cave.h"
#include "level/exit_way.h"

// The cues that let a player read a cave at a glance, drawn over the play picture and
// deciding nothing: the ring of the hook's reach around the ship, which flashes when a
// hook flies out of it; the compass on the border strip's medallion, pointing from the
// ship to the exit; and the tether's light core with its dark edge. Here are their
// geometry and timing as plain numbers; draw_picture.cpp puts them on the screen.
//
// Screen positions are normalised device coordinates of the 800 by 600 picture (y up);
// a picture pixel is 2 / 600 of the height and aspect * 2 / 600 of the width, so a length
// given in picture pixels is the same on the screen whichever way it points.
namespace cues {

// A point or an offset in normalised device coordinates.
struct ScreenPoint {
    float x;
    float y;
};

// A length along the screen's x and y axes that is one length in pixels.
struct ScreenRadii {
    float x;
    float y;
};

// Picture pixels to normalised device coordinates, across and up.
ScreenRadii screenPerPixel(float aspect);

// The hook's reach: a flying hook farther than rules::hookRange from the ship is called
// back. With the scene in place the ship sits at (sceneOffsetX, 0), so the ring stands
// there at the screen distance the game's own placement gives that range.
ScreenRadii reachRadii(float aspect);
// The ring's radius in window pixels when the picture is drawn pixelScale times its size.
float reachRadiusPixels(float aspect, float pixelScale);

// How the ring comes and goes, stepped once per play pass: it fades in over
// reachFadePasses once play is live (the scene in place, no sign, no quit sign) and out
// the same way, so the slides, the signs and the quit sign never show it.
constexpr int reachFadePasses = 9;
float stepReach(float last, bool live);

// A recall without anchoring lights the ring at once; the light dies away over
// recallFlashPasses (about half a second) and is gone after them.
constexpr int recallFlashPasses = 22;
float stepRecallFlash(float last, bool recalled);

// The compass: the medallion of the border strip, in the strip's own image pixels (x from
// its left edge, y down from its top). The strip is 210 pixels wide, drawn pixel for pixel
// and centred at screen x = aspect, so the generator paints the face and the game draws the
// needle from these same numbers. Below it, at the strip's foot, lies the options panel's
// gear (options_layout.h).
constexpr float borderImageWidth = 210;
constexpr float compassImageX = 107;
constexpr float compassImageY = 528;
// The face's disc, its gold rim inside it, and the needle within the rim, in pixels.
constexpr float compassFaceRadius = 34;
constexpr float compassRimWidth = 5;
constexpr float needleTipLength = 24;
constexpr float needleTailLength = 10;
constexpr float needleHalfWidth = 4.5f;
constexpr float needleHubRadius = 3.5f;

ScreenPoint compassCentre(float aspect);

// Which way the exit lies from the ship, as a screen angle in radians (0 to the right, a
// quarter turn up; level y grows downwards, the screen's upwards). None when the exit is
// at the ship.
struct Bearing {
    bool known;
    float angle;
};
Bearing exitBearing(LevelPoint ship, LevelPoint exit);

// A needle angle in degrees (0 to the right, 90 up), as the way to the exit gives it, as a
// bearing.
Bearing bearingFromDegrees(NeedleAngle angle);

// The game's numbers the way to the exit is measured with (level/exit_way.h): the ship's
// square, the exit reached once the ship's square meets the exit's, and the contact tests'
// solid alpha.
constexpr WayRules wayRules{layout::halfSideInLevel(layout::shipScale),
    layout::halfSideInLevel(layout::shipScale) + layout::halfSideInLevel(layout::exitScale), rules::solidAlpha};

// The screen offset of a point pixels along a screen angle.
ScreenPoint alongAngle(float angle, float pixels, float aspect);

// The tether: a light core inside a thin dark edge, in picture pixels, so it reads over
// dark rock and light rock alike. The core's grey follows the tether's pulse (0 to 1),
// kept within the light greys.
constexpr float tetherCoreWidth = 2.0f;
constexpr float tetherEdgeWidth = 1.0f;
float tetherCoreGrey(float pulse);

} // namespace cues
