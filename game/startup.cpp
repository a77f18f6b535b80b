#include "game/game.h"

#include "game/numbers.h"
#include "level/game_data.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "render/capabilities.h"
#include "render/shaders.h"
#include "render/sprite.h"

#include <GL/glew.h>

// The whole start-up runs inside the first frame, so the window is already showing its
// loading line while the images are decoded.
void CCGame::startUp()
{
    if (!checkGraphicsCapabilities()) {
        endRequested = true;
        return;
    }

    if (!music.openFromFile(resourcePath("quil.ogg")))
        showMessageBox("Error on install", "Could not find audio");
    music.setLoop(true);
    loadSounds();
    exitReached = false;
    quitDialogOpen = false;

    sprite = std::make_shared<CCSprite>(nativeWindow);
    // No cave is loaded yet, so this only puts the motion state in order; play puts the
    // ship at a real start.
    resetShip();

    menuSlide = rules::menuSlideAway;
    lives = rules::startingLives;
    livesAtLevelStart = rules::startingLives;
    level = rules::firstLevel;
    runStartLevel = rules::firstLevel;
    escapeRequested = false;
    canContinue = false;
    newContinueOpen = false;
    effectCount = 0;
    inMenu = true;
    musicOn = false;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    occlusionQuery = 0;
    glGenQueries(1, &occlusionQuery);
    spareSetting = 0;
    glViewport(0, 0, static_cast<GLsizei>(windowWidth), static_cast<GLsizei>(windowHeight));

    loadGameData(*sprite, windowWidth, windowHeight);
    buildProgram(vertexShaderSource, *sprite, litFragmentShaderSource, litProgram);
    buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);

    sprite->useProgram(litProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite->setAlpha(1.0f);

    aspect = windowHeight / windowWidth;
    sceneOffsetX = aspect - 1;
    hookX = shipX;
    hookY = shipY;

    loadProgress();
    if (musicOn)
        music.play();
}
