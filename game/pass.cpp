#include "game/pass.h"

#include "game/numbers.h"
#include "game/pass_rules.h"

namespace {

void deliver(Pass& pass, const PlayerInput& input)
{
    switch (input.kind) {
    case PlayerInputKind::move:
        onMouseMove(pass, input.x, input.y);
        break;
    case PlayerInputKind::click:
        onMouseClick(pass, input.x, input.y);
        break;
    case PlayerInputKind::escape:
        onEscape(pass);
        break;
    }
}

// The cave's passes go on from the last: it was played on to this pass, and neither has its
// exit been reached nor play been left. The pass after the exit's sees exitReached before its
// course moves on, and the pass after the one that left play sees the leaving.
bool cavePassGoesOn(const GameState& s)
{
    return s.cavePass >= 0 && s.phase.mode == Mode::play && s.phase.course == Course::playing && !s.exitReached;
}

} // namespace

GameState startingState(const Cave& firstCave)
{
    GameState state;
    // The ship is reset before the first cave is read, so it starts at the level's origin;
    // play puts it at a real start.
    resetShip(state);
    state.hookX = state.shipX;
    state.hookY = state.shipY;
    state.cave = firstCave;
    return state;
}

// The inputs belong to the pass they are delivered in: their sounds come first in its list.
PassOutcome runPass(GameState& state, const std::vector<PlayerInput>& inputs, ContactProbe& probe, CaveSource& caves)
{
    PassOutcome out;
    Pass pass{state, out, caves};
    const bool cavePassCounted = cavePassGoesOn(state);
    if (state.phase.mode == Mode::startUp) {
        state.phase = nextPhase(state.phase, PhaseEvent::started);
    } else {
        for (const PlayerInput& input : inputs)
            deliver(pass, input);
        const float velX = state.shipVelX;
        const float velY = state.shipVelY;
        update(state);
        out.ropePulled = state.ropeLength > 0 && (state.shipVelX != velX || state.shipVelY != velY);
    }

    if (onTitle(state.phase))
        runTitlePass(pass);
    else if (state.menuSlide < rules::menuSlideAway)
        runMenuSlidePass(pass);
    else
        runPlayPass(pass, probe);
    addPictureSounds(pass);

    // The first pass that leaves the cave played is the first in which its blocks moved; the
    // pass after the exit's moves them too, but leaves the cave's course moved on.
    if (onTitle(state.phase))
        state.cavePass = -1;
    else if (cavePassCounted)
        ++state.cavePass;
    else if (cavePlayed(state))
        state.cavePass = 0;
    return out;
}
