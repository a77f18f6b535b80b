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
    return out;
}
