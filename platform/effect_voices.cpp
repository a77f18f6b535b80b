#include "platform/effect_voices.h"

#include "platform/file_stream.h"
#include "platform/quiet_errors.h"
#include "platform/system_checks.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A sound panned fully to one side is placed this far round from straight ahead, so that
// it still reaches the other ear a little, as a sound in the room would.
constexpr float widestAngle = 1.0471976f; // 60 degrees

// Samples read from a sound file at a time: a second of the game's sounds.
constexpr std::size_t readBlock = 44100;

} // namespace

struct EffectVoices::Device {
    explicit Device(int soundCount) : buffers(static_cast<std::size_t>(soundCount)) {}

    std::vector<sf::SoundBuffer> buffers;
    std::array<sf::Sound, voiceCount> voices;
    // The order the voices were started in, to find the one that started longest ago.
    std::array<std::uint64_t, voiceCount> startedAt = {};
    // Each voice's own volume, 0 to 1, before the level.
    std::array<float, voiceCount> ownVolume = {};
    std::uint64_t nextStart = 1;
};

EffectVoices::EffectVoices(int soundCount)
    : loaded(new bool[static_cast<std::size_t>(soundCount)]()),
      soundCount(soundCount)
{
    if (audioDeviceAvailable()) {
        device = std::make_unique<Device>(soundCount);
        for (sf::Sound& voice : device->voices) {
            voice.setRelativeToListener(true);
            voice.setAttenuation(0);
        }
    }
}

// The voices are stopped before their buffers go.
EffectVoices::~EffectVoices()
{
    stopAll();
}

bool EffectVoices::load(int sound, const std::string& path)
{
    if (sound < 0 || sound >= soundCount)
        return false;
    loaded[sound] = false;
    // A bad file is reported by the game in its own message.
    const QuietLibraryErrors quiet;
    FileStream bytes;
    sf::InputSoundFile file;
    if (!bytes.open(path, fileLimits::sound)) {
        if (!bytes.damage().empty())
            reportDamagedFile(path, bytes.damage());
        return false;
    }
    bytes.endAtOggPages();
    if (!file.openFromStream(bytes) || file.getSampleCount() == 0)
        return false;
    // The header's count is only a claim: a damaged one can promise gigabytes from a
    // kilobyte. The samples are read a block at a time, so that no more is held than the
    // file gives, and a file that gives fewer than it promises is cut short or damaged.
    const sf::Uint64 promised = file.getSampleCount();
    std::vector<sf::Int16> samples;
    while (samples.size() < promised) {
        const std::size_t had = samples.size();
        const auto wanted = static_cast<std::size_t>(std::min<sf::Uint64>(readBlock, promised - had));
        samples.resize(had + wanted);
        const sf::Uint64 read = file.read(samples.data() + had, wanted);
        if (read != wanted)
            return false;
    }
    if (device
        && !device->buffers[static_cast<std::size_t>(sound)].loadFromSamples(
            samples.data(), samples.size(), file.getChannelCount(), file.getSampleRate()))
        return false;
    loaded[sound] = true;
    return true;
}

bool EffectVoices::isLoaded(int sound) const
{
    return sound >= 0 && sound < soundCount && loaded[sound];
}

void EffectVoices::play(int sound, float pan, float volume)
{
    if (!device || paused || !isLoaded(sound))
        return;
    int chosen = 0;
    bool free = false;
    for (int i = 0; i < voiceCount && !free; ++i) {
        if (device->voices[i].getStatus() == sf::Sound::Stopped) {
            chosen = i;
            free = true;
        } else if (device->startedAt[i] < device->startedAt[chosen]) {
            chosen = i;
        }
    }
    if (!free)
        ++takenCount;
    ++startCount;

    sf::Sound& voice = device->voices[chosen];
    voice.stop();
    voice.setBuffer(device->buffers[static_cast<std::size_t>(sound)]);
    const float angle = std::fmax(-1.0f, std::fmin(1.0f, pan)) * widestAngle;
    voice.setPosition(std::sin(angle), 0, -std::cos(angle));
    device->ownVolume[chosen] = std::fmax(0.0f, std::fmin(1.0f, volume));
    voice.setVolume(100 * device->ownVolume[chosen] * currentLevel);
    voice.play();
    device->startedAt[chosen] = device->nextStart++;
}

void EffectVoices::setLevel(float level)
{
    currentLevel = std::fmax(0.0f, std::fmin(1.0f, level));
    if (!device)
        return;
    for (int i = 0; i < voiceCount; ++i)
        device->voices[i].setVolume(100 * device->ownVolume[i] * currentLevel);
}

void EffectVoices::stopAll()
{
    if (!device)
        return;
    for (sf::Sound& voice : device->voices)
        voice.stop();
}

void EffectVoices::setPaused(bool pause)
{
    paused = pause;
    if (!device)
        return;
    for (sf::Sound& voice : device->voices) {
        if (pause && voice.getStatus() == sf::Sound::Playing)
            voice.pause();
        else if (!pause && voice.getStatus() == sf::Sound::Paused)
            voice.play();
    }
}

int EffectVoices::busyVoices() const
{
    if (!device)
        return 0;
    int busy = 0;
    for (const sf::Sound& voice : device->voices)
        busy += voice.getStatus() != sf::Sound::Stopped ? 1 : 0;
    return busy;
}

float EffectVoices::voiceVolume(int voice) const
{
    if (!device || voice < 0 || voice >= voiceCount)
        return 0;
    return device->voices[voice].getVolume() / 100;
}
