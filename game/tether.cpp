#include "game/pass_rules.h"

namespace {

// The tether steps through ten grey levels, one per play pass, so it seems to pulse.
constexpr float tetherStep = 0.1f;
constexpr float tetherWrap = 1.0f;

} // namespace

float advanceTetherPulse(GameState& state)
{
    state.tetherPulse += tetherStep;
    if (state.tetherPulse > tetherWrap)
        state.tetherPulse = 0;
    return state.tetherPulse;
}
