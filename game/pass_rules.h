#pragma once

#include "game/pass.h"
#include "game/sound_names.h"

// The rules of a pass, each in the file named beside it, over one pass under way. runPass
// (pass.cpp) calls them in the pass's order; the rules' tests call them one at a time.

// One pass under way: the state it decides, what it hands the shell, and where it has caves
// put in place.
struct Pass {
    GameState& state;
    PassOutcome& out;
    CaveSource& caves;
};

// The inputs (input.cpp). The hover state that onMouseMove leaves is what the title
// highlights and what the next click acts on; only the quit sign looks at the click itself.
void onMouseMove(Pass& pass, float x, float y);
void onMouseClick(Pass& pass, float x, float y);
void onEscape(Pass& pass);

// The motion step (physics.cpp): the scene's slide, or the hook and the ship with the rope.
void update(GameState& state);
void constrainRope(GameState& state);
// The hook flies from the ship towards a pointer position (input coordinates).
void launchHook(GameState& state, float x, float y);
// The ship at the cave's start, drifting off, the scene about to slide in.
void resetShip(GameState& state);

// The passes of the title (title_pass.cpp) and of play (play_pass.cpp): the scene's rules,
// then the level's course (level_flow.cpp), then the contact tests (contacts.cpp), which see
// the ship and the hook where this pass shows them.
void runTitlePass(Pass& pass);
void runMenuSlidePass(Pass& pass);
void runPlayPass(Pass& pass, ContactProbe& probe);
void runSceneRules(Pass& pass);
void runLevelFlow(Pass& pass);
ContactEvents runContactTests(Pass& pass, ContactProbe& probe);
void applyLowSpeedBoost(GameState& state);

// Puts the cave of a row in place through the pass's cave source.
void enterCave(Pass& pass, int row);
// Asks the shell to read the cave of a row ahead and upload up to rows rows of it.
void readCaveAhead(Pass& pass, int row, int rows);
// The cave Play is likeliest to enter once the scene has slid out to the title.
int caveAfterLeaving(const GameState& state);
// What leaving play gives once the scene is out: a quit by the player (Escape) gives back
// the lives of the level's start; lives run out give a fresh set, and the next run may
// continue from the level reached.
void settleLeaving(GameState& state);

// The effect table (effects.cpp). A new effect takes the first free row; none when every
// usable row is taken. Each play pass ages every effect: growing ones swell and fade,
// shrinking ones collapse; an effect whose time is up frees its row but is still shown in
// this pass's picture.
void spawnEffect(GameState& state, float age, int slot, float x, float y);
void ageEffects(GameState& state, Picture& picture);

// The pass's sounds (sounds.cpp), asked for where their events happen: at a position in the
// cave, on a sign, or on the title's items at a window pixel across.
void addSound(Pass& pass, Sound sound, LevelPoint at);
void addSignSound(Pass& pass, Sound sound);
void addMenuSound(Pass& pass, Sound sound, float windowX);
// After the pass's rules: the sounds of what its picture newly shows.
void addPictureSounds(Pass& pass);

// The tether's grey after one more play pass (tether.cpp).
float advanceTetherPulse(GameState& state);
