#pragma once

#include "game/numbers.h"

// Where the pictures place what every kind of picture shares, in normalised device coordinates.
// The level square fills the left 600 pixels; the border strip the rest.
namespace layout {

// The quit sign and the New game / Continue sign.
constexpr float dialogScaleX = 0.5f;
constexpr float dialogScaleY = 0.3f;
inline float signX(float aspect)
{
    return -aspect * 0.25f;
}

// The border strip is a quad 210 pixels wide centred at x = 700.
constexpr float borderWidthFactor = 1.4f;

// Title picture and menu overlays.
inline float titleX(float aspect)
{
    return aspect - 1;
}

// One level unit spans 8 x aspect across the screen and 8 upwards; the ship is always
// drawn at (sceneOffsetX, 0), so a level position is placed by its offsets from the ship.
constexpr float levelToScreen = 8.0f;
inline float screenOffsetX(float x, float shipX, float aspect)
{
    return (x - shipX) * aspect * levelToScreen;
}
inline float screenOffsetY(float y, float shipY)
{
    return (shipY - y) * levelToScreen;
}

// Quad scales of the objects in play.
constexpr float shipScale = 0.08f;
constexpr float hookScale = 0.03f;
constexpr float blockScale = 0.08f;
constexpr float pickupScale = 0.05f;
constexpr float exitScale = 0.08f;

// Half the side of an object's quad in level units, measured upwards: the quad reaches its
// scale above and below its centre, and a level unit spans levelToScreen upwards.
constexpr float halfSideInLevel(float scale)
{
    return scale / levelToScreen;
}

// With the scene in place the ship sits in the middle of the play square, which is as wide
// as the window is high: at this window pixel, across and down alike.
constexpr float shipWindowPixel = rules::windowHeight * 0.5f;

} // namespace layout
