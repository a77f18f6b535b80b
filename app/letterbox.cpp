/*
 * Scales the 800 by 600 picture to the largest centred rectangle a window can hold, and maps
 * window pixels back to picture pixels through that same rectangle.
 */
#include "app/letterbox.h"

#include "game/numbers.h"

#include <algorithm>
#include <cmath>

Letterbox fitPicture(int windowWidth, int windowHeight)
{
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0) {
        box.width = box.height = 0;
        return box;
    }
    // The tighter side decides: a 1000 by 600 window gives min(1.25, 1) = 1, hence an 800 by 600
    // box with left at 100.
    const float scale = std::min(
        static_cast<float>(windowWidth) / rules::windowWidth, static_cast<float>(windowHeight) / rules::windowHeight);
    // The side that fits exactly takes the whole window, so no bar of a stray pixel shows.
    box.width = std::min(windowWidth, static_cast<int>(std::lround(rules::windowWidth * scale)));
    box.height = std::min(windowHeight, static_cast<int>(std::lround(rules::windowHeight * scale)));
    box.left = (windowWidth - box.width) / 2;
    box.top = (windowHeight - box.height) / 2;
    box.scale = scale;
    return box;
}

GamePoint windowToPicture(const Letterbox& box, float x, float y)
{
    if (box.width <= 0 || box.height <= 0)
        return {x, y};
    // Taken from the rounded box rather than box.scale, so that the drawn edges map back to the
    // picture's edges.
    const float scaleX = static_cast<float>(box.width) / rules::windowWidth;
    const float scaleY = static_cast<float>(box.height) / rules::windowHeight;
    return {(x - static_cast<float>(box.left)) / scaleX, (y - static_cast<float>(box.top)) / scaleY};
}
