/*
 * Works out the phase that follows from a phase and an event, and keeps no state of its own:
 * nextPhase changes the copy it was given and returns it, so an event counts once the caller
 * stores the result. Where the guard on a mode or a course fails, that part stays as it was. The
 * two helpers work out the signs alone, so a sign can come or go in whatever mode the game is.
 */
#include "game/mode.h"

namespace {

Signs withQuitSign(Signs signs)
{
    return signs == Signs::newContinue || signs == Signs::quitOverNewContinue ? Signs::quitOverNewContinue
                                                                              : Signs::quit;
}

// The sign on top goes; the New game / Continue sign comes back from under the quit sign.
Signs answered(Signs signs)
{
    return signs == Signs::quitOverNewContinue ? Signs::newContinue : Signs::none;
}

} // namespace

Phase nextPhase(Phase phase, PhaseEvent event)
{
    switch (event) {
    case PhaseEvent::started:
        if (phase.mode == Mode::startUp)
            phase.mode = Mode::title;
        break;
    case PhaseEvent::escape:
    case PhaseEvent::quitChosen:
        phase.signs = withQuitSign(phase.signs);
        break;
    case PhaseEvent::continueOffered:
        if (phase.signs == Signs::none)
            phase.signs = Signs::newContinue;
        break;
    case PhaseEvent::signClicked:
        phase.signs = answered(phase.signs);
        break;
    case PhaseEvent::quitConfirmed:
        phase.signs = answered(phase.signs);
        if (phase.mode == Mode::title)
            phase.mode = Mode::quitting;
        else if (phase.mode == Mode::play)
            phase.mode = Mode::leaving;
        break;
    // The course is set too, because leaving play keeps it: a game left at startNext would
    // otherwise begin again with the ship held.
    case PhaseEvent::playChosen:
        phase.mode = Mode::play;
        phase.course = Course::playing;
        break;
    case PhaseEvent::exitReached:
        if (phase.mode == Mode::play && phase.course == Course::playing)
            phase.course = Course::levelComplete;
        break;
    // Two different slides end with this event, and the mode tells which.
    case PhaseEvent::slidOut:
        if (phase.mode == Mode::leaving)
            phase.mode = Mode::title;
        else if (phase.mode == Mode::play && phase.course == Course::levelComplete)
            phase.course = Course::nextCave;
        break;
    case PhaseEvent::slidIn:
        if (phase.mode == Mode::play && phase.course == Course::nextCave)
            phase.course = Course::startNext;
        break;
    case PhaseEvent::startClicked:
        if (phase.course == Course::startNext)
            phase.course = Course::playing;
        break;
    case PhaseEvent::livesOut:
        if (phase.mode == Mode::play)
            phase.mode = Mode::leaving;
        break;
    }
    return phase;
}
