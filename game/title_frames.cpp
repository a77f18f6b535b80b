#include "game/game.h"

#include "game/layout.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

namespace {

// The title picture falls from 2 (above the screen) to 0, and rises back when play starts.
const float titleStep = 0.05f;

void clearForOverlayFrame(CCSprite& sprite)
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    sprite.useProgram(plainProgram);
    sprite.setTexTransform(0, 0, 1, 1);
}

} // namespace

void CCGame::drawTitleFrame()
{
    clearForOverlayFrame(*sprite);
    const float titleX = layout::titleX(aspect);
    sprite->drawQuad(slotTitle, titleX, menuSlide, 1, 1);
    if (menuSlide > 0)
        menuSlide -= titleStep;
    else
        menuSlide = 0;

    drawBorderAndHud();

    // Highlights are drawn only once the picture rests, or they would float off its items.
    if (menuSlide == 0) {
        static const int highlightSlot[] = {0, slotPlayHighlight, slotSoundHighlight, slotQuitHighlight};
        if (hoveredMenuItem >= 1 && hoveredMenuItem <= 3)
            sprite->drawQuad(highlightSlot[hoveredMenuItem], titleX, menuSlide, 1, 1);
        if (!musicOn)
            sprite->drawQuad(slotSoundOff, titleX, menuSlide, 1, 1);
    }

    if (quitDialogOpen)
        drawQuitSign();
    if (newContinueOpen) {
        const float x = layout::signX(aspect);
        sprite->drawQuad(slotNewContinue, x, 0, layout::dialogScaleX, layout::dialogScaleY);
        if (hoveredDialogButton == 1)
            sprite->drawQuad(slotNewGameHighlight, x, 0, layout::dialogScaleX, layout::dialogScaleY);
        else if (hoveredDialogButton == 2)
            sprite->drawQuad(slotContinueHighlight, x, 0, layout::dialogScaleX, layout::dialogScaleY);
    }

    // Quit confirmed in the menu: the progress is saved and the program ends before this
    // frame is shown.
    if (leaveRequested) {
        saveProgress();
        endRequested = true;
        return;
    }
    glFlush();
}

void CCGame::drawMenuSlideFrame()
{
    menuSlide += titleStep;
    clearForOverlayFrame(*sprite);
    sprite->drawQuad(slotTitle, layout::titleX(aspect), menuSlide, 1, 1);
    drawBorderAndHud();
    glFlush();
}
