/*
 * Maps a design grid onto pixels, makes gradient paints, and finishes sprites with a rim, an inner
 * glow and the colour scaling for the lit program. The paints go to the raster routines, while the
 * finishing steps work on a painted canvas. A glow has to come before the scaling, or it would not
 * be dimmed with the rest.
 */
#include "sprite_kit.h"

#include <algorithm>
#include <cmath>

namespace gen {

Frame frameFor(int size, float units)
{
    return {size / units, size * 0.5f, size * 0.5f};
}

Paint verticalGradient(const Rgba& top, const Rgba& bottom, float y0, float y1)
{
    // Captured by value, since the paint outlives this call. y0 and y1 must differ.
    return [=](float, float y) { return mixColour(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

Paint radialGradient(const Rgba& inner, const Rgba& outer, float cx, float cy, float radius)
{
    return [=](float x, float y) { return mixColour(inner, outer, clamp01(std::hypot(x - cx, y - cy) / radius)); };
}

void prepareForLitProgram(Canvas& canvas)
{
    // Alpha is left alone, so coverage stays the same; a channel of 0.9 becomes 0.6.
    for (size_t i = 0; i < canvas.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            canvas.pixels[i + c] /= 1.5f;
}

void showAsLit(Canvas& canvas, float factor)
{
    // Premultiplied colours may not rise above their alpha.
    for (size_t i = 0; i < canvas.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            canvas.pixels[i + c] = std::min(canvas.pixels[i + 3], canvas.pixels[i + c] * factor);
}

Canvas withOutline(const Canvas& body, const Plane& silhouette, float width, const Rgba& colour)
{
    Canvas result(body.width, body.height);
    // The rim goes down first, so the body hides all but its edge.
    paint(result, grown(silhouette, width), colour);
    drawCanvas(result, body, 0, 0);
    return result;
}

void innerGlow(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour, float strength)
{
    Plane light(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            light.at(x, y) = std::exp(-d * d * 2.5f);
        }
    addLight(canvas, light, colour, strength);
}

} // namespace gen
