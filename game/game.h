#pragma once

#include "game/cave_shapes.h"
#include "game/contact_probe_cpu.h"
#include "game/game_state.h"
#include "game/guide.h"
#include "game/pass.h"
#include "game/picture.h"
#include "game/way.h"
#include "level/load_level.h"
#include "platform/effect_voices.h"
#include "platform/music_track.h"
#include "render/contact_canvas.h"
#include "render/smooth_sampling.h"
#include "save/found_file.h"
#include "save/progress_file.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class CavePreloader;
class CCSprite;
class GameDataImages;

namespace sf {
class RenderWindow;
}

// What the start-up begins on worker threads before the window and its OpenGL context
// exist, so that it is done by the time it is needed: the loading sequence's images, and the
// cave of the level the progress file holds where that is not the first (Continue enters
// it; a read of the file that finds it changed by then merely wastes the reading), with
// that cave's shape. The first cave's shape is made from the loading sequence's map.
struct StartupAhead {
    std::shared_ptr<GameDataImages> images;
    std::shared_ptr<CavePreloader> cave;
    std::unique_ptr<CaveShapes> shapes;
};
StartupAhead startAhead();

// The game's shell: it owns the services (the render context, the music, the sounds'
// voices, the contact canvas, the cave read ahead) and the game's state, runs each pass's
// step (pass.h) with the graphics card answering the contact questions, and carries out
// what the step asks. One instance lives for the whole run.
//
// Nothing here throws. Problems the player must know about are shown in a message box and
// the game carries on; the two ways to end the program from inside a pass (a graphics
// driver that is too old, Quit confirmed on the title screen) set endRequested, and the
// main loop then stops without showing that pass.
class CCGame {
public:
    // The window the loading lines are painted on (none in tests). imagesAhead: the loading
    // sequence's images, when their decoding was started before the game (see
    // startDecodingGameData); the start-up takes them over and lets them go.
    explicit CCGame(sf::RenderWindow* window, std::shared_ptr<GameDataImages> imagesAhead = nullptr);
    CCGame(sf::RenderWindow* window, StartupAhead ahead);
    CCGame(const CCGame&) = delete;
    CCGame& operator=(const CCGame&) = delete;
    ~CCGame();

    // One pass: the start-up inside the first (the loading sequence, with its lines, then the
    // progress file), then the step with the pass's inputs, then its music, sounds, progress
    // file and cave reading.
    void runPass(const std::vector<PlayerInput>& inputs);
    // What only play needs of the start-up (the artwork the guide reads, its dot, the drawing
    // of play warmed up), made once the title's first picture is out, before the second
    // pass: the main loop calls it there, and the second pass itself when nothing has. It
    // changes no pass.
    void finishStartUp();
    // A pass the pause holds: nothing is decided and nothing is heard.
    void holdPass();
    // A paused game plays nothing: the music and the sounds under way hold until it resumes.
    void setPaused(bool pause);
    // Sounds of the shell's own (the options panel's) after this pass's: heard by the same
    // rule as the pass's (soundsHeard), and counted among what the pass played.
    void playShellSounds(const PassSounds& asked);

    bool started() const { return sprite != nullptr; }
    bool paused() const { return isPaused; }
    bool endRequested() const { return ended; }
    // What the last pass leaves to be seen.
    const Picture& picture() const { return lastPicture; }
    // What the last pass played: its sounds, or none when they were not to be heard (the
    // Sound item off, the game paused, a held pass).
    const PassSounds& soundsPlayed() const { return played; }
    // Whether the last pass's contact tests found the ship touching rock or a block.
    bool touchedThisPass() const { return touched; }
    // What the release guide foresaw after the last pass (nothing outside play).
    const GuideFuture& guideFuture() const { return guide.future(); }
    // While the rope holds, the swing foreseen with no click; while it does not, the hook a
    // click at the pointer would fire (both empty with the guide off).
    const GuideFuture& heldSwing() const { return guide.heldSwing(); }
    const HookStrike& hookStrike() const { return guide.strike(); }
    // How long the last pass's look ahead took, in microseconds (0 when it looked at nothing).
    long lookAheadMicroseconds() const { return lookAheadTime; }
    // Of that, how long judging the release stretch took (0 off the rope).
    long releaseStretchMicroseconds() const { return guide.stretchMicroseconds(); }
    // The compass needle after the last pass, degrees on the screen.
    float compassAngle() const { return lastPicture.compassAngle; }
    // Whether the release guide is played ahead and shown; on unless the player turns it
    // off.
    void setGuideShown(bool shown);
    bool guideIsShown() const { return guideShown; }
    // When the way (way.h) is shown: until the cave is found (the default), always, never.
    void setWayShown(WayShown shown) { wayShown = shown; }
    // Whether the ghost of the player's best run of a found cave plays beside the ship (the
    // shell draws it: app/best_run_keeper.h).
    void setBestGhostShown(bool shown) { bestGhost = shown; }
    bool bestGhostIsShown() const { return bestGhost; }
    WayShown wayIsShown() const { return wayShown; }
    // Where the way's ghost is in the last pass (level units), in every pass it plays, in
    // the play square or not; none when no way plays.
    const std::optional<RunPlace>& ghostPlace() const { return ghost; }
    // The run the way follows in the cave in play, drawn while a picture says wayShown; null
    // when there is none.
    const WayRun* wayTrail() const { return wayRun.get(); }
    // Whether the way is wanted in the cave of the level reached, as the option and the
    // caves found have it.
    bool wayWanted() const;
    // The caves found, as read at start-up and added to since.
    const FoundCaves& foundCaves() const { return found; }
    // Whether a newly found cave is written to the found file (foundFilePath); the replay
    // tool reads the file as the game does, and never writes it.
    void keepFound(bool keep) { foundKept = keep; }
    // The game is left otherwise than by Quit on the title (its window closed, the program
    // asked to end): saves what that Quit would save now (progressOnClose). Nothing before
    // the start-up has read the progress file, which would be lost, nor after a pass that
    // has ended the program, which has saved what it had to.
    void saveOnClose();
    // The same when the display is lost, which can happen in the middle of a pass (a box
    // shown while a cave is read): then what saveOnClose would have saved as the pass began,
    // since the state is only part way through the pass's rules.
    void saveOnDisplayLost();

    // Everything the passes decide.
    GameState state;

    // The services, declared in the order they are made; destruction runs backwards, so the
    // cave reader's worker is joined first and the music stops before the render context is
    // released.
    std::shared_ptr<CCSprite> sprite;
    MusicTrack music;
    EffectVoices effectVoices{soundCount};
    // Where the contact tests draw: the design's 800 by 600 pixels whatever the window.
    ContactCanvas contactCanvas;
    // Linear sampling for pictures drawn larger than 800 by 600, where the driver has it.
    SmoothSampling smoothSampling;
    // Reads the next cave on a worker thread while play goes on; made at start-up.
    std::shared_ptr<CavePreloader> cavePreloader;

private:
    void startUp();
    void warmUpDrawing(const Cave& firstCave);
    void loadSounds();
    void carryOut(const PassOutcome& outcome);
    void shapeAhead(int row);
    void lookAhead();
    void pointCompass();
    void aimSight();
    void showWay();
    void findCave();

    sf::RenderWindow* nativeWindow;
    std::shared_ptr<GameDataImages> gameDataAhead;
    // The one occlusion query every contact test reuses.
    std::uint32_t occlusionQuery = 0;
    bool isPaused = false;
    bool ended = false;
    // The cave the start-up loaded, until finishStartUp has played into it, and its images
    // until finishStartUp has put them in their slots.
    std::optional<Cave> caveToWarmUp;
    CaveImages firstCaveImages;
    bool progressRead = false;
    // What the progress file held, for the saves that replace it.
    ProgressReading progressReading;
    // Between the start and the end of runPass, and what saveOnClose would save as it began.
    bool passUnderWay = false;
    std::optional<ProgressValues> closingProgress;
    Picture lastPicture;
    PassSounds played;
    bool touched = false;
    // Passes run since the start.
    std::int64_t passesRun = 0;
    // Where a click would land: the last place the pointer was seen.
    std::optional<PointerPlace> pointer;
    bool guideShown = true;
    ReleaseGuide guide;
    long lookAheadTime = 0;
    // The objects' artwork as the card holds it, read back at start-up, and the shapes of the
    // caves worked out on a worker: the guide's contact answers on the CPU come from them.
    ContactArtwork artwork;
    std::unique_ptr<CaveShapes> caveShapes;
    // The shape of the cave in play: its rock for the guide, its way to the exit for the
    // compass. None while no cave has been entered or when its map did not decode: then no
    // guide, and the needle points straight at the exit.
    std::shared_ptr<const CaveShape> caveShape;
    // The way: the runs of the cave in play, read with it (none until a cave is entered), the
    // one of them the cave was entered by, and its ghost's place in the last pass.
    WayShown wayShown = WayShown::untilFound;
    bool bestGhost = true;
    std::shared_ptr<const CaveWay> caveWay;
    std::shared_ptr<const WayRun> wayRun;
    bool enteredAtSign = false;
    std::optional<RunPlace> ghost;
    // Runs already said to be unusable on standard error.
    std::vector<std::string> wayReported;
    FoundCaves found;
    bool foundKept = true;
    bool foundReadable = true;
    // The last write of the found record, under way on a thread of its own; declared last,
    // so that it is the first member to go, waiting for the write.
    std::future<void> foundWrite;
};

// Which of a pass's sounds are heard: all of them with the Sound item on (as the pass left
// it, so turning it on is heard and turning it off is not) and the game going, else none.
PassSounds soundsHeard(const PassSounds& asked, const GameState& state, bool paused);
