/*
 * Lettering, panels, buttons and dividers are built here as stacks of coverage planes, each
 * painted onto the canvas with a flat colour or a vertical gradient. Shapes come from distance
 * functions that are negative inside, so adding to a distance shrinks the shape and taking its
 * absolute value leaves a band. The order of the paint calls is the stacking order: shadows and
 * dark edges go first, highlights last.
 */
#include "panels.h"

#include <algorithm>
#include <cmath>

namespace gen {

void drawStyledText(Canvas& canvas, const Plane& text, const TextStyle& style)
{
    if (style.glowSigma > 0 && style.glowColour.a > 0)
        paint(canvas, blurred(grown(text, 1.0f), style.glowSigma), style.glowColour);
    // The shadow is cast from the outlined shape, so it still shows beyond a wide outline; without
    // an outline the plain text serves.
    Plane rim = style.outlineWidth > 0 ? grown(text, style.outlineWidth) : text;
    if (style.shadow.a > 0)
        paint(canvas, blurred(shifted(rim, style.shadowOffset, style.shadowOffset), 1.2f), style.shadow);
    if (style.outlineWidth > 0)
        paint(canvas, rim, style.outline);
    // The fill comes last because the rim plane covers the letters' interiors too.
    paint(canvas, text, style.fill);
}

Paint goldLetters(float top, float bottom)
{
    // The bounds are captured by value, since the returned paint is used after this call ends.
    return [=](float, float y) {
        float t = clamp01((y - top) / (bottom - top));
        // Bright along the upper half, then a sharp step into deep amber: cast metal.
        Rgba upper = mixColour(hexColour(0xfff6d0), hexColour(0xf4cf70), t * 2);
        // Each half has its own ramp: t = 0.25 is midway through the upper one and t = 0.75 midway
        // through the lower. The unused ramp gets a factor outside [0, 1], but its result is
        // dropped.
        Rgba lower = mixColour(hexColour(0xd9962e), hexColour(0x9a5a16), (t - 0.5f) * 2);
        return t < 0.5f ? upper : lower;
    };
}

Paint creamLetters(float top, float bottom)
{
    return [=](float, float y) {
        float t = clamp01((y - top) / (bottom - top));
        return mixColour(hexColour(0xfff8e4), hexColour(0xe2cd98), t);
    };
}

void drawPanel(Canvas& canvas, float left, float top, float right, float bottom, const PanelStyle& style)
{
    int w = canvas.width, h = canvas.height;
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    float hw = (right - left) * 0.5f, hh = (bottom - top) * 0.5f;
    // Every layer below derives from this one distance, so a change of size or radius moves them
    // all together.
    auto box = [=](float x, float y) { return boxDistance(x, y, cx, cy, hw, hh, style.radius); };
    Plane body = coverage(w, h, box);
    if (style.shadowSigma > 0)
        paint(canvas, blurred(shifted(body, 0, 2), style.shadowSigma), hexColour(0x000000, 0.6f));
    paint(canvas, body, [=](float, float y) {
        return mixColour(style.fillTop, style.fillBottom, clamp01((y - top) / (bottom - top)));
    });
    // A faint sheen fading down the upper half.
    paint(canvas, coverage(w, h, [=](float x, float y) { return box(x, y) + 3; }),
        [=](float, float y) { return hexColour(0xffffff, 0.06f * (1.0f - smoothstep(top, cy, y))); });
    // The band runs from the edge inwards: with a borderWidth of 4 it covers distances from -4 to
    // 0, so the border never enlarges the panel.
    auto rim
        = [=](float x, float y) { return std::fabs(box(x, y) + style.borderWidth * 0.5f) - style.borderWidth * 0.5f; };
    paint(canvas, coverage(w, h, rim), [=](float, float y) {
        return mixColour(hexColour(0xf6dc92), style.border, clamp01((y - top) / (bottom - top)));
    });
    // A one-pixel hairline centred 3 pixels inside the border; with a borderWidth of 4 it spans
    // distances -7.5 to -6.5.
    auto inner = [=](float x, float y) { return std::fabs(box(x, y) + style.borderWidth + 3.0f) - 0.5f; };
    paint(canvas, coverage(w, h, inner), hexColour(0xd4aa52, 0.35f));
}

void drawButton(Canvas& canvas, float left, float top, float right, float bottom, bool lit)
{
    int w = canvas.width, h = canvas.height;
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    float hw = (right - left) * 0.5f, hh = (bottom - top) * 0.5f;
    // Low buttons get a smaller radius: one 8 pixels high uses 4, since corners cannot be rounder
    // than half the height.
    float radius = std::min(6.0f, hh);
    auto box = [=](float x, float y) { return boxDistance(x, y, cx, cy, hw, hh, radius); };
    // Being lit changes only colours, so both states cover the same pixels and can be swapped
    // without a shift.
    Rgba upper = lit ? hexColour(0x8a6420) : hexColour(0x34505e);
    Rgba lower = lit ? hexColour(0x4a300c) : hexColour(0x172a34);
    paint(canvas, blurred(shifted(coverage(w, h, box), 0, 1.5f), 1.5f), hexColour(0x000000, 0.6f));
    paint(canvas, coverage(w, h, box),
        [=](float, float y) { return mixColour(upper, lower, clamp01((y - top) / (bottom - top))); });
    auto rim = [=](float x, float y) { return std::fabs(box(x, y) + 0.75f) - 0.75f; };
    paint(canvas, coverage(w, h, rim), [=](float, float y) {
        return mixColour(hexColour(lit ? 0xfff0b0 : 0xe6c676), hexColour(lit ? 0xd09a3a : 0x8a6a2a),
            clamp01((y - top) / (bottom - top)));
    });
}

void drawOrnament(Canvas& canvas, float centreX, float y, float halfLength)
{
    int w = canvas.width, h = canvas.height;
    auto line = [=](float x, float py) {
        // The stroke tapers: fade is 0 at the centre and 1 at the tips, taking the last argument
        // from 0.9 down to 0.18.
        float fade = std::fabs(x - centreX) / halfLength;
        return segmentDistance(x, py, centreX - halfLength, y, centreX + halfLength, y, 0.9f * (1.0f - fade * 0.8f));
    };
    // The grown dark copy goes under the gold line and leaves a thin edge around it.
    paint(canvas, grown(coverage(w, h, line), 1.0f), hexColour(0x0a0604, 0.6f));
    paint(canvas, coverage(w, h, line), hexColour(0xd9b45e));
    // Corners are x, y pairs in order around the shape: top, right, bottom, left.
    std::vector<float> diamond = {centreX, y - 6, centreX + 6, y, centreX, y + 6, centreX - 6, y};
    auto gem = [&](float x, float py) { return polygonDistance(x, py, diamond); };
    paint(canvas, grown(coverage(w, h, gem), 1.5f), hexColour(0x0a0604, 0.8f));
    // The gradient spans exactly the gem's height, so its sharp colour step falls on the widest
    // row.
    paint(canvas, coverage(w, h, gem), goldLetters(y - 6, y + 6));
    for (int side = -1; side <= 1; side += 2) {
        // The dots sit 45% of the way out, 45 pixels from the centre for a halfLength of 100.
        float dx = centreX + side * (halfLength * 0.45f);
        paint(canvas, coverage(w, h, [=](float x, float py) { return circleDistance(x, py, dx, y, 2.2f); }),
            hexColour(0xf0d080));
    }
}

} // namespace gen
