#include "game/game.h"

#include "game/layout.h"
#include "game/numbers.h"
#include "platform/message_box.h"
#include "platform/paths.h"

#include <algorithm>
#include <string>

namespace {

// Beyond the play square a sound is this much quieter: about 3 dB, enough to place it
// without losing it.
constexpr float outsideVolume = 0.7f;

float clampPan(float x)
{
    return std::max(-1.0f, std::min(1.0f, x));
}

} // namespace

// A position in the cave is placed the way the picture places it: by its offset from the
// ship, which sits at sceneOffsetX across and 0 up.
void CCGame::addSound(Sound sound, LevelPoint at)
{
    const float x = sceneOffsetX + layout::screenOffsetX(at.x, shipX, aspect);
    const float y = layout::screenOffsetY(at.y, shipY);
    const bool outside = x < -1 || x > 2 * aspect - 1 || y < -1 || y > 1;
    soundEvents.add({sound, clampPan(x), outside});
}

void CCGame::addSignSound(Sound sound)
{
    soundEvents.add({sound, layout::signX(aspect), false});
}

void CCGame::addMenuSound(Sound sound, float windowX)
{
    soundEvents.add({sound, clampPan(windowX / (rules::windowWidth * 0.5f) - 1), false});
}

void CCGame::loadSounds()
{
    std::string failed;
    for (int sound = 0; sound < soundCount; ++sound) {
        const std::string file = std::string(soundNames[sound]) + ".wav";
        if (!effectVoices.load(sound, resourcePath(file)))
            failed += (failed.empty() ? "" : ", ") + file;
    }
    if (!failed.empty())
        showMessageBox("Error on install", "Could not load the sounds " + failed);
}

void CCGame::playPassSounds()
{
    // The quit sign is heard as the picture first shows it, whether Escape or the Quit item
    // raised it.
    if (picture.quitSign && !quitSignShown)
        addSignSound(Sound::quitsign);
    quitSignShown = picture.quitSign;

    soundsPlayed = soundEvents;
    soundEvents.clear();
    if (!soundsAudible()) {
        soundsPlayed.clear();
        return;
    }
    for (const SoundEvent& event : soundsPlayed)
        effectVoices.play(static_cast<int>(event.sound), event.pan, event.outsidePlaySquare ? outsideVolume : 1.0f);
}

void CCGame::setPaused(bool pause)
{
    paused = pause;
    effectVoices.setPaused(pause);
}
