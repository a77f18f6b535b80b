#pragma once

#include "game/hit_boxes.h"

// Where the game puts each picture, worked out in the pictures' own pixels (x from the left,
// y downwards from the top row). The items and buttons are lettered on the game's own hit
// boxes, converted here from window pixels, so the artwork cannot drift from them.

namespace gen {
namespace layout {

// A rectangle in image pixels.
struct Box {
    float left, top, right, bottom;
    float centreX() const { return (left + right) * 0.5f; }
    float centreY() const { return (top + bottom) * 0.5f; }
};

// A hit box of the game (window pixels, y from the bottom) as image pixels of a picture
// whose top-left corner lies at window (originX, originTop) measured from the bottom.
constexpr Box fromWindow(float originX, float originTop, const HitBox& box)
{
    return {box.left - originX, originTop - box.top, box.right - originX, originTop - box.bottom};
}

// The title and its overlays cover the play square, window x 0 to 600, y 0 to 600.
constexpr int titleSize = 600;
constexpr Box playItem = fromWindow(0, 600, hitBoxes::playItem);
constexpr Box soundItem = fromWindow(0, 600, hitBoxes::soundItem);
constexpr Box quitItem = fromWindow(0, 600, hitBoxes::quitItem);

// The quit sign and the New game / Continue sign cover window x 175 to 475, y 210 to 390.
constexpr int signWidth = 300;
constexpr int signHeight = 180;
constexpr Box yesButton = fromWindow(175, 390, hitBoxes::quitYes);
constexpr Box continueButton = fromWindow(175, 390, hitBoxes::continueButton);
constexpr Box newGameButton = fromWindow(175, 390, hitBoxes::newGameButton);

// The start-next sign covers window x 85 to 565, y 120 to 480; the ship waits at window
// x 300 (the middle of the play square, left of the sign's own middle), y 300.
constexpr int startNextWidth = 480;
constexpr int startNextHeight = 360;
constexpr float startNextShipX = 300 - 85;
constexpr float startNextShipY = 480 - 300;
// The level-complete sign is stretched between half and one and a half times this size,
// centred at window x 325. At its widest, a texel spans one and a half window pixels and
// the sign overhangs both sides of the play square: only the columns between the safe
// edges stay on screen there, so its lettering keeps within them.
constexpr int levelCompleteWidth = 600;
constexpr int levelCompleteHeight = 360;
constexpr float levelCompleteWindowX = 325;
constexpr float levelCompleteWidestScale = 1.5f;
constexpr float levelCompleteSafeLeft = levelCompleteWidth * 0.5f - levelCompleteWindowX / levelCompleteWidestScale;
constexpr float levelCompleteSafeRight
    = levelCompleteWidth * 0.5f + (titleSize - levelCompleteWindowX) / levelCompleteWidestScale;
constexpr int gameOverWidth = 300;
constexpr int gameOverHeight = 120;
// The Paused sign is drawn the size of the game-over sign, in the middle of the play square.
constexpr int pausedWidth = 300;
constexpr int pausedHeight = 120;

// The border strip: 210 by 600, covering window x 595 to 805 (its last 5 columns fall
// outside the window, its first 5 over the play square).
constexpr int borderWidth = 210;
constexpr int borderHeight = 600;
constexpr float borderWindowLeft = 595;
constexpr float borderVisibleLeft = 5;
constexpr float borderVisibleRight = 205;
// HUD icons: 48 pixels square, columns at window x 654, 702 and 750; lives from 60 pixels
// below the top, levels from 360, rows 48 apart.
constexpr float iconSize = 48;
constexpr float iconColumns[3] = {654 - 595, 702 - 595, 750 - 595};
constexpr float livesFirstRow = 60;
constexpr float levelsFirstRow = 360;
constexpr float iconRowStep = 48;

} // namespace layout
} // namespace gen
