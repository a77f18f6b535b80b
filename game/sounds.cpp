#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass_rules.h"

#include <algorithm>

namespace {

float clampPan(float x)
{
    return std::max(-1.0f, std::min(1.0f, x));
}

} // namespace

// A position in the cave is placed the way the picture places it: by its offset from the
// ship, which sits at sceneOffsetX across and 0 up.
void addSound(Pass& pass, Sound sound, LevelPoint at)
{
    const GameState& s = pass.state;
    const float x = s.sceneOffsetX + layout::screenOffsetX(at.x, s.shipX, s.aspect);
    const float y = layout::screenOffsetY(at.y, s.shipY);
    const bool outside = x < -1 || x > 2 * s.aspect - 1 || y < -1 || y > 1;
    pass.out.sounds.add({sound, clampPan(x), outside});
}

void addSignSound(Pass& pass, Sound sound)
{
    pass.out.sounds.add({sound, layout::signX(pass.state.aspect), false});
}

void addMenuSound(Pass& pass, Sound sound, float windowX)
{
    pass.out.sounds.add({sound, clampPan(windowX / (rules::windowWidth * 0.5f) - 1), false});
}

// The quit sign is heard as the picture first shows it, whether Escape or the Quit item
// raised it.
void addPictureSounds(Pass& pass)
{
    const bool quitSign = pass.out.picture.quitSign;
    if (quitSign && !pass.state.quitSignShown)
        addSignSound(pass, Sound::quitsign);
    pass.state.quitSignShown = quitSign;
}
