#pragma once

#include "game/mode.h"
#include "game/numbers.h"
#include "game/picture.h"
#include "level/cave.h"

#include <cstdint>

// Everything a pass decides, as one plain value: copy it and step the copy (pass.h), and
// the original is untouched; step both with the same inputs and they stay equal. It holds no
// window, voice, file or graphics object, and no pointer at all: the shell (CCGame, the
// replay tool, the cave checker) owns those and carries out what a pass asks of them.

// How the scene moves (slideState). Sliding in, it comes from slideOffset -2 (off the screen
// to the left) to 0; sliding out, it leaves from 0 to -2.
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

// Where a play pass shows the scene, taken before the level's course and the contact rules
// move anything: the hook and the exit are judged where the picture shows them.
struct SceneView {
    float sceneOffsetX = 0;
    LevelPoint ship = {};
    LevelPoint hook = {};
    LevelPoint exit = {};
    std::int32_t pickupCount = 0;
};

struct GameState {
    // The mode machine (mode.h).
    Phase phase;
    // Escape was pressed: a leave that follows counts as the player's quit and gives back
    // the lives of the level's start. A latch: it outlives the quit sign it raised, which a
    // click beside Yes dismisses, until play is next left or the game starts anew.
    bool escapeRequested = false;
    // The leaving slide has begun. A latch until the ship is next reset: the pass in which
    // the scene comes to rest tells by it that the slide was the leaving one.
    bool leaveShown = false;
    // After a lost game, Play offers New game / Continue.
    bool canContinue = false;

    // The title menu. menuSlide is the title picture's height: 0 at rest, 2 away; it rises
    // back as play starts, and play's scene is shown once it is away.
    float menuSlide = rules::menuSlideAway;
    std::int32_t hoveredMenuItem = menuItem::none;
    std::int32_t hoveredDialogButton = dialogButton::none;
    bool musicOn = false;
    // Kept in the progress file; the game does not use it.
    std::int32_t spareSetting = 0;

    // Lives and levels. Quitting a level gives back the lives it started with.
    std::int32_t lives = rules::startingLives;
    std::int32_t livesAtLevelStart = rules::startingLives;
    std::int32_t level = rules::firstLevel;
    // The level this run of play started at; the border dims the levels before it.
    std::int32_t runStartLevel = rules::firstLevel;
    // The cave's pass: 0 in the cave's first played pass (cavePlayed), one more in every pass
    // run after it (the quit sign's too), up to the pass in which the exit is reached or play
    // is left; it stays there until the next cave's pass 0. -1 on the title, and from there
    // until the cave entered is first played. Runs of a cave are counted in these passes.
    std::int32_t cavePass = -1;

    // The scene's slide (a slide:: code) and its position.
    std::int32_t slideState = slide::still;
    float slideOffset = 0;
    // windowHeight / windowWidth: the play square's share of the window's width.
    float aspect = static_cast<float>(rules::windowHeight) / static_cast<float>(rules::windowWidth);
    // Where the ship is drawn across the screen: aspect - 1 + slideOffset.
    float sceneOffsetX = aspect - 1;

    // The hook and the ship, in level units per pass and level units. The hook is in one of
    // four states: stowed (not active, no rope: it trails the ship), flying (active, no
    // rope), anchored (active, the rope holds at ropeLength) and dropped (not active, a rope
    // kept: it trails the ship and pulls only on a step longer than the rope, until the next
    // launch or reset).
    float hookVelX = 0, hookVelY = 0;
    float hookX = 0, hookY = 0;
    float shipVelX = 0, shipVelY = 0;
    float shipX = 0, shipY = 0;
    bool hookActive = false;
    float ropeLength = 0;

    // Passes of protection left after a crash; the ship blinks while it counts down.
    std::int32_t invulnerablePasses = 0;
    // The ship touched rock in this pass's contact tests (no hook can be fired then).
    bool touchingWall = false;
    // The ship touched rock in the previous pass: a contact bounces only on its first pass.
    bool wasColliding = false;
    // The ship touched the exit in the last contact test that could see it.
    bool exitReached = false;

    // Rows of the effect table in use, free ones among them.
    std::int32_t effectCount = 0;
    EffectTable effects = {};

    // What the pictures carry from pass to pass. The tether's grey steps through ten levels
    // each play pass; the ring of the hook's reach fades in and out and flashes at a recall
    // (cues.h), carried on while play passes follow one another.
    float tetherPulse = 0;
    float reach = 0;
    float recallFlash = 0;
    // Set where the view jumps (a new cave, the ship put back at its start, a bounce): the
    // next picture does not carry on from the last.
    bool viewJumped = false;
    // The last pass's picture showed the quit sign: it is heard as it first shows.
    bool quitSignShown = false;
    // The last play pass's scene, as its picture shows it.
    SceneView shown;

    // The loaded cave's objects; blocks move and pickups are taken as play goes on.
    Cave cave;
};

// The cave is played: in place, no sign over it and none to come. Its blocks move, and the
// cues that help to play it show, only then.
inline bool cavePlayed(const GameState& state)
{
    return state.slideOffset == 0 && state.phase.mode == Mode::play && state.phase.course == Course::playing
        && !quitSignOpen(state.phase);
}

// The state the start-up leaves, before the title's first pass: the title above the screen,
// a fresh game's lives and level, the ship reset, and the cave the loading read (cave 1).
GameState startingState(const Cave& firstCave);
