#pragma once

// Where the game's 800 by 600 picture lies in a window of any size: as large as fits
// with its 4:3 shape kept, in the middle, black bars beside it or above and below. The
// pointer is mapped back through the same scale and offset, so hit boxes and the hook's
// aim are exact at any size.
struct Letterbox {
    // The picture's rectangle in window pixels: left and top from the window's top-left
    // corner (x right, y down), width and height.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Window pixels per picture pixel.
    float scale = 1;

    // The same rectangle's bottom edge counted from the window's bottom, as OpenGL's
    // viewport wants it.
    int bottomFromBelow(int windowHeight) const { return windowHeight - top - height; }
};

struct GamePoint {
    float x;
    float y;
};

// The letterbox for a window of this many pixels; an empty window gives an empty box.
Letterbox fitPicture(int windowWidth, int windowHeight);

// A window pixel (y down) as a pixel of the 800 by 600 picture (y down). A pointer over a
// bar lands outside the picture: below 0 or beyond 800 by 600.
GamePoint windowToPicture(const Letterbox& box, float x, float y);
