#pragma once

#include "game/hit_boxes.h"

// Where the options panel and the gear that opens it lie: boxes in window pixels of the
// 800 by 600 picture, x from the left edge and y upwards from the bottom edge, as the game
// receives the pointer (hit_boxes.h). The panel's rules answer the pointer on these boxes,
// the drawing places its images on them, and the generator paints the images from them.
namespace optionsLayout {

// The gear, on the border strip below the compass; its box is a little larger than its
// teeth, so that it is easy to hit.
constexpr float gearX = 702;
constexpr float gearY = 19;
constexpr float gearRadius = 11;
constexpr HitBox gear{gearX - 14, gearX + 14, gearY - 14, gearY + 14};

// The panel, in the middle of the play square, its title and a rule under it at the top,
// the keys' hint at the foot beside Done. A click beyond it closes it.
constexpr HitBox panel{80, 520, 110, 490};
constexpr float panelCentreX = (panel.left + panel.right) / 2;
constexpr float titleY = 458;
constexpr float ruleY = 434;
constexpr float hintLeft = 112;
constexpr float hintY = 143;

// Its lines, from the top: a label on the left and the line's control on the right. The
// line under the pointer, or the one chosen with Up and Down, is lit across its band.
constexpr int lineCount = 7;
constexpr float firstLineY = 400;
constexpr float lineStep = 36;
constexpr float lineHalfHeight = 17;
constexpr float lineLeft = 96;
constexpr float lineRight = 504;
constexpr float labelLeft = 112;
constexpr float lineY(int line)
{
    return firstLineY - lineStep * static_cast<float>(line);
}
constexpr HitBox lineBox(int line)
{
    return {lineLeft, lineRight, lineY(line) - lineHalfHeight, lineY(line) + lineHalfHeight};
}

// A volume's slider: a groove with a step every tenth, the knob at the value, its figure
// beside it. The pointer takes the slider a little beyond the groove's ends, so that 0 and
// 100 are easy to reach.
constexpr int volumeSteps = 10;
constexpr float trackLeft = 262;
constexpr float trackRight = 412;
constexpr float trackHalfHeight = 4;
constexpr float sliderReach = 10;
constexpr float knobWidth = 20;
constexpr float knobHeight = 26;
constexpr float figureX = 458;
constexpr float figureWidth = 60;
constexpr float figureHeight = 24;
constexpr float trackX(int percent)
{
    return trackLeft + (trackRight - trackLeft) * static_cast<float>(percent) / 100;
}
constexpr HitBox sliderBox(int line)
{
    return {
        trackLeft - sliderReach, trackRight + sliderReach, lineY(line) - lineHalfHeight, lineY(line) + lineHalfHeight};
}

// A line of choices: buttons side by side, the chosen one lit. The way's line (the fifth)
// names its choices in words, on wider buttons.
constexpr float choiceLeft = 262;
constexpr float choiceWidth = 56;
constexpr int wideChoiceLine = 4;
constexpr float wideChoiceWidth = 76;
constexpr float choiceGap = 6;
constexpr float choiceHalfHeight = 13;
constexpr HitBox choiceBox(int line, int choice)
{
    const float width = line == wideChoiceLine ? wideChoiceWidth : choiceWidth;
    const float left = choiceLeft + (width + choiceGap) * static_cast<float>(choice);
    return {left, left + width, lineY(line) - choiceHalfHeight, lineY(line) + choiceHalfHeight};
}

// Closes the panel.
constexpr HitBox doneButton{412, 504, 128, 158};

// Where the panel's images lie, each a little larger than what it shows, for its shadow
// or glow: the panel and its lit twin (the chosen choices, the filled grooves, a lit Done,
// drawn from it piece by piece), the band of the chosen line, the knob, a cell of the
// volumes' figures ("0 %" to "100 %", in a row) and the gear lit.
constexpr float panelMargin = 8;
constexpr HitBox panelImage{
    panel.left - panelMargin, panel.right + panelMargin, panel.bottom - panelMargin, panel.top + panelMargin};
constexpr float panelImageWidth = panelImage.right - panelImage.left;
constexpr float panelImageHeight = panelImage.top - panelImage.bottom;
// The lit choices and Done are drawn with this much of their glow round them.
constexpr float litMargin = 3;
constexpr float lineImageWidth = lineRight - lineLeft + 16;
constexpr float lineImageHeight = 2 * lineHalfHeight + 16;
constexpr float knobImageWidth = knobWidth + 8;
constexpr float knobImageHeight = knobHeight + 8;
constexpr int figureCells = volumeSteps + 1;
constexpr float figureCellWidth = figureWidth + 4;
constexpr float figureCellHeight = figureHeight + 4;
constexpr float gearImageSide = 32;

// A box of the given size centred on a point.
constexpr HitBox centredBox(float x, float y, float width, float height)
{
    return {x - width / 2, x + width / 2, y - height / 2, y + height / 2};
}

} // namespace optionsLayout
