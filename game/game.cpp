#include "game/game.h"

#include "game/layout.h"
#include "render/slots.h"
#include "render/sprite.h"

CCGame::CCGame(sf::RenderWindow* window, float width, float height)
    : windowWidth(width),
      windowHeight(height),
      nativeWindow(window)
{}

void CCGame::runFrame()
{
    if (!sprite) {
        startUp();
        if (endRequested)
            return;
    }
    if (inMenu)
        drawTitleFrame();
    else if (menuSlide < 2)
        drawMenuSlideFrame();
    else
        playFrame();
}

void CCGame::drawBorderAndHud()
{
    sprite->drawQuad(slotBorder, aspect, 0, (1 - aspect) * layout::borderWidthFactor, 1);
    drawLives();
    drawLevels();
}

void CCGame::drawQuitSign()
{
    sprite->drawQuad(slotQuitSign, layout::signX(aspect), 0, layout::dialogScaleX, layout::dialogScaleY);
}
