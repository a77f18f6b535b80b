#pragma once

// Where the title's items and the signs' buttons answer the pointer: boxes in window pixels
// of the 800 by 600 window, x from the left edge and y upwards from the bottom edge, the
// way the game receives the pointer. The artwork letters its items on these same boxes.
//
// Every bound is strict: a point on an edge lies outside, so neighbouring items never both
// claim it. The boxes do not follow the title's slide, so an item answers before the
// picture has come to rest.
struct HitBox {
    float left;
    float right;
    float bottom;
    float top;

    constexpr bool contains(float x, float y) const { return left < x && x < right && bottom < y && y < top; }
};

namespace hitBoxes {

constexpr HitBox playItem{217, 383, 371, 410};
constexpr HitBox soundItem{217, 383, 313, 351};
constexpr HitBox quitItem{217, 383, 258, 296};

// On the quit sign; a click anywhere else dismisses the sign.
constexpr HitBox quitYes{189, 322, 221, 276};

// On the New game / Continue sign.
constexpr HitBox continueButton{212, 287, 231, 251};
constexpr HitBox newGameButton{367, 455, 231, 251};

} // namespace hitBoxes
