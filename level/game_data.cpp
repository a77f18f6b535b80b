#include "level/game_data.h"

#include "level/load_level.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <GL/glew.h>

#include <string>

namespace {

// One loading step after the first: a slot and its images. A step with no second image
// gives the slot the shared empty texture as its second texture.
struct TextureStep {
    const char* colourName;
    const char* secondName;
    TextureSlot slot;
};

const int loadingStepCount = 23;

// Steps 2 to 23, in order. Step 1 reads the first cave, which also fills the background
// slot; the two block slots load the same files as separate textures.
const TextureStep textureSteps[loadingStepCount - 1] = {
    {"ship6t", "ship6_bmp", slotShip},
    {"exit", nullptr, slotExit},
    {"ship5t", "ship5_bmp", slotHook},
    {"ship2t", "ship2_bmp", slotBlockHorizontal},
    {"ship3at", "ship3a_bmp", slotBlockVertical},
    {"ship3at", "ship3a_bmp", slotBlockSpare},
    {"ship4t", "ship4_bmp", slotShipSpare},
    {"levelcomplete", nullptr, slotLevelComplete},
    {"startnext", nullptr, slotStartNext},
    {"gameover", nullptr, slotGameOver},
    {"quillmoorTitle", nullptr, slotTitle},
    {"quillmoorBorder", nullptr, slotBorder},
    {"playFaded", nullptr, slotPlayHighlight},
    {"soundFaded", nullptr, slotSoundHighlight},
    {"quitFaded", nullptr, slotQuitHighlight},
    {"soundDisabled", nullptr, slotSoundOff},
    {"quitSign", nullptr, slotQuitSign},
    {"newcontinue", nullptr, slotNewContinue},
    {"newgame", nullptr, slotNewGameHighlight},
    {"continue", nullptr, slotContinueHighlight},
    {"oneup", nullptr, slotPickup},
    {"explosion1", nullptr, slotExplosion},
};

std::string progressLine(int step)
{
    return "Loading game data " + std::to_string(step) + "(" + std::to_string(loadingStepCount) + ")";
}

} // namespace

void loadGameData(CCSprite& sprite, double width, double height)
{
    sprite.buildQuad(width, height);
    // Every later loadTexture shares this one, so it comes first and shows no line.
    loadEmptyTexture(sprite);

    sprite.showStatusText(progressLine(1).c_str());
    loadLevelRow(sprite, 0);

    for (int step = 2; step <= loadingStepCount; ++step) {
        sprite.showStatusText(progressLine(step).c_str());
        const TextureStep& entry = textureSteps[step - 2];
        if (entry.secondName)
            loadTexturePair(entry.colourName, sprite, entry.secondName, entry.slot);
        else
            loadTexture(entry.colourName, sprite, entry.slot);
    }

    loadTexture("paused", sprite, slotPaused);

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
}
