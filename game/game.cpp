#include "game/game.h"

#include "game/contact_probe_gl.h"
#include "game/draw_picture.h"
#include "game/numbers.h"
#include "level/load_level.h"
#include "render/sprite.h"

CCGame::CCGame(sf::RenderWindow* window, float width, float height)
    : windowWidth(width),
      windowHeight(height),
      nativeWindow(window),
      loadCave(loadLevelRow)
{}

void CCGame::runFrame()
{
    if (!sprite) {
        startUp();
        if (endRequested)
            return;
    }
    runPass();
    playPassSounds();
    // A pass that ends the program is never shown.
    if (endRequested)
        return;
    drawPicture(*sprite, picture);
}

void CCGame::runPass()
{
    if (inMenu) {
        runTitlePass();
    } else if (menuSlide < rules::menuSlideAway) {
        runMenuSlidePass();
    } else {
        GlContactProbe probe(*sprite, occlusionQuery, &contactCanvas);
        runPlayPass(probe);
    }
}
