#include "level/game_data.h"

#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "level/worker_pool.h"
#include "platform/startup_marks.h"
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

// One worker a core: the main thread mostly waits for them, and does its uploads and
// status lines while they decode.
const int decodingThreads = 2;
const char* const emptyImageName = "empty";
const char* const pausedImageName = "paused";
const char* const pickupEffectImageName = "oneupEffect";
const char* const livesFiguresImageName = "livesFigures";
const char* const clockFiguresImageName = "clockFigures";

// The options panel's images, each a slot of its own, loaded after the sequence like the
// Paused sign.
struct PanelImage {
    const char* name;
    TextureSlot slot;
};
const PanelImage panelImages[] = {
    {"optionsPanel", slotOptionsPanel},
    {"optionsLit", slotOptionsLit},
    {"optionsLine", slotOptionsLine},
    {"optionsKnob", slotOptionsKnob},
    {"optionsFigures", slotOptionsFigures},
    {"optionsGear", slotOptionsGear},
};

// Steps 2 to 23, in order. Step 1 reads the first cave, which also fills the background
// slot; the two block slots load the same files as separate textures.
const TextureStep textureSteps[loadingStepCount - 1] = {
    {"ship6t", "ship6_bmp", slotShip},
    {"exit", nullptr, slotExit},
    {"ship5t", "ship5_bmp", slotHook},
    {"ship2t", "ship2_bmp", slotBlockHorizontal},
    {"ship3at", "ship3a_bmp", slotBlockVertical},
    // Slots 6 and 7 are drawn by nothing, but they are steps of the sequence like the rest:
    // their lines are part of the loading the player sees, and a missing file among them is
    // reported at its own step.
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

void showProgressLine(CCSprite& sprite, int step)
{
    const StartupSpan span("loading lines");
    sprite.showStatusText(progressLine(step).c_str());
}

// The images drawn at sizes of their own, sampled smoothly: the large one a picked-up life
// swells in (the pickup's own small image, which the contact tests read as it is, cannot
// grow that far), and the figures of the lives' count. One that could not be read leaves
// its slot empty, and the drawing does without it.
void loadSmoothImage(CCSprite& sprite, int slot, const DecodedImage& image)
{
    if (image.pixels.empty())
        return;
    uploadImage(sprite.textures[slot], image, TextureWrap::clamp);
    sampleSmoothly(sprite.textures[slot], image.pixels.data(), image.width, image.height);
    sprite.bumpTextures[slot] = sprite.emptyTexture;
}

} // namespace

// The workers and what they decode. The decoder goes first, before the workers it gave
// work to are joined.
class GameDataImages {
public:
    GameDataImages() : workers(decodingThreads), images(&workers, 0)
    {
        images.request(emptyImageName);
        requestLevelImages(images, firstCave().map, firstCave().bump, firstCave().background);
        for (const TextureStep& entry : textureSteps) {
            images.request(entry.colourName);
            if (entry.secondName)
                images.request(entry.secondName);
        }
        images.request(pausedImageName);
        images.request(pickupEffectImageName);
        images.request(livesFiguresImageName);
        images.request(clockFiguresImageName);
        for (const PanelImage& image : panelImages)
            images.request(image.name);
    }

    static const LevelImageNames& firstCave() { return levelImages[0]; }

    WorkerPool workers;
    ImageDecoder images;
};

std::shared_ptr<GameDataImages> startDecodingGameData()
{
    return std::make_shared<GameDataImages>();
}

bool loadGameData(CCSprite& sprite, Cave& firstCave, double width, double height, std::shared_ptr<GameDataImages> ahead,
    const MapParsed& firstMapParsed, CaveImages* firstCaveLater)
{
    // Every image is independent of the others until it is uploaded, so all of them are
    // decoded ahead, in the order the steps take them; each step then only waits for its
    // own images, and a failure is still reported at its own step, in order.
    if (!ahead)
        ahead = startDecodingGameData();
    ImageDecoder& images = ahead->images;
    images.setMaxSide(maxTextureSide());
    const LevelImageNames& firstNames = GameDataImages::firstCave();

    sprite.buildQuad(width, height);
    // Every later step shares this one, so it comes first and shows no line.
    uploadImage(sprite.emptyTexture, *images.take(emptyImageName), TextureWrap::clamp);

    showProgressLine(sprite, 1);
    const int readsBefore = images.libraryReads();
    const bool marked = loadLevelFrom(images, firstNames.map, sprite, firstCave, firstNames.bump, firstNames.background,
        firstMapParsed, firstCaveLater);
    const bool firstCaveWhole = marked && images.libraryReads() == readsBefore;

    for (int step = 2; step <= loadingStepCount; ++step) {
        showProgressLine(sprite, step);
        const TextureStep& entry = textureSteps[step - 2];
        uploadImage(sprite.textures[entry.slot], *images.take(entry.colourName), TextureWrap::clamp);
        if (entry.secondName)
            uploadImage(sprite.bumpTextures[entry.slot], *images.take(entry.secondName), TextureWrap::clamp);
        else
            sprite.bumpTextures[entry.slot] = sprite.emptyTexture;
    }

    // The Paused sign, the smooth images and the options panel's come after the sequence,
    // without lines of their own.
    uploadImage(sprite.textures[slotPaused], *images.take(pausedImageName), TextureWrap::clamp);
    sprite.bumpTextures[slotPaused] = sprite.emptyTexture;
    loadSmoothImage(sprite, slotPickupEffect, *images.take(pickupEffectImageName));
    loadSmoothImage(sprite, slotLivesFigures, *images.take(livesFiguresImageName));
    loadSmoothImage(sprite, slotClockFigures, *images.take(clockFiguresImageName));
    // One that could not be read leaves its slot empty, and the panel is drawn without it.
    for (const PanelImage& image : panelImages) {
        const std::shared_ptr<DecodedImage> decoded = images.take(image.name);
        if (decoded->pixels.empty())
            continue;
        uploadImage(sprite.textures[image.slot], *decoded, TextureWrap::clamp);
        sprite.bumpTextures[image.slot] = sprite.emptyTexture;
    }

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    return firstCaveWhole;
}
