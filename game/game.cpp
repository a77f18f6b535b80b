#include "game/game.h"

#include "game/contact_probe_gl.h"
#include "game/cues.h"
#include "game/draw_picture.h"
#include "game/hit_boxes.h"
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

#include <SFML/Graphics/RenderWindow.hpp>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Beyond the play square a sound is this much quieter: about 3 dB, enough to place it
// without losing it.
constexpr float outsideVolume = 0.7f;

// The game's caves: taken from what was read ahead, or read here, each with its shape.
class GameCaves : public CaveSource {
public:
    GameCaves(CCSprite& sprite, CavePreloader* preloader, CaveShapes& shapes, std::shared_ptr<const CaveShape>& shape,
        std::shared_ptr<const CaveWay>& way)
        : sprite(sprite),
          preloader(preloader),
          shapes(shapes),
          shape(shape),
          way(way)
    {}

    void load(int row, Cave& cave) override
    {
        if (preloader)
            preloader->load(sprite, cave, row);
        else
            loadLevelRow(sprite, cave, row);
        shape = shapes.take(row);
        way = shapes.takeWay(row);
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
    std::shared_ptr<const CaveWay>& way;
};

// The cave the start-up loaded, whatever cave a pass enters: for a copy of the state played
// only to draw, into the textures in place.
class KeptCave : public CaveSource {
public:
    explicit KeptCave(const Cave& cave) : cave(cave) {}
    void load(int, Cave& into) override { into = cave; }

private:
    const Cave& cave;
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

StartupAhead startAhead()
{
    StartupAhead ahead;
    ahead.images = startDecodingGameData();
    // The level as the start-up will read it, the file only read: nothing is decided here.
    GameState peek = startingState(Cave{});
    ProgressValues progress = progressOf(peek);
    loadProgressFile(progress);
    applyProgress(peek, progress);
    const int row = levelRow(peek.level);
    // The driver's largest texture side is told once there is a context to ask.
    ahead.cave = std::make_shared<CavePreloader>(0);
    ahead.shapes = std::make_unique<CaveShapes>(0, cues::wayRules);
    if (row != levelRow(rules::firstLevel)) {
        ahead.cave->prepare(row);
        ahead.shapes->prepare(row);
    }
    return ahead;
}

CCGame::CCGame(sf::RenderWindow* window, std::shared_ptr<GameDataImages> imagesAhead)
    : nativeWindow(window),
      gameDataAhead(std::move(imagesAhead))
{}

CCGame::CCGame(sf::RenderWindow* window, StartupAhead ahead)
    : cavePreloader(std::move(ahead.cave)),
      nativeWindow(window),
      gameDataAhead(std::move(ahead.images)),
      caveShapes(std::move(ahead.shapes))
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
    } else {
        finishStartUp();
    }
    for (const PlayerInput& input : inputs) {
        if (input.kind != PlayerInputKind::escape)
            pointer = PointerPlace{input.x, input.y};
    }
    GlContactProbe probe(*sprite, occlusionQuery, &contactCanvas);
    const std::shared_ptr<const CaveWay> wayBefore = caveWay;
    GameCaves caves(*sprite, cavePreloader.get(), *caveShapes, caveShape, caveWay);
    const bool exitBefore = state.exitReached;
    const PassOutcome outcome = ::runPass(state, inputs, probe, caves);
    ++passesRun;
    if (caveWay != wayBefore)
        wayRun.reset();
    carryOut(outcome);
    pointCompass();
    lookAhead();
    aimSight();
    // The ghost plays the exit's pass too; the cave is found from the next.
    showWay();
    if (state.exitReached && !exitBefore && state.phase.mode == Mode::play)
        findCave();
}

// A cave is found once its exit is reached; from then on the way is shown in it only when
// the player asks for it always.
void CCGame::findCave()
{
    if (!found.add(levelRow(state.level) + 1) || !foundKept || !foundReadable)
        return;
    // Flushed to the disk, the write may take the disk's while: the pass that reaches the
    // exit does not wait for it. The one before is finished first, so that the last write
    // is the newest record; the game's teardown waits for the last.
    if (foundWrite.valid())
        foundWrite.wait();
    const auto write = [path = foundFilePath(), record = found] {
        std::string failure;
        if (!saveFoundFile(path, record, failure))
            std::fprintf(stderr, "quillmoor: the caves found not kept: %s\n", failure.c_str());
    };
    try {
        foundWrite = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
        // No thread to be had: written here, then.
        write();
    }
}

bool CCGame::wayWanted() const
{
    return wayShown == WayShown::always || (wayShown == WayShown::untilFound && !found.has(levelRow(state.level) + 1));
}

// The way is only drawn: it reads the state and the cave's runs, and changes neither.
void CCGame::showWay()
{
    ghost.reset();
    if (lastPicture.kind == PictureKind::title || lastPicture.kind == PictureKind::titleLeaving)
        enteredAtSign = false;
    else if (lastPicture.sign == SignKind::startNext)
        enteredAtSign = true;
    if (lastPicture.kind != PictureKind::play || !caveWay)
        return;
    // The run the cave is entered by: known at the Ready sign, or at the cave's pass 0.
    if (lastPicture.sign == SignKind::startNext || (state.cavePass == 0 && cavePlayed(state))) {
        wayRun = enteredAtSign ? caveWay->atSign : caveWay->fromTitle;
        // Said once, and only where the way was wanted.
        const std::string& problem = enteredAtSign ? caveWay->atSignProblem : caveWay->fromTitleProblem;
        if (!wayRun && !problem.empty() && wayWanted()
            && std::find(wayReported.begin(), wayReported.end(), problem) == wayReported.end()) {
            wayReported.push_back(problem);
            std::fprintf(stderr, "quillmoor: no way shown: %s\n", problem.c_str());
        }
    }
    if (!wayRun || !wayWanted())
        return;
    lastPicture.wayShown = true;
    if (state.phase.course != Course::playing)
        return;
    if (const RunPlace* place = wayPlaceAt(*wayRun, state.cavePass)) {
        ghost = *place;
        lastPicture.ghostShown = true;
        lastPicture.ghostShip = {place->shipX, place->shipY};
        lastPicture.ghostHook = {place->hookX, place->hookY};
    }
}

// Drawn with the guide off too: the player aims with it, the system's pointer hidden in
// play. What lies under it is judged at the pass's pointer.
void CCGame::aimSight()
{
    if (lastPicture.kind != PictureKind::play || !pointer)
        return;
    lastPicture.sightShown = true;
    lastPicture.sightX = pointer->x;
    lastPicture.sightY = pointer->y;
    lastPicture.sight = SightKind::open;
    if (caveShape) {
        ArtworkContactProbe probe(artwork, caveShape->rock);
        lastPicture.sight = sightOver(state, *pointer, probe);
    }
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
    const GuideFuture& held = guide.heldSwing();
    lastPicture.holdCount = held.count;
    std::copy(held.ship, held.ship + held.count, lastPicture.hold);
    lastPicture.holdTouches = held.contactIn > 0;
    const ReleaseStretch& stretch = guide.releaseStretch();
    lastPicture.releaseCount = stretch.whole ? std::min(stretch.count, held.count) : -1;
    std::copy(stretch.good, stretch.good + lastPicture.releaseCount + 1, lastPicture.releaseGood);
    const HookStrike& strike = guide.strike();
    lastPicture.strike
        = strike.anchorsIn > 0 ? StrikeKind::anchors : (strike.fallsShort ? StrikeKind::fallsShort : StrikeKind::none);
    lastPicture.strikeAt = strike.at;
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
        shapeAhead(asked.readAheadRow);
        cavePreloader->advance(asked.readAheadRows);
    }
    if (asked.saveProgress)
        saveProgress(progressOf(state), progressReading);
    if (asked.quit)
        ended = true;
}

// The shape of the cave read ahead is made from the map its reading decodes, once that is
// done, and before this pass's uploads can let its pixels go: decoding the map a second
// time, beside the reading's own workers, took the cores the passes after an early Play
// needed. A cave entered before then has its shape made as it is taken, as it always was:
// the shape is the same either way, only the time it is ready differs.
void CCGame::shapeAhead(int row)
{
    if (caveShapes->asked(row) || !cavePreloader->holds(row)) {
        caveShapes->prepare(row);
        return;
    }
    if (!cavePreloader->mapRead(row))
        return;
    LevelPoint start{};
    LevelPoint exit{};
    std::shared_ptr<const DecodedImage> map = cavePreloader->parsedMap(row, start, exit);
    if (map)
        caveShapes->prepareFrom(row, std::move(map), start, exit);
    else
        caveShapes->prepare(row);
}

// The software rasterizer builds the code for each new combination of drawing state the
// first time it draws with it: the first passes of play, their contact tests and pictures,
// took 10 ms more than any other, in a click's very pass. So a copy of the state is played
// into the loaded cave here, Play clicked and a hook fired, with its contact tests asked and
// its pictures drawn as the window will show them, and the picture then cleared: the game's
// own passes find that code built. Nothing of the copy is kept.
void CCGame::warmUpDrawing(const Cave& firstCave)
{
    GameState copy = state;
    KeptCave cave(firstCave);
    GlContactProbe probe(*sprite, occlusionQuery, &contactCanvas);
    const float play = (hitBoxes::playItem.left + hitBoxes::playItem.right) / 2;
    const float playY = (hitBoxes::playItem.bottom + hitBoxes::playItem.top) / 2;
    const std::vector<PlayerInput> passes[] = {
        {{PlayerInputKind::move, play, playY}, {PlayerInputKind::click, play, playY}},
        {{PlayerInputKind::click, rules::windowWidth * 0.8f, rules::windowHeight * 0.8f}},
        {},
    };
    float scale = 1;
    if (nativeWindow) {
        const sf::Vector2u size = nativeWindow->getSize();
        scale = std::max(1.0f,
            std::min(
                static_cast<float>(size.x) / rules::windowWidth, static_cast<float>(size.y) / rules::windowHeight));
    }
    for (const std::vector<PlayerInput>& inputs : passes) {
        PassOutcome outcome = ::runPass(copy, inputs, probe, cave);
        Picture& picture = outcome.picture;
        // The guide's dots and its cross, which the copy does not foresee.
        picture.guideCount = 2;
        picture.guide[0] = picture.ship;
        picture.guide[1] = picture.ship;
        picture.guideTouches = true;
        // The way: a short trail with its marks, and a ghost out of the square with its
        // rope, so that its marker is drawn too.
        const LevelPoint at = picture.ship;
        WayRun way;
        way.places = {{at.x, at.y, at.x, at.y}, {at.x + 0.01f, at.y, at.x + 0.02f, at.y - 0.02f},
            {at.x + 0.02f, at.y, at.x + 0.02f, at.y - 0.02f}};
        way.anchors = {{at.x + 0.02f, at.y - 0.02f}};
        way.letGoes = {{at.x + 0.02f, at.y}};
        picture.wayShown = true;
        picture.ghostShown = true;
        picture.ghostShip = {at.x + 0.2f, at.y};
        picture.ghostHook = {at.x + 0.2f, at.y - 0.02f};
        PictureView view{scale, scale > 1 ? &smoothSampling : nullptr, false, nullptr};
        view.way = &way;
        drawPicture(*sprite, picture, view);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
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

    if (cavePreloader)
        cavePreloader->setMaxSide(maxTextureSide());
    else
        cavePreloader = std::make_shared<CavePreloader>(maxTextureSide());
    if (caveShapes)
        caveShapes->setMaxSide(maxTextureSide());
    else
        caveShapes = std::make_unique<CaveShapes>(maxTextureSide(), cues::wayRules);
    Cave firstCave;
    // The first cave's shape is worked out from the map the loading has just decoded, while
    // the loading goes on: ready well before a click on Play can enter the cave.
    const MapParsed firstMapParsed
        = [this, &firstCave](std::shared_ptr<const DecodedImage> map, const MapMarks& marks) {
              const float unmarked = std::numeric_limits<float>::quiet_NaN();
              caveShapes->prepareFrom(levelRow(rules::firstLevel), std::move(map),
                  marks.start ? firstCave.start : LevelPoint{unmarked, unmarked},
                  marks.exit ? firstCave.exit : LevelPoint{unmarked, unmarked});
          };
    // The title does not draw the cave: its textures are uploaded once the title shows.
    const bool firstCaveWhole = loadGameData(*sprite, firstCave, rules::windowWidth, rules::windowHeight,
        std::move(gameDataAhead), firstMapParsed, &firstCaveImages);
    caveShapes->prepare(levelRow(rules::firstLevel));
    // Play usually enters the first cave, which the loading has just put in place.
    if (firstCaveWhole)
        cavePreloader->adoptLoaded(levelRow(rules::firstLevel), firstCave);
    buildProgram(vertexShaderSource, *sprite, litFragmentShaderSource, litProgram);
    buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);

    sprite->useProgram(litProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite->setAlpha(1.0f);

    state = startingState(firstCave);
    ProgressValues progress = progressOf(state);
    progressReading = loadProgressFile(progress);
    applyProgress(state, progress);
    // A damaged record counts as nothing found, and the next cave found replaces it; one that
    // cannot be read at all is never written over.
    std::string foundProblem;
    if (!loadFoundFile(foundFilePath(), found, foundProblem, &foundReadable))
        std::fprintf(stderr, "quillmoor: %s; read as no cave found\n", foundProblem.c_str());
    caveToWarmUp = firstCave;
    // Play enters the cave of the level reached. Read from the program's start when it is
    // not the first, its images are decoded by now: what is, is uploaded here, so that a
    // click in the title's second pass finds the cave whole (the title's own passes upload
    // a small share each, too little before that click).
    caveShapes->prepare(levelRow(state.level));
    if (cavePreloader->holds(levelRow(state.level)))
        cavePreloader->advance(std::numeric_limits<std::int32_t>::max());
    progressRead = true;
    if (state.musicOn)
        music.play();
}

// Nothing the title draws needs these: made after its first picture, they shorten the wait
// for it by the time they take. The first cave is in its slots before any pass of play can
// ask a contact question of it.
void CCGame::finishStartUp()
{
    if (!caveToWarmUp)
        return;
    const Cave firstCave = *caveToWarmUp;
    caveToWarmUp.reset();
    uploadCaveImages(*sprite, firstCaveImages);
    // What is read from now on is read beside play.
    cavePreloader->readBehindPlay();
    caveShapes->shapeBehindPlay();
    artwork = readContactArtwork(*sprite);
    makeGuideDot(*sprite);
    // The drawing state the passes left, which the warm-up's own drawing changes.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    warmUpDrawing(firstCave);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The shapes of the caves Play can enter (the level reached, and the first for a new
    // game), which the entering pass takes, and the warm-up's drawing, which the driver
    // finishes at its next wait: both done here, not in the second pass.
    caveShapes->take(levelRow(state.level));
    caveShapes->take(levelRow(rules::firstLevel));
    glFinish();
}

PassSounds soundsHeard(const PassSounds& asked, const GameState& state, bool paused)
{
    if (!state.musicOn || paused)
        return {};
    return asked;
}
