// The border strip: the right-hand panel beside the play square, a slab of dark slate in a
// bronze frame with sunken wells where the HUD draws the lives and the levels, the compass
// face near its foot and the options panel's gear below it.
#include "game/cave_clock.h"
#include "game/cues.h"
#include "game/lives_tally.h"
#include "game/options_layout.h"
#include "layout.h"
#include "maths.h"
#include "noise.h"
#include "panels.h"
#include "screens.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr int width = layout::borderWidth;
constexpr int height = layout::borderHeight;
static_assert(width == cues::borderImageWidth, "the game places the compass on a strip this wide");

void paintSlate(Canvas& canvas)
{
    paint(canvas, Plane(width, height, 1.0f), [](float x, float y) {
        float grain = fractalNoise(x / 30.0f, y / 30.0f, {NoiseBasis::value, Octaves{5}, 201u});
        float vein = std::fabs(fractalNoise(x / 90.0f, y / 140.0f, {NoiseBasis::value, Octaves{3}, 203u}) - 0.5f);
        Rgba c = mixColour(hexColour(0x0a151c), hexColour(0x1a2c35), grain);
        return mixColour(c, hexColour(0x2d4a52), std::max(0.0f, 0.06f - vein) * 6.0f);
    });
}

// A bronze bar with a rounded profile, lit from the left.
void paintBar(Canvas& canvas, float left, float right, float top, float bottom)
{
    Plane bar = coverage(width, height, [&](float x, float y) {
        return boxDistance(
            x, y, (left + right) * 0.5f, (top + bottom) * 0.5f, (right - left) * 0.5f, (bottom - top) * 0.5f, 1.5f);
    });
    bool upright = bottom - top > right - left;
    paint(canvas, bar, [&](float x, float y) {
        float t = upright ? clamp01((x - left) / (right - left)) : clamp01((y - top) / (bottom - top));
        float profile = std::sin(t * 3.14159f);
        return mixColour(hexColour(0x4a2e10), hexColour(0xe8bf68), profile * (1.0f - 0.35f * t));
    });
}

// A sunken well for a block of icons: a darker slab with an inner shadow and a gold rim,
// and a faint socket for each of the first places icons; bottom, when given, lowers its
// foot below the last row.
void paintWell(Canvas& canvas, float top, int rows, int places, float bottom = 0)
{
    const float half = layout::iconSize * 0.5f;
    float left = layout::iconColumns[0] - half - 8, right = layout::iconColumns[2] + half + 8;
    bottom = std::max(bottom, top + rows * layout::iconRowStep + 16);
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    auto box
        = [&](float x, float y) { return boxDistance(x, y, cx, cy, (right - left) * 0.5f, (bottom - top) * 0.5f, 9); };
    Plane well = coverage(width, height, box);
    paint(canvas, well, [&](float, float y) {
        return mixColour(hexColour(0x03080b), hexColour(0x081419), clamp01((y - top) / (bottom - top)));
    });
    // The inner shadow along the upper and left edges.
    Plane shade = multiply(well, subtract(Plane(width, height, 1.0f), blurred(shifted(well, 3, 4), 3.0f)));
    paint(canvas, shade, hexColour(0x000000, 0.8f));
    paint(canvas, coverage(width, height, [&](float x, float y) { return std::fabs(box(x, y)) - 0.9f; }),
        [&](float, float y) {
            return mixColour(hexColour(0x6a4a1a), hexColour(0xe6c270), clamp01((y - top) / (bottom - top)));
        });
    for (int place = 0; place < places; ++place) {
        float column = layout::iconColumns[place % 3];
        float sy = top + 8 + half + (place / 3) * layout::iconRowStep;
        Plane ring = coverage(
            width, height, [&](float x, float y) { return std::fabs(circleDistance(x, y, column, sy, 19.5f)) - 0.7f; });
        paint(canvas, ring, hexColour(0x3f7c82, 0.35f));
        Plane dot = coverage(width, height, [&](float x, float y) { return circleDistance(x, y, column, sy, 1.6f); });
        paint(canvas, dot, hexColour(0x3f7c82, 0.5f));
    }
}

// The plate at the foot of the LIVES frame, below its places, where the game counts the
// lives beyond them: a shallow recess edged like the sockets.
void paintTallyPlate(Canvas& canvas)
{
    const float half = layout::iconSize * 0.5f;
    const float left = layout::iconColumns[0] - half + 2, right = layout::iconColumns[2] + half - 2;
    const float top = livesTally::plateTop, bottom = livesTally::plateBottom;
    const float cx = livesTally::plateImageX, cy = (top + bottom) * 0.5f;
    auto box
        = [&](float x, float y) { return boxDistance(x, y, cx, cy, (right - left) * 0.5f, (bottom - top) * 0.5f, 7); };
    paint(canvas, coverage(width, height, box), hexColour(0x020608, 0.75f));
    paint(canvas, coverage(width, height, [&](float x, float y) { return std::fabs(box(x, y)) - 0.7f; }),
        hexColour(0x3f7c82, 0.35f));
}

void paintLabel(Canvas& canvas, const Fonts& fonts, const char* text, float centreY)
{
    Plane letters = fonts.sansBold.centred(
        width, height, text, 15, (layout::borderVisibleLeft + layout::borderVisibleRight) * 0.5f + 2, centreY, 3.5f);
    TextStyle style;
    style.fill = goldLetters(centreY - 6, centreY + 6);
    style.outlineWidth = 1.5f;
    style.shadowOffset = 1.5f;
    drawStyledText(canvas, letters, style);
    for (int side = -1; side <= 1; side += 2) {
        float x0 = 107 + side * 44, x1 = 107 + side * 78;
        paint(canvas,
            coverage(
                width, height, [&](float x, float y) { return segmentDistance(x, y, x0, centreY, x1, centreY, 0.6f); }),
            hexColour(0xd4aa52, 0.7f));
    }
}

// The compass at the foot: a dark face in a gold ring, ticked round its edge, on which the
// game turns a needle towards the exit. The face is left bare for the needle; a pin marks
// its pivot.
void paintCompass(Canvas& canvas, float cx, float cy)
{
    const float radius = cues::compassFaceRadius;
    auto disc = [&](float x, float y) { return circleDistance(x, y, cx, cy, radius); };
    paint(canvas, blurred(shifted(coverage(width, height, disc), 0, 2), 3.0f), hexColour(0x000000, 0.7f));
    paint(canvas, coverage(width, height, disc), [&](float x, float y) {
        float d = std::hypot(x - cx + 8, y - cy + 8) / 50;
        return mixColour(hexColour(0x1d3a44), hexColour(0x071116), clamp01(d));
    });
    const float rim = cues::compassRimWidth * 0.5f;
    paint(canvas, coverage(width, height, [&](float x, float y) { return std::fabs(disc(x, y) + rim) - rim; }),
        [&](float, float y) {
            return mixColour(hexColour(0xf6dc92), hexColour(0x8a5a1a), clamp01((y - cy + radius) / (2 * radius)));
        });
    // Sixteen ticks inside the rim, long at the quarters, shorter between, shortest and
    // dimmest at the sixteenths: the needle's tip sweeps over them.
    const float outer = radius - cues::compassRimWidth - 1.5f;
    for (int i = 0; i < 16; ++i) {
        float a = i * pi / 8;
        float length = i % 4 == 0 ? 6.0f : i % 2 == 0 ? 4.0f : 2.5f;
        float x0 = cx + std::cos(a) * outer, y0 = cy + std::sin(a) * outer;
        float x1 = cx + std::cos(a) * (outer - length), y1 = cy + std::sin(a) * (outer - length);
        Plane tick
            = coverage(width, height, [&](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1, 0.7f); });
        paint(canvas, tick, hexColour(i % 2 == 0 ? 0xb8c4cc : 0x6f8790, i % 4 == 0 ? 0.95f : 0.7f));
    }
    paint(canvas, coverage(width, height, [&](float x, float y) { return circleDistance(x, y, cx, cy, 2.5f); }),
        hexColour(0x8f9ba3));
}

// The cave's clock between the LIVES and the LEVEL frames: a shallow recess as the tally's
// plate is, the time above, a hairline, and the best below with its small label.
void paintClockFrame(Canvas& canvas, const Fonts& fonts)
{
    const float half = layout::iconSize * 0.5f;
    const float left = layout::iconColumns[0] - half - 8, right = layout::iconColumns[2] + half + 8;
    const float top = caveClock::frameTop, bottom = caveClock::frameBottom;
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    auto box
        = [&](float x, float y) { return boxDistance(x, y, cx, cy, (right - left) * 0.5f, (bottom - top) * 0.5f, 8); };
    Plane recess = coverage(width, height, box);
    paint(canvas, recess, [&](float, float y) {
        return mixColour(hexColour(0x020608, 0.85f), hexColour(0x07131a, 0.85f), clamp01((y - top) / (bottom - top)));
    });
    Plane shade = multiply(recess, subtract(Plane(width, height, 1.0f), blurred(shifted(recess, 2, 3), 2.5f)));
    paint(canvas, shade, hexColour(0x000000, 0.7f));
    paint(canvas, coverage(width, height, [&](float x, float y) { return std::fabs(box(x, y)) - 0.8f; }),
        [&](float, float y) {
            return mixColour(hexColour(0x6a4a1a), hexColour(0xd4aa52), clamp01((y - top) / (bottom - top)));
        });
    const float rule = (caveClock::timeCentreY + caveClock::bestCentreY) * 0.5f + 1;
    paint(canvas,
        coverage(width, height,
            [&](float x, float y) { return segmentDistance(x, y, left + 14, rule, right - 14, rule, 0.5f); }),
        hexColour(0x3f7c82, 0.45f));
    Plane label = fonts.sansBold.centred(width, height, "BEST", 8.5f, left + 17, caveClock::bestCentreY, 0.8f);
    TextStyle style;
    style.fill = goldLetters(caveClock::bestCentreY - 4, caveClock::bestCentreY + 4);
    style.outlineWidth = 1.0f;
    style.shadowOffset = 0.8f;
    drawStyledText(canvas, label, style);
}

} // namespace

Canvas makeBorder(const Fonts& fonts)
{
    Canvas canvas(width, height);
    paintSlate(canvas);
    paintLabel(canvas, fonts, "LIVES", 19);
    // Nine lives at the start of a game, and the count of any more on the plate below them;
    // the levels show at most seven icons.
    paintWell(canvas, layout::livesFirstRow - layout::iconSize * 0.5f - 8, 3, livesTally::mostIcons,
        livesTally::plateBottom + 6);
    paintTallyPlate(canvas);
    paintClockFrame(canvas, fonts);
    paintLabel(canvas, fonts, "LEVEL", layout::levelsFirstRow - layout::iconSize * 0.5f - 19);
    paintWell(canvas, layout::levelsFirstRow - layout::iconSize * 0.5f - 8, 3, 7);
    paintCompass(canvas, cues::compassImageX, cues::compassImageY);
    // The gear that opens the options panel, below the compass; the game lights it.
    paintOptionsGear(canvas, optionsLayout::gearX - layout::borderWindowLeft, height - optionsLayout::gearY);
    // The frame: a bronze bar along each side, the left one also edging the play square.
    paintBar(canvas, 0, 11, 0, height);
    paintBar(canvas, layout::borderVisibleRight - 7, layout::borderVisibleRight + 5, 0, height);
    paintBar(canvas, 0, width, 0, 4);
    paintBar(canvas, 0, width, height - 4, height);
    return canvas;
}

Canvas makeLivesFigures(const Fonts& fonts)
{
    // Lettered as the frame's labels, a little larger, figureTexels texels to a pixel of the
    // picture. Each glyph is lettered in a cell of its own, clear of its neighbours' edges,
    // so that no cell shows a sliver of the next however smoothly it is sampled.
    const float scale = livesTally::figureTexels;
    const int cellWidth = static_cast<int>(livesTally::figureWidth * scale);
    const int cellHeight = static_cast<int>(livesTally::figureHeight * scale);
    const float size = 14 * scale;
    const float centreY = cellHeight * 0.5f;
    const float cap = fonts.sansBold.capHeight(size);
    TextStyle style;
    style.fill = goldLetters(centreY - cap * 0.5f, centreY + cap * 0.5f);
    style.outlineWidth = 1.2f * scale;
    style.shadowOffset = 0.8f * scale;
    Canvas canvas(cellWidth * livesTally::figureCount, cellHeight);
    for (int cell = 0; cell < livesTally::figureCount; ++cell) {
        Canvas glyph(cellWidth, cellHeight);
        // Half a texel left of the middle, as the shadow falls to the right.
        const Plane letter = fonts.sansBold.centred(cellWidth, cellHeight,
            std::string(1, livesTally::figureGlyphs[cell]), size, cellWidth * 0.5f - scale * 0.5f, centreY);
        drawStyledText(glyph, letter, style);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const Rgba c = glyph.get(x, y);
                canvas.blend(cell * cellWidth + x, y, c, 1.0f);
            }
        }
    }
    return canvas;
}

Canvas makeClockFigures(const Fonts& fonts)
{
    // As the lives' figures: each glyph in a cell of its own, clear of its neighbours'
    // edges, glyphTexels texels to a pixel of the picture, sampled smoothly; a row for each
    // tone (caveClock::toneRows): gold, green for a run that beat the best, a warm red for
    // one that did not. The marks of the assists are set smaller than the figures, low on
    // the line, as a note to the time.
    const float scale = caveClock::glyphTexels;
    const int cellWidth = static_cast<int>(caveClock::glyphWidth * scale);
    const int cellHeight = static_cast<int>(caveClock::glyphHeight * scale);
    const float size = 14 * scale;
    const float centreY = cellHeight * 0.5f;
    const float cap = fonts.sansBold.capHeight(size);
    const float top = centreY - cap * 0.5f, bottom = centreY + cap * 0.5f;
    const Paint tones[caveClock::toneRows] = {goldLetters(top, bottom),
        [=](float, float y) {
            return mixColour(hexColour(0xe6ffd8), hexColour(0x3fae4a), clamp01((y - top) / (bottom - top)));
        },
        [=](float, float y) {
            return mixColour(hexColour(0xffe0cc), hexColour(0xc8502e), clamp01((y - top) / (bottom - top)));
        }};
    Canvas canvas(cellWidth * caveClock::glyphCount, cellHeight * caveClock::toneRows);
    for (int row = 0; row < caveClock::toneRows; ++row) {
        TextStyle style;
        style.fill = tones[row];
        style.outlineWidth = 1.2f * scale;
        style.shadowOffset = 0.8f * scale;
        for (int cell = 0; cell < caveClock::glyphCount; ++cell) {
            const char glyph = caveClock::glyphs[cell];
            Canvas lettered(cellWidth, cellHeight);
            // Half a texel left of the middle, as the shadow falls to the right.
            const float middle = cellWidth * 0.5f - scale * 0.5f;
            if (glyph == '-') {
                // A minus as long and as thick as the plus's bar: the font's hyphen is short.
                const Lettering::Extent plus = fonts.sansBold.measure("+", size);
                const float halfBar = (plus.right - plus.left) * 0.5f - 2 * scale;
                Plane bar = coverage(cellWidth, cellHeight, [&](float x, float y) {
                    return segmentDistance(x, y, middle - halfBar, centreY, middle + halfBar, centreY, 1.1f * scale);
                });
                drawStyledText(lettered, bar, style);
            } else {
                const bool mark = glyph == '%' || glyph == 'G' || glyph == 'W' || glyph == '~';
                const float glyphSize = mark ? size * 0.62f : size;
                const float glyphY = mark ? centreY + cap * 0.18f : centreY;
                const Plane letter
                    = fonts.sansBold.centred(cellWidth, cellHeight, std::string(1, glyph), glyphSize, middle, glyphY);
                drawStyledText(lettered, letter, style);
            }
            for (int y = 0; y < cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x)
                    canvas.blend(cell * cellWidth + x, row * cellHeight + y, lettered.get(x, y), 1.0f);
            }
        }
    }
    return canvas;
}

} // namespace gen
