#pragma once

#include "game/pass_sounds.h"
#include "game/picture.h"
#include "platform/effect_voices.h"
#include "platform/music_track.h"
#include "render/contact_canvas.h"
#include "render/smooth_sampling.h"

#include <cstdint>
#include <memory>

class CavePreloader;
class CCSprite;
class GameDataImages;
class ContactProbe;
struct ContactEvents;

namespace sf {
class RenderWindow;
}

// The codes the game's integer fields hold.

// slideState: how the scene moves. Sliding in, it comes from slideOffset -2 (off the
// screen to the left) to 0; sliding out, it leaves from 0 to -2.
namespace slide {
constexpr std::int32_t still = 0;
constexpr std::int32_t in = 1;
constexpr std::int32_t out = 2;
} // namespace slide

// hoveredMenuItem: the title's item under the pointer.
namespace menuItem {
constexpr std::int32_t none = 0;
constexpr std::int32_t play = 1;
constexpr std::int32_t sound = 2;
constexpr std::int32_t quit = 3;
} // namespace menuItem

// hoveredDialogButton: the New game / Continue sign's button under the pointer.
namespace dialogButton {
constexpr std::int32_t none = 0;
constexpr std::int32_t newGame = 1;
constexpr std::int32_t continueGame = 2;
} // namespace dialogButton

// The effect table: four parallel columns, row i being one effect. An age of 0 marks a
// free row, a positive age a growing effect (a picked-up life), a negative age a shrinking
// one (a crash).
struct EffectTable {
    float age[effectRows];
    float slot[effectRows];
    float x[effectRows];
    float y[effectRows];
};

// Loads the cave of a row of the cave table into the render context. The game uses
// loadLevelRow (decode, parse, upload); tests of the rules put a cave in place without one.
using CaveLoader = void (*)(CCSprite& sprite, int row);

// The game object: menus, lives and levels, the ship and its hook, the scene slide, the
// effects, the music and the render context. One instance lives for the whole run.
//
// Each pass the main loop hands it the input (onMouseMove, onMouseClick, Escape), then
// calls update and runFrame. runFrame is the pass's decisions (runPass: every rule of the
// frame, the contact tests last) followed by its picture (drawn from `picture` alone).
//
// Nothing here throws. Problems the player must know about are shown in a message box and
// the game carries on; the two ways to end the program from inside a frame (a graphics
// driver that is too old, Quit confirmed on the title screen) set endRequested, and the
// main loop then stops without presenting that frame.
class CCGame {
public:
    CCGame(sf::RenderWindow* window, float width, float height);
    CCGame(const CCGame&) = delete;
    CCGame& operator=(const CCGame&) = delete;

    // One frame: runTurn, then the pass's picture unless the pass ended the program.
    void runFrame();

    // One pass: start-up on the first call, then the pass's rules and its sounds. The main
    // loop draws the picture apart, as often as the display shows one.
    void runTurn();

    // The pass's rules after update: a title menu pass, a menu-to-play slide pass or a play
    // pass (the last with the contact tests on the graphics card). Fills `picture`.
    void runPass();

    // The motion step (physics.cpp): scene slide, or hook and ship motion with the rope.
    void update();
    void launchHook(float x, float y);
    void resetShip();
    void constrainRope();

    // Pointer position in window pixels, y upwards from the bottom edge (input.cpp).
    void onMouseMove(float x, float y);
    void onMouseClick(float x, float y);

    // A new effect in the first free row; none when every usable row is taken (effects.cpp).
    void spawnEffect(float age, int slot, float x, float y);
    // One pass of every effect: growing ones swell and fade, shrinking ones collapse; an
    // effect whose time is up frees its row but is still shown in this pass's picture.
    void ageEffects();

    // The pass's sounds (sounds.cpp). The rules ask for a sound where its event happens: at
    // a position in the cave, on a sign, or on the title's items at a window pixel across.
    void addSound(Sound sound, LevelPoint at);
    void addSignSound(Sound sound);
    void addMenuSound(Sound sound, float windowX);
    // Reads every sound's file; the ones that fail are named in one message.
    void loadSounds();
    // After the pass's rules: adds the sounds of what its picture newly shows, hands the
    // pass's sounds to the voices when they are to be heard (the Sound item on, the game
    // not paused), keeps what was played in soundsPlayed, and starts collecting the next
    // pass's.
    void playPassSounds();
    bool soundsAudible() const { return musicOn && !paused; }
    // A paused game plays nothing, and the sounds under way hold until it resumes.
    void setPaused(bool pause);

    // The progress file (progress.cpp). A failed save keeps the old file and says on
    // standard error what failed and where.
    void saveProgress();
    void loadProgress();

    // The passes, each in the file named after it. The play pass is split so that its
    // rules can run without a graphics card: the scene's rules, the level's course, then
    // the contact tests through a probe.
    void startUp();
    void runTitlePass();
    void runMenuSlidePass();
    void runPlayPass(ContactProbe& probe);
    void runSceneRules();
    void runLevelFlow();
    ContactEvents runContactTests(ContactProbe& probe);
    void applyLowSpeedBoost();

    // Loads the cave of a row through loadCave, or, when that is the game's own loader, from
    // what cavePreloader has read ahead of this moment (level_flow.cpp).
    void takeCave(int row);
    // Has cavePreloader start reading the cave of a row, or go on uploading up to rows rows
    // of its images, when the game loads its caves itself.
    void prepareCave(int row, int rows);
    int caveAfterLeaving() const;

    // The game's data, declared in the order it is laid out; destruction runs backwards, so
    // the music stops before the render context is released.

    // The render context; it also holds the loaded cave's objects.
    std::shared_ptr<CCSprite> sprite;
    MusicTrack music;
    EffectVoices effectVoices{soundCount};

    // The hook and the ship, in level units per pass and level units.
    float hookVelX = 0, hookVelY = 0;
    float hookX = 0, hookY = 0;
    float shipVelX = 0, shipVelY = 0;
    float shipX = 0, shipY = 0;
    // The one occlusion query every contact test reuses.
    std::uint32_t occlusionQuery = 0;
    // The rope's length while the hook holds; 0 while it flies or is stowed.
    float ropeLength = 0;
    // windowHeight / windowWidth: the play square's share of the window's width.
    float aspect = 0;
    // The hook flies (or holds); when false it trails the ship.
    bool hookActive = false;
    // Where the ship is drawn across the screen: aspect - 1 + slideOffset.
    float sceneOffsetX = 0;

    // Lives and levels. Quitting a level gives back the lives it started with.
    std::int32_t lives = 0;
    std::int32_t livesAtLevelStart = 0;
    std::int32_t level = 0;
    // The level this run of play started at; the border dims the levels before it.
    std::int32_t runStartLevel = 0;

    // The level's course. slideState is a slide:: code; levelComplete is set when the exit
    // is reached and holds through the slide-out; levelAdvancePending holds the start-next
    // sign until a click.
    float slideOffset = 0;
    std::int32_t slideState = slide::still;
    bool levelComplete = false;
    bool levelAdvancePending = false;
    // Passes of protection left after a crash; the ship blinks while it counts down.
    std::int32_t invulnerableFrames = 0;
    // The ship touched rock in this pass's contact tests (no hook can be fired then).
    bool touchingWall = false;
    // Leaving play for the title: by Yes on the quit sign or by losing the last life. The
    // scene slides out first (leaveShown once that slide has begun).
    bool leaveRequested = false;
    bool leaveShown = false;
    // The ship touched rock in the previous pass: a contact bounces only on its first pass.
    bool wasColliding = false;

    // The title menu. menuSlide is the title picture's height: 0 at rest, 2 away.
    bool inMenu = false;
    float menuSlide = 0;
    std::int32_t hoveredMenuItem = menuItem::none;
    bool musicOn = false;
    bool quitDialogOpen = false;
    // Kept in the progress file; the game does not use it.
    std::int32_t spareSetting = 0;
    // After a lost game, Play offers New game / Continue.
    bool canContinue = false;
    bool newContinueOpen = false;
    std::int32_t hoveredDialogButton = dialogButton::none;
    // Escape was pressed: a confirmed quit then keeps the lives of the level's start.
    bool escapeRequested = false;

    // Rows of the effect table in use, free ones among them.
    std::int32_t effectCount = 0;
    // The ship touched the exit in the last contact test that could see it.
    bool exitReached = false;
    EffectTable effects = {};
    float windowWidth = 0, windowHeight = 0;
    sf::RenderWindow* nativeWindow = nullptr;

    // Set when a frame ends the program (status 0); the loop stops before presenting.
    bool endRequested = false;
    bool paused = false;
    // The sounds asked for since the last pass ended: this pass's input, then its rules.
    PassSounds soundEvents;
    // What the last pass played: its sounds, or none when they were not to be heard.
    PassSounds soundsPlayed;
    // The last pass's picture showed the quit sign.
    bool quitSignShown = false;
    // What the last pass leaves to be seen.
    Picture picture;
    CaveLoader loadCave;
    // Set where the view jumps (a new cave, the ship put back at its start, a bounce): the
    // next picture does not carry on from the last.
    bool viewJumped = false;
    // Where the contact tests draw: the design's 800 by 600 pixels whatever the window.
    ContactCanvas contactCanvas;
    // Linear sampling for pictures drawn larger than 800 by 600, where the driver has it.
    SmoothSampling smoothSampling;
    // The loading sequence's images, when their decoding was started before the game (see
    // startDecodingGameData); the start-up takes them over and lets them go.
    std::shared_ptr<GameDataImages> gameDataAhead;
    // Reads the next cave on a worker thread while play goes on; made at start-up, and
    // destroyed (its worker joined) first of all.
    std::shared_ptr<CavePreloader> cavePreloader;
};

// The tether's current grey level, 0 to 1; 0 when the program starts. Each play pass steps
// it through ten levels (advanceTetherPulse), so the tether seems to pulse.
extern float tetherPulse;
float advanceTetherPulse();
