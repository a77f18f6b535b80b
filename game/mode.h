#pragma once

#include <cstdint>

// The game's mode as one machine: where the game is (Mode), how far the cave's course has
// gone (Course), and the signs lying over either (Signs). Every change of them goes through
// nextPhase; the rules only say which event happened.
//
//   mode      course         signs                event                becomes
//   startUp   -              -                    started              title
//   -         -              none                 escape, quitChosen   signs quit
//   -         -              newContinue          escape, quitChosen   signs quitOverNewContinue
//   -         -              none                 continueOffered      signs newContinue
//   -         -              quit                 signClicked          signs none
//   -         -              quitOverNewContinue  signClicked          signs newContinue
//   -         -              newContinue          signClicked          signs none
//   title     -              (as signClicked)     quitConfirmed        quitting
//   play      -              (as signClicked)     quitConfirmed        leaving
//   leaving   -              (as signClicked)     quitConfirmed        leaving
//   -         -              -                    playChosen           play, course playing
//   play      playing        -                    exitReached          course levelComplete
//   play      levelComplete  -                    slidOut              course nextCave
//   play      nextCave       -                    slidIn               course startNext
//   -         startNext      -                    startClicked         course playing
//   play      -              -                    livesOut             leaving
//   leaving   -              -                    slidOut              title
//
// A dash matches anything and leaves it as it is; an event no row names leaves the phase as
// it is. The program ends after a quitting pass, but the machine does not count on it: a
// Play clicked in the same pass as the Yes still starts the game.
//
// Not modes, and kept beside them in the game's state, are its latches: each outlives the
// moment that set it, and its comment says why.

// Where the game is.
enum class Mode : std::uint8_t {
    // The loading is done and the title's first pass is to come. That pass follows the
    // start-up at once: the inputs and the motion step of that pass came before the game had
    // started, and do nothing.
    startUp,
    // The title menu, falling in or at rest.
    title,
    // Quit confirmed on the title: the progress is saved and the program ends after this
    // pass.
    quitting,
    // In the cave: the title rising away, the scene sliding in, the cave played, and its
    // course (Course) from the exit to the next cave's start.
    play,
    // Leaving play for the title, by Yes on the quit sign or with no life left: the scene
    // slides out under the game-over sign.
    leaving,
};

// How far the cave's course has gone. It is kept as it was when play is left, through the
// leaving slide and on the title, until play is entered again: the motion step holds the
// ship while the course is not playing, there as well.
enum class Course : std::uint8_t {
    // The cave is played (or slides in from the title).
    playing,
    // The exit is reached: the scene slides out under the level-complete sign.
    levelComplete,
    // The next cave slides in, with the completed level's number.
    nextCave,
    // The start-next sign holds the ship at the next cave's start until a click.
    startNext,
};

// The signs that can lie over any mode. The quit sign can stand over the New game /
// Continue sign, and a click answers the one on top.
enum class Signs : std::uint8_t { none, quit, newContinue, quitOverNewContinue };

struct Phase {
    Mode mode = Mode::startUp;
    Course course = Course::playing;
    Signs signs = Signs::none;
};

inline bool operator==(const Phase& a, const Phase& b)
{
    return a.mode == b.mode && a.course == b.course && a.signs == b.signs;
}
inline bool operator!=(const Phase& a, const Phase& b)
{
    return !(a == b);
}

enum class PhaseEvent : std::uint8_t {
    // The title's first pass begins.
    started,
    // Escape: the quit sign, from anywhere.
    escape,
    // The title's Quit item: the quit sign.
    quitChosen,
    // Play after a lost game: the New game / Continue sign.
    continueOffered,
    // Play, New game or Continue: the cave is entered.
    playChosen,
    // A click answers the sign on top; on the quit sign's Yes it is quitConfirmed instead.
    signClicked,
    quitConfirmed,
    // The ship touched the exit with the scene in place.
    exitReached,
    // A slide of the scene came to rest: out of the screen, or in place.
    slidOut,
    slidIn,
    // The click that dismisses the start-next sign.
    startClicked,
    // The last life is lost.
    livesOut,
};

Phase nextPhase(Phase phase, PhaseEvent event);

// What the phase means to the rules.
inline bool onTitle(const Phase& phase)
{
    return phase.mode == Mode::title || phase.mode == Mode::quitting;
}
inline bool leavingRequested(const Phase& phase)
{
    return phase.mode == Mode::quitting || phase.mode == Mode::leaving;
}
inline bool quitSignOpen(const Phase& phase)
{
    return phase.signs == Signs::quit || phase.signs == Signs::quitOverNewContinue;
}
inline bool newContinueSignOpen(const Phase& phase)
{
    return phase.signs == Signs::newContinue || phase.signs == Signs::quitOverNewContinue;
}
// The level-complete sign has come and the next cave's start not yet been given.
inline bool levelCompleted(const Phase& phase)
{
    return phase.course == Course::levelComplete || phase.course == Course::nextCave;
}
// The next cave is (being) put in place and waits for the click on its sign.
inline bool nextLevelPending(const Phase& phase)
{
    return phase.course == Course::nextCave || phase.course == Course::startNext;
}
