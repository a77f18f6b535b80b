#include "game/game.h"

float tetherPulse = 0;

namespace {

// The tether steps through ten grey levels, one per play pass, so it seems to pulse.
constexpr float tetherStep = 0.1f;
constexpr float tetherWrap = 1.0f;

} // namespace

float advanceTetherPulse()
{
    tetherPulse += tetherStep;
    if (tetherPulse > tetherWrap)
        tetherPulse = 0;
    return tetherPulse;
}
