/*
 * Runs each turn's rules and sounds before drawing the picture they leave, with start-up done on
 * the first turn.
 */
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
    runTurn();
    // A pass that ends the program is never shown.
    if (!endRequested)
        drawPicture(*sprite, picture);
}

void CCGame::runTurn()
{
    // If start-up requests the end, neither rules nor sounds run.
    if (!sprite) {
        startUp();
        if (endRequested)
            return;
    }
    runPass();
    playPassSounds();
}

void CCGame::runPass()
{
    if (inMenu) {
        runTitlePass();
    } else if (menuSlide < rules::menuSlideAway) {
        // Play clears inMenu at once, so these passes fill the gap until menuSlide reaches
        // menuSlideAway.
        runMenuSlidePass();
    } else {
        GlContactProbe probe(*sprite, occlusionQuery, &contactCanvas);
        runPlayPass(probe);
    }
}
