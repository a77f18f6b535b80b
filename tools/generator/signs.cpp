// The signs shown over the play square: the quit question, the New game / Continue choice
// with its highlights, and the start-next, level-complete and game-over signs.
#include "layout.h"
#include "maths.h"
#include "panels.h"
#include "screens.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

void letter(Canvas& canvas, const Lettering& font, const std::string& text, float pixelSize, float cx, float cy,
    const Paint& fill, float outline = 2.0f)
{
    TextStyle style;
    style.fill = fill;
    style.outlineWidth = outline;
    style.shadowOffset = outline;
    drawStyledText(canvas, font.centred(canvas.width, canvas.height, text, pixelSize, cx, cy), style);
}

// A button plate inset a pixel or two inside its hit box, with its label.
void button(Canvas& canvas, const Lettering& font, const std::string& label, float pixelSize, const layout::Box& box,
    bool lit, float inset)
{
    drawButton(canvas, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset, lit);
    Paint fill = lit ? goldLetters(box.top + 4, box.bottom - 4) : creamLetters(box.top + 4, box.bottom - 4);
    letter(canvas, font, label, pixelSize, box.centreX(), box.centreY(), fill, 1.5f);
}

// A lit button over a transparent sign, for the hover overlays.
Canvas buttonHighlight(const Fonts& fonts, const std::string& label, const layout::Box& box)
{
    Canvas canvas(layout::signWidth, layout::signHeight);
    Plane halo = coverage(canvas.width, canvas.height, [&](float x, float y) {
        return boxDistance(
            x, y, box.centreX(), box.centreY(), (box.right - box.left) * 0.5f, (box.bottom - box.top) * 0.5f, 6);
    });
    paint(canvas, blurred(halo, 4.0f), hexColour(0xffc050, 0.7f));
    button(canvas, fonts.sansBold, label, 12, box, true, 1.0f);
    return canvas;
}

Canvas quitSign(const Fonts& fonts)
{
    Canvas canvas(layout::signWidth, layout::signHeight);
    drawPanel(canvas, 4, 4, 296, 176, PanelStyle{});
    letter(canvas, fonts.serifBold, "Quit?", 34, 150, 40, goldLetters(28, 52), 2.5f);
    letter(
        canvas, fonts.sans, "Yes to quit, a click anywhere else to stay.", 11.5f, 150, 82, creamLetters(76, 88), 1.2f);
    button(canvas, fonts.serifBold, "Yes", 24, layout::yesButton, false, 2.0f);
    layout::Box no{layout::yesButton.right + 18, layout::yesButton.top, 286, layout::yesButton.bottom};
    button(canvas, fonts.serifBold, "No", 24, no, false, 2.0f);
    return canvas;
}

Canvas newContinueSign(const Fonts& fonts)
{
    Canvas canvas(layout::signWidth, layout::signHeight);
    drawPanel(canvas, 4, 4, 296, 176, PanelStyle{});
    letter(canvas, fonts.serifBold, "Play on?", 30, 150, 38, goldLetters(27, 49), 2.5f);
    letter(canvas, fonts.sans, "Continue from the level you reached,", 11.5f, 150, 80, creamLetters(74, 86), 1.2f);
    letter(canvas, fonts.sans, "or begin a new game in the first cave.", 11.5f, 150, 99, creamLetters(93, 105), 1.2f);
    button(canvas, fonts.sansBold, "Continue", 12, layout::continueButton, false, 1.0f);
    button(canvas, fonts.sansBold, "New game", 12, layout::newGameButton, false, 1.0f);
    return canvas;
}

Canvas startNextSign(const Fonts& fonts)
{
    Canvas canvas(layout::startNextWidth, layout::startNextHeight);
    const float cx = layout::startNextShipX, cy = layout::startNextShipY;
    // Centred over the ship, whose place is left clear so it shows at the start of the cave.
    drawPanel(canvas, cx - 190, 18, cx + 190, 108, PanelStyle{});
    letter(canvas, fonts.serifBold, "Ready", 32, cx, 48, goldLetters(36, 60), 2.5f);
    letter(canvas, fonts.sansBold, "Click to start the next level", 16, cx, 84, creamLetters(78, 90), 1.5f);
    // A dashed ring round the ship.
    for (int i = 0; i < 24; ++i) {
        float a0 = i * pi / 12, a1 = a0 + 0.16f;
        float r = 40;
        Plane dash = coverage(canvas.width, canvas.height, [&](float x, float y) {
            return segmentDistance(
                x, y, cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r, cy + std::sin(a1) * r, 1.2f);
        });
        paint(canvas, grown(dash, 1.0f), hexColour(0x000000, 0.5f));
        paint(canvas, dash, hexColour(0xf4e2b0, 0.85f));
    }
    return canvas;
}

// The largest size up to wanted at which text fits within width.
float fittingSize(const Lettering& font, const std::string& text, float wanted, float width)
{
    const Lettering::Extent ink = font.measure(text, wanted);
    return std::min(wanted, wanted * width / (ink.right - ink.left));
}

Canvas levelCompleteSign(const Fonts& fonts)
{
    Canvas canvas(layout::levelCompleteWidth, layout::levelCompleteHeight);
    // Centred between the safe edges, the words sit over the middle of the play square at
    // the widest pulse; the margin leaves room for the outline, the glow and the shadow.
    const float left = layout::levelCompleteSafeLeft + 18;
    const float right = layout::levelCompleteSafeRight - 18;
    const float cx = (left + right) * 0.5f;
    const float upperY = 132, lowerY = 240;
    const Lettering& font = fonts.serifBold;
    Plane first
        = font.centred(canvas.width, canvas.height, "Level", fittingSize(font, "Level", 90, right - left), cx, upperY);
    Plane second = font.centred(
        canvas.width, canvas.height, "complete!", fittingSize(font, "complete!", 96, right - left), cx, lowerY);
    Plane words = combineMax(first, second);
    // A soft dark bed under the words keeps them legible over bright rock.
    paint(canvas, blurred(grown(words, 6.0f), 14.0f), hexColour(0x02080c, 0.65f));
    TextStyle style;
    style.outlineWidth = 4.0f;
    style.shadowOffset = 5.0f;
    style.glowSigma = 12.0f;
    style.glowColour = hexColour(0xffc860, 0.6f);
    Paint upper = goldLetters(upperY - 38, upperY + 38), lower = goldLetters(lowerY - 36, lowerY + 36);
    const float between = (upperY + lowerY) * 0.5f;
    style.fill = [=](float x, float y) { return y < between ? upper(x, y) : lower(x, y); };
    drawStyledText(canvas, words, style);
    // Sparkles round the words, within the safe edges too.
    const float stars[][3]
        = {{cx - 170, 62, 14}, {cx + 165, 76, 12}, {cx + 150, 312, 16}, {cx - 160, 300, 10}, {cx + 10, 22, 9}};
    for (const auto& s : stars) {
        float x0 = s[0], y0 = s[1], r = s[2], t = s[2] * 0.16f;
        std::vector<float> across = {x0 - r, y0, x0, y0 - t, x0 + r, y0, x0, y0 + t};
        std::vector<float> down = {x0, y0 - r, x0 + t, y0, x0, y0 + r, x0 - t, y0};
        Plane star = coverage(canvas.width, canvas.height,
            [&](float x, float y) { return std::min(polygonDistance(x, y, across), polygonDistance(x, y, down)); });
        paint(canvas, blurred(star, 3.0f), hexColour(0xffd070, 0.8f));
        paint(canvas, star, hexColour(0xfff4c8));
    }
    return canvas;
}

Canvas gameOverSign(const Fonts& fonts)
{
    Canvas canvas(layout::gameOverWidth, layout::gameOverHeight);
    PanelStyle style;
    style.radius = 14;
    drawPanel(canvas, 4, 4, 296, 116, style);
    letter(
        canvas, fonts.serifBold, "Game over", 44, 150, 60,
        [](float, float y) { return mixColour(hexColour(0xffd8a0), hexColour(0xc0402a), clamp01((y - 44) / 32)); },
        3.0f);
    return canvas;
}

// Shown over a frozen game while its window is away, and until the click that goes on.
Canvas pausedSign(const Fonts& fonts)
{
    Canvas canvas(layout::pausedWidth, layout::pausedHeight);
    PanelStyle style;
    style.radius = 14;
    drawPanel(canvas, 4, 4, 296, 116, style);
    letter(canvas, fonts.serifBold, "Paused", 40, 150, 48, goldLetters(30, 66), 3.0f);
    letter(canvas, fonts.sans, "Click to play on", 13, 150, 90, creamLetters(83, 97), 1.2f);
    return canvas;
}

} // namespace

std::vector<NamedCanvas> makeSigns(const Fonts& fonts)
{
    std::vector<NamedCanvas> result;
    result.push_back({"quitSign", quitSign(fonts)});
    result.push_back({"newcontinue", newContinueSign(fonts)});
    result.push_back({"newgame", buttonHighlight(fonts, "New game", layout::newGameButton)});
    result.push_back({"continue", buttonHighlight(fonts, "Continue", layout::continueButton)});
    result.push_back({"startnext", startNextSign(fonts)});
    result.push_back({"levelcomplete", levelCompleteSign(fonts)});
    result.push_back({"gameover", gameOverSign(fonts)});
    result.push_back({"paused", pausedSign(fonts)});
    return result;
}

} // namespace gen
