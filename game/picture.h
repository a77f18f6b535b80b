#pragma once

#include "game/numbers.h"
#include "level/cave.h"

#include <cstdint>

// What one pass leaves to be seen: everything the picture shows, decided by the pass and
// read by the drawing, which changes nothing in the game. Positions of things in the cave
// are in level units; the drawing places them around the ship, which always sits at the
// middle of the play square (sceneOffsetX across, 0 up) once the scene is in place.

constexpr int effectRows = 100;

enum class PictureKind {
    // Nothing to show yet (before the first pass), or a pass that ended the program.
    none,
    // The title menu, the title falling in or resting.
    title,
    // The title rising away as play starts.
    titleLeaving,
    play,
};

// The sign the level's course shows over the scene.
enum class SignKind { none, startNext, levelComplete, gameOver };

// The border strip's counts.
struct HudPicture {
    std::int32_t lives = 0;
    std::int32_t level = 0;
    // Levels before this one are shown dimmed.
    std::int32_t runStartLevel = 0;
};

struct BlockPicture {
    LevelPoint at;
    // Vertical blocks and horizontal ones have pictures of their own.
    bool vertical;
    // The ends of the span its centre patrols, as its rooms give them.
    LevelPoint trackFrom = {};
    LevelPoint trackTo = {};
};

// Where a hook fired at the pointer would go (guide.h): nowhere shown, anchored on the rock,
// or called back short of anything it could hold.
enum class StrikeKind : std::int8_t { none, anchors, fallsShort };

// What lies under the pointer in play: open space, rock within the hook's reach, or rock
// beyond it.
enum class SightKind : std::int8_t { open, rockInReach, rockBeyondReach };

// One live effect as this pass shows it.
struct EffectPicture {
    // The effect table's row, which the effect keeps for its whole life.
    std::int32_t row;
    int slot;
    LevelPoint at;
    float scale;
    float alpha;
};

struct Picture {
    PictureKind kind = PictureKind::none;
    // False when this picture does not carry on from the last one: the view jumped (a new
    // cave, the ship put back at its start, a bounce), so nothing is blended across.
    bool followsOn = true;
    // The window's height over its width: the play square's share of the width.
    float aspect = 0;
    HudPicture hud;
    bool quitSign = false;

    // The title pictures. titleY runs from 2 (above the screen) to 0 (at rest); the
    // highlight (a menuItem code) and the sound-off mark show only at rest.
    float titleY = 0;
    std::int32_t highlightedItem = 0;
    bool soundOff = false;
    bool newContinueSign = false;
    std::int32_t highlightedButton = 0;

    // Play. The ship is drawn at sceneOffsetX, which slides from far left to aspect - 1.
    float sceneOffsetX = 0;
    LevelPoint ship = {};
    bool shipVisible = true;
    LevelPoint hook = {};
    // Every block of the cave, where it stood before this pass moved it.
    std::int32_t blockCount = 0;
    BlockPicture blocks[maxBlocks] = {};
    // The cave's pickup entries; (0, 0) marks one that is taken.
    std::int32_t pickupCount = 0;
    LevelPoint pickups[maxPickups] = {};
    LevelPoint exit = {};
    std::int32_t effectCount = 0;
    EffectPicture effects[effectRows] = {};
    // The tether's grey, 0 to 1; it pulses from pass to pass.
    float tetherGrey = 0;
    // The ring of the hook's reach, 0 (not shown) to 1, and its light after a hook flew out
    // of reach unanchored, 1 at the recall and dying away (cues.h). Both carry on from the
    // last play picture, so that they fade rather than blink.
    float reach = 0;
    float recallFlash = 0;
    SignKind sign = SignKind::none;
    // The level-complete and game-over signs move with the scene's slide, 0 to -2.
    float signTime = 0;
    // The release guide (guide.h): the ship's places in the passes ahead, none while play is
    // not live; whether the last of them touches rock or a block; and the number of the pass
    // of the first, so that its dots keep their places in the cave as the ship goes on.
    std::int32_t guideCount = 0;
    LevelPoint guide[rules::guidePasses] = {};
    bool guideTouches = false;
    std::int64_t guideFirstPass = 0;
    // Beside it while the rope holds: the swing if the player holds on, counted from the
    // same pass, whether it ends touching, and along it the release stretch: releaseGood[k]
    // for a click after k passes of holding (k = 0 the next pass), releaseCount + 1 entries,
    // none while it is not judged whole.
    std::int32_t holdCount = 0;
    LevelPoint hold[rules::guidePasses] = {};
    bool holdTouches = false;
    std::int32_t releaseCount = -1;
    bool releaseGood[rules::guidePasses + 1] = {};
    // While the rope does not hold: where a hook fired at the pointer would anchor, or where
    // it would fall short.
    StrikeKind strike = StrikeKind::none;
    LevelPoint strikeAt = {};
    // The pointer in play, drawn as a sight: picture pixels from the left and bottom edges.
    bool sightShown = false;
    float sightX = 0;
    float sightY = 0;
    SightKind sight = SightKind::open;
    // The way (way.h): its trail drawn under the ship (from the run the view gives), and
    // its ghost, the ship and its hook where the cave's run has them in this pass.
    bool wayShown = false;
    bool ghostShown = false;
    LevelPoint ghostShip = {};
    LevelPoint ghostHook = {};
    // The compass needle, in degrees on the screen: 0 to the right, 90 up.
    float compassAngle = 0;
    bool compassKnown = false;
};
