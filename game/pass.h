#pragma once

#include "game/contacts.h"
#include "game/game_state.h"
#include "game/pass_sounds.h"
#include "game/picture.h"

#include <vector>

// One pass, the game's 1/45 s step, as one function of the state: the pass's inputs, the
// motion step, then the rules of the title, of the title rising away or of play (the
// contact tests last), in that order. It decides and records; the shell carries out what it
// asks: it draws the picture, plays the sounds, saves, quits, plays or stops the music and
// reads the next cave ahead.
//
// The step holds no service. It asks the contact questions of the probe it is given (the
// graphics card's in the game, a wall map's in the cave checker, a script's in tests), and
// where the pass enters a cave it has it put in place by the cave source it is given.

// One input, the pointer given in pixels of the 800 by 600 picture counted upwards from its
// bottom edge. Any mouse button is a click; Escape raises the quit sign.
enum class PlayerInputKind { move, click, escape };

struct PlayerInput {
    PlayerInputKind kind;
    float x = 0;
    float y = 0;
};

// Puts a cave in place when a pass enters it: its objects into cave, its images wherever the
// shell draws them from. Loading is the shell's: the game reads it from the files (and from
// what it read ahead), a tool may have nothing to read.
class CaveSource {
public:
    virtual ~CaveSource() = default;
    // row: 0 to 6, as levelRow gives it.
    virtual void load(int row, Cave& cave) = 0;
};

enum class MusicChange { none, play, stop };

// What the shell is to do after the pass, besides drawing and sounding it.
struct PassRequests {
    // Write the progress file from the state (progress.h), then end the program; the pass
    // is not shown.
    bool saveProgress = false;
    bool quit = false;
    // The Sound item was chosen: start the music, or stop it and every sound under way.
    MusicChange music = MusicChange::none;
    // Read the cave of this row (0 to 6) ahead, if not already, and upload up to
    // readAheadRows rows of its images in this pass; -1 when there is nothing to read.
    int readAheadRow = -1;
    int readAheadRows = 0;
};

struct PassOutcome {
    // What the pass leaves to be seen.
    Picture picture;
    // What it is heard to do, in the order its inputs and rules asked.
    PassSounds sounds;
    PassRequests requests;
    // What the contact tests found, in a play pass.
    ContactEvents contacts;
    // The rope turned the ship in the motion step.
    bool ropePulled = false;
};

PassOutcome runPass(GameState& state, const std::vector<PlayerInput>& inputs, ContactProbe& probe, CaveSource& caves);
