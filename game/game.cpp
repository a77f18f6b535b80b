#include "game/game.h"

#include "game/contact_probe_gl.h"
#include "game/cues.h"
#include "game/draw_picture.h"
#include "game/numbers.h"
#include "game/progress.h"
#include "level/cave_preloader.h"
#include "level/game_data.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/system_memory.h"
#include "render/capabilities.h"
#include "render/shaders.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "save/progress_file.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Beyond the play square a sound is this much quieter: about 3 dB, enough to place it
// without losing it.
constexpr float outsideVolume = 0.7f;

// The game's caves: taken from what was read ahead, or read here, each with its shape.
class GameCaves : public CaveSource {
public:
    GameCaves(CCSprite& sprite, CavePreloader* preloader, CaveShapes& shapes, std::shared_ptr<const CaveShape>& shape)
        : sprite(sprite),
          preloader(preloader),
          shapes(shapes),
          shape(shape)
    {}

    void load(int row, Cave& cave) override
    {
        if (preloader)
            preloader->load(sprite, cave, row);
        else
            loadLevelRow(sprite, cave, row);
        shape = shapes.take(row);
        // Reported at every load, as a map that marks no start is: the ship would touch
        // rock at its first pass and lose a life before the player could do anything.
        if (shape && shape->startInRock)
            showResourceMessageBox("Img load failure",
                "Start marker in rock in the cave map\n" + resourcePath(std::string(levelImages[row].map) + ".png"));
    }

private:
    CCSprite& sprite;
    CavePreloader* preloader;
    CaveShapes& shapes;
    std::shared_ptr<const CaveShape>& shape;
};

// Saving happens on the way out, so a failure cannot be shown in a box; a player who
// started the game from a terminal at least learns that the progress was not kept, and
// where a damaged file's bytes went before the save replaced it.
void saveProgress(const ProgressValues& progress, ProgressReading& reading)
{
    std::string kept;
    std::string failure;
    if (!keepDamagedProgress(reading, kept, failure)) {
        std::fprintf(stderr, "quillmoor: progress not saved: %s\n", failure.c_str());
        return;
    }
    if (!kept.empty())
        std::fprintf(stderr, "quillmoor: %s\n", kept.c_str());
    if (!saveProgressFile(progress, failure))
        std::fprintf(stderr, "quillmoor: progress not saved: %s\n", failure.c_str());
}

} // namespace

CCGame::CCGame(sf::RenderWindow* window, std::shared_ptr<GameDataImages> imagesAhead)
    : nativeWindow(window),
      gameDataAhead(std::move(imagesAhead))
{}

CCGame::~CCGame() = default;

void CCGame::runPass(const std::vector<PlayerInput>& inputs)
{
    closingProgress.reset();
    if (progressRead && !ended)
        closingProgress = progressOnClose(state);
    passUnderWay = true;
    struct PassEnd {
        bool& underWay;
        ~PassEnd() { underWay = false; }
    } passEnd{passUnderWay};
    if (!started()) {
        startUp();
        if (ended)
            return;
    }
    for (const PlayerInput& input : inputs) {
        if (input.kind != PlayerInputKind::escape)
            pointer = PointerPlace{input.x, input.y};
    }
    GlContactProbe probe(*sprite, occlusionQuery, &contactCanvas);
    GameCaves caves(*sprite, cavePreloader.get(), *caveShapes, caveShape);
    const PassOutcome outcome = ::runPass(state, inputs, probe, caves);
    ++passesRun;
    carryOut(outcome);
    pointCompass();
    lookAhead();
}

// From where the picture shows the ship, along the way to the exit.
void CCGame::pointCompass()
{
    if (lastPicture.kind != PictureKind::play)
        return;
    const bool wayKnown = caveShape && caveShape->exitWay.known();
    const NeedleAngle needle
        = wayKnown ? caveShape->exitWay.needleFrom(lastPicture.ship) : needleAngle(lastPicture.ship, lastPicture.exit);
    lastPicture.compassKnown = needle.known;
    lastPicture.compassAngle = needle.known ? needle.degrees : 0;
}

void CCGame::setGuideShown(bool shown)
{
    guideShown = shown;
    if (!shown)
        guide.forget();
}

// Played ahead in every play pass, for the trace to tell; shown while the cave is played.
void CCGame::lookAhead()
{
    lookAheadTime = 0;
    if (!guideShown || !caveShape || lastPicture.kind != PictureKind::play) {
        guide.forget();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    ArtworkContactProbe probe(artwork, caveShape->rock);
    const GuideFuture& future = guide.foresee(state, pointer, probe);
    lookAheadTime = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    if (!cavePlayed(state))
        return;
    lastPicture.guideCount = future.count;
    std::copy(future.ship, future.ship + future.count, lastPicture.guide);
    lastPicture.guideTouches = future.contactIn > 0;
    lastPicture.guideFirstPass = passesRun + 1;
}

void CCGame::saveOnClose()
{
    if (progressRead && !ended)
        saveProgress(progressOnClose(state), progressReading);
}

void CCGame::saveOnDisplayLost()
{
    if (!passUnderWay)
        saveOnClose();
    else if (closingProgress)
        saveProgress(*closingProgress, progressReading);
}

void CCGame::holdPass()
{
    played.clear();
    touched = false;
}

void CCGame::setPaused(bool pause)
{
    if (pause == isPaused)
        return;
    isPaused = pause;
    if (pause)
        music.pause();
    else
        music.resume();
    effectVoices.setPaused(pause);
}

void CCGame::playShellSounds(const PassSounds& asked)
{
    for (const SoundEvent& event : soundsHeard(asked, state, isPaused)) {
        effectVoices.play(static_cast<int>(event.sound), event.pan, 1.0f);
        played.add(event);
    }
}

void CCGame::carryOut(const PassOutcome& outcome)
{
    lastPicture = outcome.picture;
    touched = outcome.contacts.touched;
    const PassRequests& asked = outcome.requests;
    if (asked.music == MusicChange::play) {
        music.play();
    } else if (asked.music == MusicChange::stop) {
        music.stop();
        effectVoices.stopAll();
    }

    played = soundsHeard(outcome.sounds, state, isPaused);
    for (const SoundEvent& event : played)
        effectVoices.play(static_cast<int>(event.sound), event.pan, event.outsidePlaySquare ? outsideVolume : 1.0f);

    if (asked.readAheadRow >= 0) {
        cavePreloader->prepare(asked.readAheadRow);
        caveShapes->prepare(asked.readAheadRow);
        cavePreloader->advance(asked.readAheadRows);
    }
    if (asked.saveProgress)
        saveProgress(progressOf(state), progressReading);
    if (asked.quit)
        ended = true;
}

void CCGame::loadSounds()
{
    std::string failed;
    for (int sound = 0; sound < soundCount; ++sound) {
        const std::string file = std::string(soundNames[sound]) + ".wav";
        if (!effectVoices.load(sound, resourcePath(file)))
            failed += (failed.empty() ? "" : ", ") + file;
    }
    if (!failed.empty())
        showResourceMessageBox("Error on install", "Could not load the sounds " + failed);
}

// The whole start-up runs inside the first pass, so the window is already showing its
// loading line while the images are decoded.
void CCGame::startUp()
{
    // The caves' textures and images are freed at each change of cave.
    returnLargeBlocksToSystem();

    if (!checkGraphicsCapabilities()) {
        ended = true;
        return;
    }

    // Without its folder every file would be reported on its own, each in a box to answer,
    // and none of them where the game looked.
    const std::string resourcesProblem = resourcesFolderProblem(resourcesFolderCandidates());
    if (!resourcesProblem.empty())
        showMessageBox("Error on install", resourcesProblem);
    setResourcesFolderReported(!resourcesProblem.empty());

    const std::string musicFile = resourcePath("quil.ogg");
    if (!music.openFromFile(musicFile))
        showResourceMessageBox("Error on install", "Could not find audio\n" + musicFile);
    music.setLoop(true);
    loadSounds();

    sprite = std::make_shared<CCSprite>(nativeWindow);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glGenQueries(1, &occlusionQuery);
    // Without one, the contacts are drawn in the window itself, which then stays 800 by 600.
    contactCanvas.create(rules::windowWidth, rules::windowHeight);
    smoothSampling.create();
    glViewport(0, 0, rules::windowWidth, rules::windowHeight);

    Cave firstCave;
    const bool firstCaveWhole
        = loadGameData(*sprite, firstCave, rules::windowWidth, rules::windowHeight, std::move(gameDataAhead));
    cavePreloader = std::make_shared<CavePreloader>(maxTextureSide());
    artwork = readContactArtwork(*sprite);
    caveShapes = std::make_unique<CaveShapes>(maxTextureSide(), cues::wayRules);
    caveShapes->prepare(levelRow(rules::firstLevel));
    // Play usually enters the first cave, which the loading has just put in place.
    if (firstCaveWhole)
        cavePreloader->adoptLoaded(levelRow(rules::firstLevel), firstCave);
    buildProgram(vertexShaderSource, *sprite, litFragmentShaderSource, litProgram);
    buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
    makeGuideDot(*sprite);

    sprite->useProgram(litProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite->setAlpha(1.0f);

    state = startingState(firstCave);
    ProgressValues progress = progressOf(state);
    progressReading = loadProgressFile(progress);
    applyProgress(state, progress);
    // Play enters the cave of the level reached.
    caveShapes->prepare(levelRow(state.level));
    progressRead = true;
    if (state.musicOn)
        music.play();
}

PassSounds soundsHeard(const PassSounds& asked, const GameState& state, bool paused)
{
    if (!state.musicOn || paused)
        return {};
    return asked;
}
