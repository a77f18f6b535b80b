#include "game/cues.h"

#include "game/layout.h"
#include "game/numbers.h"

#include <algorithm>
#include <cmath>

namespace cues {

namespace {

// The picture is rules::windowHeight pixels high, two screen units.
constexpr float pixelsPerScreenUnit = rules::windowHeight * 0.5f;

// The darkest grey the tether's core pulses down to: light enough to stand out on the
// darkest rock, with the dark edge keeping it apart from light rock.
constexpr float darkestCore = 0.55f;

} // namespace

ScreenRadii screenPerPixel(float aspect)
{
    return {aspect / pixelsPerScreenUnit, 1 / pixelsPerScreenUnit};
}

// Through the same placement as every object in play: a point hookRange to the right of
// the ship and one hookRange below it.
ScreenRadii reachRadii(float aspect)
{
    return {layout::screenOffsetX(rules::hookRange, 0, aspect), layout::screenOffsetY(0, rules::hookRange)};
}

float reachRadiusPixels(float aspect, float pixelScale)
{
    return reachRadii(aspect).y * pixelsPerScreenUnit * pixelScale;
}

// Counted in whole steps, so that a fade ends at exactly 0 or 1 however it went.
float stepReach(float last, bool live)
{
    const long steps = std::lround(last * reachFadePasses) + (live ? 1 : -1);
    return static_cast<float>(std::clamp(steps, 0L, static_cast<long>(reachFadePasses))) / reachFadePasses;
}

float stepRecallFlash(float last, bool recalled)
{
    if (recalled)
        return 1;
    const long steps = std::lround(last * recallFlashPasses) - 1;
    return static_cast<float>(std::max(steps, 0L)) / recallFlashPasses;
}

ScreenPoint compassCentre(float aspect)
{
    const ScreenRadii perPixel = screenPerPixel(aspect);
    return {aspect + (compassImageX - borderImageWidth * 0.5f) * perPixel.x, 1 - compassImageY * perPixel.y};
}

// A level unit spans as many pixels across as up (layout::levelToScreen of the height
// upwards, levelToScreen x aspect of the width across), so the level's direction is the
// screen's, with y turned over.
Bearing exitBearing(LevelPoint ship, LevelPoint exit)
{
    const float across = exit.x - ship.x;
    const float up = ship.y - exit.y;
    if (across == 0 && up == 0)
        return {false, 0};
    return {true, std::atan2(up, across)};
}

Bearing bearingFromDegrees(NeedleAngle angle)
{
    if (!angle.known || !std::isfinite(angle.degrees))
        return {false, 0};
    return {true, angle.degrees * (rules::pi / 180)};
}

ScreenPoint alongAngle(float angle, float pixels, float aspect)
{
    const ScreenRadii perPixel = screenPerPixel(aspect);
    return {std::cos(angle) * pixels * perPixel.x, std::sin(angle) * pixels * perPixel.y};
}

float tetherCoreGrey(float pulse)
{
    return darkestCore + (1 - darkestCore) * std::clamp(pulse, 0.0f, 1.0f);
}

} // namespace cues
