// The options panel and the gear that opens it: the panel with its labels, grooves and
// unlit buttons; its lit twin, from which the game draws the chosen choices, the filled
// grooves and a lit Done piece by piece; the band of the chosen line; the knob; the
// volumes' figures; and the gear lit. Everything stands on the game's own boxes
// (game/options_layout.h), so the art cannot drift from where the panel answers.
#include "game/options_layout.h"
#include "game/options_panel.h"
#include "layout.h"
#include "maths.h"
#include "panels.h"
#include "screens.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gen {

namespace {

namespace ol = optionsLayout;

const int panelWidth = static_cast<int>(ol::panelImageWidth);
const int panelHeight = static_cast<int>(ol::panelImageHeight);

// A box of the game's, in the panel image's pixels.
layout::Box onPanel(const HitBox& box)
{
    return layout::fromWindow(ol::panelImage.left, ol::panelImage.top, box);
}

float onPanelY(float windowY)
{
    return ol::panelImage.top - windowY;
}

float onPanelX(float windowX)
{
    return windowX - ol::panelImage.left;
}

const char* const lineLabels[optionLineCount]
    = {"Music volume", "Effects volume", "Speed", "Guide", "The way", "Best ghost", "Full screen"};

std::string choiceLabel(int line, int choice)
{
    if (line == static_cast<int>(OptionLine::speed)) {
        static const char* const speeds[] = {"100 %", "85 %", "70 %", "50 %"};
        return speeds[choice];
    }
    if (line == static_cast<int>(OptionLine::way)) {
        static const char* const ways[] = {"Until found", "Always", "Never"};
        return ways[choice];
    }
    return choice == 0 ? "On" : "Off";
}

void letter(Canvas& canvas, const Lettering& font, const std::string& text, float pixelSize, float cx, float cy,
    const Paint& fill, float outline)
{
    TextStyle style;
    style.fill = fill;
    style.outlineWidth = outline;
    style.shadowOffset = outline;
    drawStyledText(canvas, font.centred(canvas.width, canvas.height, text, pixelSize, cx, cy), style);
}

// Text whose ink starts at left.
void letterFrom(Canvas& canvas, const Lettering& font, const std::string& text, float pixelSize, float left, float cy,
    const Paint& fill, float outline)
{
    const Lettering::Extent ink = font.measure(text, pixelSize);
    letter(canvas, font, text, pixelSize, left + (ink.right - ink.left) * 0.5f, cy, fill, outline);
}

// A button's plate on its box, with its label, unlit or lit.
void button(Canvas& canvas, const Fonts& fonts, const std::string& label, const layout::Box& box, bool lit)
{
    if (lit) {
        Plane halo = coverage(canvas.width, canvas.height, [&](float x, float y) {
            return boxDistance(
                x, y, box.centreX(), box.centreY(), (box.right - box.left) * 0.5f, (box.bottom - box.top) * 0.5f, 6);
        });
        paint(canvas, blurred(halo, 2.0f), hexColour(0xffc050, 0.6f));
    }
    drawButton(canvas, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, lit);
    const Paint fill = lit ? goldLetters(box.top + 4, box.bottom - 4) : creamLetters(box.top + 4, box.bottom - 4);
    // A long label is set smaller, clear of the plate's rim.
    const float room = box.right - box.left - 12;
    const Lettering::Extent ink = fonts.sansBold.measure(label, 13);
    const float size = ink.right - ink.left > room ? 13 * room / (ink.right - ink.left) : 13;
    letter(canvas, fonts.sansBold, label, size, box.centreX(), box.centreY(), fill, 1.2f);
}

// A slider's groove, sunk into the panel, with a tick at every step; lit, filled with gold
// light instead.
void groove(Canvas& canvas, int line, bool lit)
{
    const float y = onPanelY(ol::lineY(line));
    const float left = onPanelX(ol::trackLeft), right = onPanelX(ol::trackRight);
    auto box = [&](float x, float py) {
        return boxDistance(x, py, (left + right) * 0.5f, y, (right - left) * 0.5f, ol::trackHalfHeight, 4);
    };
    Plane slot = coverage(canvas.width, canvas.height, box);
    if (lit) {
        paint(canvas, slot, [&](float, float py) {
            return mixColour(hexColour(0xffe6a0), hexColour(0xc07a20), clamp01((py - y + 4) / 8));
        });
        paint(canvas, blurred(slot, 2.0f), hexColour(0xffc860, 0.35f));
        return;
    }
    paint(canvas, slot, hexColour(0x02070a, 0.9f));
    paint(canvas, multiply(slot, blurred(shifted(slot, 0, 2), 1.0f)), hexColour(0x000000, 0.6f));
    paint(canvas,
        coverage(canvas.width, canvas.height, [&](float x, float py) { return std::fabs(box(x, py)) - 0.6f; }),
        hexColour(0x8a6a2a, 0.9f));
    for (int step = 0; step <= ol::volumeSteps; ++step) {
        const float x = onPanelX(ol::trackX(step * 100 / ol::volumeSteps));
        const float length = step % 5 == 0 ? 5.0f : 3.0f;
        const float top = y + ol::trackHalfHeight + 3;
        Plane tick = coverage(canvas.width, canvas.height,
            [&](float px, float py) { return segmentDistance(px, py, x, top, x, top + length, 0.6f); });
        paint(canvas, tick, hexColour(0xb8c4cc, step % 5 == 0 ? 0.8f : 0.5f));
    }
}

Canvas panel(const Fonts& fonts)
{
    Canvas canvas(panelWidth, panelHeight);
    const layout::Box body = onPanel(ol::panel);
    PanelStyle style;
    style.radius = 12;
    drawPanel(canvas, body.left, body.top, body.right, body.bottom, style);
    const float cx = onPanelX(ol::panelCentreX);
    letter(canvas, fonts.serifBold, "Options", 30, cx, onPanelY(ol::titleY), goldLetters(28, 52), 2.5f);
    drawOrnament(canvas, cx, onPanelY(ol::ruleY), 150);

    for (int line = 0; line < optionLineCount; ++line) {
        const float y = onPanelY(ol::lineY(line));
        letterFrom(
            canvas, fonts.sansBold, lineLabels[line], 15, onPanelX(ol::labelLeft), y, creamLetters(y - 6, y + 6), 1.5f);
        const OptionLine which = static_cast<OptionLine>(line);
        if (choiceCount(which) == 0)
            groove(canvas, line, false);
        for (int choice = 0; choice < choiceCount(which); ++choice)
            button(canvas, fonts, choiceLabel(line, choice), onPanel(ol::choiceBox(line, choice)), false);
        // A faint rule between the lines.
        if (line + 1 < optionLineCount) {
            const float between = y + ol::lineStep * 0.5f;
            const float left = onPanelX(ol::lineLeft) + 10, right = onPanelX(ol::lineRight) - 10;
            paint(canvas,
                coverage(canvas.width, canvas.height,
                    [&](float x, float py) { return segmentDistance(x, py, left, between, right, between, 0.5f); }),
                hexColour(0xd4aa52, 0.18f));
        }
    }
    const float hintY = onPanelY(ol::hintY);
    letterFrom(canvas, fonts.sans, "Up, Down: choose   Left, Right: change   Esc, O: close", 11, onPanelX(ol::hintLeft),
        hintY, creamLetters(hintY - 5, hintY + 5), 1.0f);
    button(canvas, fonts, "Done", onPanel(ol::doneButton), false);
    return canvas;
}

// Every choice lit on its box, the grooves filled and Done lit: the game draws the pieces
// it needs over the panel.
Canvas litPanel(const Fonts& fonts)
{
    Canvas canvas(panelWidth, panelHeight);
    for (int line = 0; line < optionLineCount; ++line) {
        const OptionLine which = static_cast<OptionLine>(line);
        if (choiceCount(which) == 0)
            groove(canvas, line, true);
        for (int choice = 0; choice < choiceCount(which); ++choice)
            button(canvas, fonts, choiceLabel(line, choice), onPanel(ol::choiceBox(line, choice)), true);
    }
    button(canvas, fonts, "Done", onPanel(ol::doneButton), true);
    return canvas;
}

// The chosen line: a warm band of light across it in a thin gold edge, a diamond at its
// left end, as the title's items are lit.
Canvas lineBand()
{
    const int width = static_cast<int>(ol::lineImageWidth), height = static_cast<int>(ol::lineImageHeight);
    Canvas canvas(width, height);
    const float cx = width * 0.5f, cy = height * 0.5f;
    const float halfWidth = (ol::lineRight - ol::lineLeft) * 0.5f - 2, halfHeight = ol::lineHalfHeight - 2;
    Plane bar = coverage(
        width, height, [&](float x, float y) { return boxDistance(x, y, cx, cy, halfWidth, halfHeight, 8); });
    // Light laid over the line, so that its label and values stay as bright as they are.
    paint(canvas, blurred(bar, 4.0f), hexColour(0xffb84a, 0.3f));
    paint(canvas, bar, [&](float, float y) {
        return mixColour(hexColour(0xffd890, 0.16f), hexColour(0xc08a30, 0.1f), clamp01((y - cy + halfHeight) / 40));
    });
    paint(canvas,
        coverage(width, height,
            [&](float x, float y) { return std::fabs(boxDistance(x, y, cx, cy, halfWidth, halfHeight, 8)) - 0.5f; }),
        hexColour(0xe6c270, 0.55f));
    const float dx = cx - halfWidth + 7;
    std::vector<float> diamond = {dx, cy - 4, dx + 4, cy, dx, cy + 4, dx - 4, cy};
    paint(canvas, coverage(width, height, [&](float x, float y) { return polygonDistance(x, y, diamond); }),
        hexColour(0xffe7a0));
    return canvas;
}

// A bronze knob standing over the groove, grooved across for a grip.
Canvas knob()
{
    const int width = static_cast<int>(ol::knobImageWidth), height = static_cast<int>(ol::knobImageHeight);
    Canvas canvas(width, height);
    const float cx = width * 0.5f, cy = height * 0.5f;
    auto body = [&](float x, float y) {
        return boxDistance(x, y, cx, cy, ol::knobWidth * 0.5f - 1, ol::knobHeight * 0.5f - 1, 5);
    };
    Plane plate = coverage(width, height, body);
    paint(canvas, blurred(shifted(plate, 0, 1.5f), 1.5f), hexColour(0x000000, 0.7f));
    paint(canvas, plate, [&](float x, float) {
        return mixColour(hexColour(0xf0cf80), hexColour(0x6a4010), clamp01((x - cx + 9) / 18));
    });
    paint(canvas, coverage(width, height, [&](float x, float y) { return std::fabs(body(x, y) + 0.6f) - 0.6f; }),
        hexColour(0x2a1804, 0.9f));
    for (int i = -1; i <= 1; ++i) {
        const float y = cy + i * 4.0f;
        paint(canvas,
            coverage(
                width, height, [&](float x, float py) { return segmentDistance(x, py, cx - 4, y, cx + 4, y, 0.6f); }),
            hexColour(0x3a2408, 0.8f));
    }
    return canvas;
}

// "0 %" to "100 %", each in a cell of its own, clear of its neighbours' edges.
Canvas volumeFigures(const Fonts& fonts)
{
    const int cellWidth = static_cast<int>(ol::figureCellWidth), cellHeight = static_cast<int>(ol::figureCellHeight);
    Canvas canvas(cellWidth * ol::figureCells, cellHeight);
    for (int cell = 0; cell < ol::figureCells; ++cell) {
        Canvas figure(cellWidth, cellHeight);
        const float cy = cellHeight * 0.5f;
        letter(figure, fonts.sansBold, std::to_string(cell * 100 / ol::volumeSteps) + " %", 14, cellWidth * 0.5f, cy,
            creamLetters(cy - 6, cy + 6), 1.2f);
        drawCanvas(canvas, figure, cell * cellWidth, 0);
    }
    return canvas;
}

// Eight teeth round a hub with a hole: the distance to the gear's outline.
float gearDistance(float x, float y, float cx, float cy, float radius)
{
    const float dx = x - cx, dy = y - cy;
    const float angle = std::atan2(dy, dx);
    const float r = std::hypot(dx, dy);
    // Square teeth, rounded by the antialiasing: the outline swings between the root and
    // the tip eight times round.
    const float tooth = std::cos(angle * 8);
    const float outline = tooth > 0.2f ? radius : radius * 0.74f;
    return std::max(r - outline, radius * 0.32f - r);
}

void paintGear(Canvas& canvas, float cx, float cy, bool lit)
{
    const float radius = ol::gearRadius;
    Plane gear
        = coverage(canvas.width, canvas.height, [&](float x, float y) { return gearDistance(x, y, cx, cy, radius); });
    if (lit)
        paint(canvas, blurred(grown(gear, 2.0f), 3.0f), hexColour(0xffc050, 0.75f));
    paint(canvas, blurred(shifted(gear, 0, 1.5f), 1.5f), hexColour(0x000000, 0.7f));
    paint(canvas, gear, [&](float, float y) {
        const float t = clamp01((y - cy + radius) / (2 * radius));
        return lit ? mixColour(hexColour(0xfff0b0), hexColour(0xd08a2a), t)
                   : mixColour(hexColour(0xe6c270), hexColour(0x6a4a1a), t);
    });
    paint(canvas,
        coverage(canvas.width, canvas.height,
            [&](float x, float y) { return std::fabs(gearDistance(x, y, cx, cy, radius) + 0.5f) - 0.5f; }),
        hexColour(0x1a0e02, 0.85f));
}

Canvas litGear()
{
    const int side = static_cast<int>(ol::gearImageSide);
    Canvas canvas(side, side);
    paintGear(canvas, side * 0.5f, side * 0.5f, true);
    return canvas;
}

} // namespace

void paintOptionsGear(Canvas& border, float cx, float cy)
{
    paintGear(border, cx, cy, false);
}

std::vector<NamedCanvas> makeOptionsArt(const Fonts& fonts)
{
    std::vector<NamedCanvas> result;
    result.push_back({"optionsPanel", panel(fonts)});
    result.push_back({"optionsLit", litPanel(fonts)});
    result.push_back({"optionsLine", lineBand()});
    result.push_back({"optionsKnob", knob()});
    result.push_back({"optionsFigures", volumeFigures(fonts)});
    result.push_back({"optionsGear", litGear()});
    return result;
}

} // namespace gen
