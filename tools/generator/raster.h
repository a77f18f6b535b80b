#pragma once

// A small software painter for the generated artwork: coverage planes made from signed
// distances, soft blurs and outlines, source-over painting into a premultiplied canvas, and
// height fields turned into the normal maps the lit program reads. Everything is plain float
// arithmetic in a fixed order, so the same calls give the same bytes on every run.

#include "maths.h"

#include <functional>
#include <string>
#include <vector>

namespace sf {
class Image;
}

namespace gen {

// A straight (not premultiplied) colour with components from 0 to 1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Rgba hexColour(unsigned hex, float alpha = 1.0f);
Rgba mixColour(const Rgba& from, const Rgba& to, float t);
Rgba scaleColour(const Rgba& colour, float factor);

// One float per pixel: coverage masks (0 to 1) and height fields.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Plane() = default;
    Plane(int width, int height, float fill = 0.0f);
    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
    // Bilinear, with coordinates clamped to the plane.
    float sample(float x, float y) const;
};

// Signed distance in pixels from a point to a shape: negative inside.
using Distance = std::function<float(float x, float y)>;

// Coverage of the shape with a one-pixel antialiased edge, sampled at pixel centres.
Plane coverage(int width, int height, const Distance& shape);

float circleDistance(float x, float y, float cx, float cy, float radius);
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry);
float boxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float cornerRadius);
float segmentDistance(float x, float y, float x0, float y0, float x1, float y1, float halfWidth);
// A closed polygon given as x0, y0, x1, y1, ...; even-odd inside.
float polygonDistance(float x, float y, const std::vector<float>& points);

// Plane arithmetic.
Plane combineMax(const Plane& a, const Plane& b);
Plane subtract(const Plane& a, const Plane& b);
Plane multiply(const Plane& a, const Plane& b);
Plane shifted(const Plane& plane, float dx, float dy);
// Gaussian blur with the given standard deviation in pixels.
Plane blurred(const Plane& plane, float sigma);
// Grows a coverage mask by radius pixels, keeping a soft edge (for outlines).
Plane grown(const Plane& plane, float radius);

// Premultiplied RGBA pixels.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;

    Canvas() = default;
    Canvas(int width, int height);
    // Source-over of one straight colour with an extra coverage factor.
    void blend(int x, int y, const Rgba& colour, float cover);
    // Adds light: colour times amount added to the colour channels, alpha unchanged.
    void addLight(int x, int y, const Rgba& colour, float amount);
    Rgba get(int x, int y) const;
};

using Paint = std::function<Rgba(float x, float y)>;

// Paints through a mask (which must have the canvas's size).
void paint(Canvas& canvas, const Plane& mask, const Rgba& colour);
void paint(Canvas& canvas, const Plane& mask, const Paint& colour);
// Adds light where the canvas is already covered (highlights, glints on opaque parts).
void addLight(Canvas& canvas, const Plane& mask, const Rgba& colour, float strength);
// Draws src over dst with its top-left corner at (x, y).
void drawCanvas(Canvas& dst, const Canvas& src, int x, int y);

// Sprite alpha is either 0 or at least minimumAlpha: faint fringes would count as solid in
// the contact tests, so they are cut away, and what remains is what collides.
void cutFaintAlpha(Canvas& canvas, float minimumAlpha);

// Straight RGBA bytes, rounded.
sf::Image toImage(const Canvas& canvas);
// Normal map of a height field: red and green around 128 carry the slope (green grows
// downwards, as image rows do), blue the upright part; alpha 255 where inside is above 0.
sf::Image normalMap(const Plane& height, const Plane& inside, float strength);
bool saveImage(const sf::Image& image, const std::string& path);

} // namespace gen
