#include "game/game.h"

#include "game/numbers.h"
#include "level/cave_preloader.h"
#include "level/game_data.h"
#include "level/level_table.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "render/capabilities.h"
#include "render/shaders.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <GL/glew.h>
#include <malloc.h>

// The whole start-up runs inside the first frame, so the window is already showing its
// loading line while the images are decoded.
void CCGame::startUp()
{
    // Blocks of a megabyte and more (the caves' textures and images) go straight back to the
    // system when freed. The C library would otherwise raise that threshold at the first
    // such free and keep the later ones in its heaps, where each change of cave leaves tens of
    // megabytes stranded.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);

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
    // Without one, the contacts are drawn in the window itself, which then stays 800 by 600.
    contactCanvas.create(rules::windowWidth, rules::windowHeight);
    smoothSampling.create();
    spareSetting = 0;
    glViewport(0, 0, static_cast<GLsizei>(windowWidth), static_cast<GLsizei>(windowHeight));

    const bool firstCaveWhole = loadGameData(*sprite, windowWidth, windowHeight, std::move(gameDataAhead));
    cavePreloader = std::make_shared<CavePreloader>(maxTextureSide());
    // Play usually enters the first cave, which the loading has just put in place.
    if (firstCaveWhole)
        cavePreloader->adoptLoaded(levelRow(rules::firstLevel), *sprite);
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
