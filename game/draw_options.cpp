#include "game/draw_picture.h"

#include "game/numbers.h"
#include "game/options_layout.h"
#include "game/options_panel.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"

namespace {

namespace ol = optionsLayout;

// Draws the part of an image whose top-left texel is (partLeft, partTop), as large as the
// box at (window pixels, y up), one texel to a picture pixel; the quad is as high as the
// picture at scale 1 and as wide.
void drawImagePart(
    CCSprite& sprite, int slot, float imageWidth, float imageHeight, float partLeft, float partTop, const HitBox& at)
{
    // An image that could not be read is left out.
    if (sprite.textures[slot] == 0)
        return;
    const float width = at.right - at.left;
    const float height = at.top - at.bottom;
    sprite.setTexTransform(partLeft / imageWidth, partTop / imageHeight, imageWidth / width, imageHeight / height);
    sprite.drawQuad(slot, (at.left + at.right) / rules::windowWidth - 1, (at.bottom + at.top) / rules::windowHeight - 1,
        width / rules::windowHeight, height / rules::windowHeight);
}

void drawWhole(CCSprite& sprite, int slot, const HitBox& at)
{
    drawImagePart(sprite, slot, at.right - at.left, at.top - at.bottom, 0, 0, at);
}

// A piece of the panel's lit twin over the same place of the panel.
void drawLit(CCSprite& sprite, const HitBox& piece)
{
    const HitBox& image = ol::panelImage;
    drawImagePart(sprite, slotOptionsLit, ol::panelImageWidth, ol::panelImageHeight, piece.left - image.left,
        image.top - piece.top, piece);
}

HitBox grownBy(const HitBox& box, float margin)
{
    return {box.left - margin, box.right + margin, box.bottom - margin, box.top + margin};
}

void drawSlider(CCSprite& sprite, int line, int percent)
{
    const float y = ol::lineY(line);
    const float knobX = ol::trackX(percent);
    // The groove filled up to the knob.
    if (percent > 0)
        drawLit(sprite,
            {ol::trackLeft - ol::litMargin, knobX, y - ol::trackHalfHeight - ol::litMargin,
                y + ol::trackHalfHeight + ol::litMargin});
    drawWhole(sprite, slotOptionsKnob, ol::centredBox(knobX, y, ol::knobImageWidth, ol::knobImageHeight));
    const int cell = percent * (ol::figureCells - 1) / 100;
    const float cellsWidth = ol::figureCellWidth * ol::figureCells;
    drawImagePart(sprite, slotOptionsFigures, cellsWidth, ol::figureCellHeight,
        ol::figureCellWidth * static_cast<float>(cell), 0,
        ol::centredBox(ol::figureX, y, ol::figureCellWidth, ol::figureCellHeight));
}

} // namespace

void drawOptions(CCSprite& sprite, const OptionsPanel& panel)
{
    sprite.useProgram(plainProgram);
    sprite.setAlpha(1);
    if (panel.gearLit())
        drawWhole(sprite, slotOptionsGear, ol::centredBox(ol::gearX, ol::gearY, ol::gearImageSide, ol::gearImageSide));
    if (!panel.isOpen()) {
        sprite.setTexTransform(0, 0, 1, 1);
        return;
    }
    drawWhole(sprite, slotOptionsPanel, ol::panelImage);
    const int chosen = static_cast<int>(panel.chosenLine());
    drawWhole(sprite, slotOptionsLine,
        ol::centredBox((ol::lineLeft + ol::lineRight) / 2, ol::lineY(chosen), ol::lineImageWidth, ol::lineImageHeight));

    const OptionValues& values = panel.values();
    for (int line = 0; line < optionLineCount; ++line) {
        const OptionLine which = static_cast<OptionLine>(line);
        if (choiceCount(which) == 0)
            drawSlider(sprite, line, volumeOf(values, which));
        else
            drawLit(sprite, grownBy(ol::choiceBox(line, chosenChoice(values, which)), ol::litMargin));
    }
    if (panel.doneLit())
        drawLit(sprite, grownBy(ol::doneButton, ol::litMargin));
    sprite.setTexTransform(0, 0, 1, 1);
}
