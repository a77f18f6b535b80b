#pragma once

#include <memory>
#include <string>

// The sound effects' voices: one buffer per sound, read whole at start-up, and a fixed pool
// of voices that play them, so that a sound never waits for another to end and playing one
// never allocates. When every voice is busy, a new sound takes the voice that started
// longest ago, which by then has sounded most of its length.
//
// Without an audio device nothing of the audio library is ever created, as for the music
// (its mixing thread would spin a core): the files are still read and checked, so a missing
// or damaged one is reported the same on every machine, and play does nothing.
//
// Sounds are placed across the stereo field by the audio library's own spatialisation: a
// mono buffer at a direction in front of the listener, with no fall-off with distance. The
// library spatialises only mono sounds, which is why the generator makes them mono.
class EffectVoices {
public:
    static constexpr int voiceCount = 12;

    explicit EffectVoices(int soundCount);
    ~EffectVoices();
    EffectVoices(const EffectVoices&) = delete;
    EffectVoices& operator=(const EffectVoices&) = delete;

    // Reads the sound's file whole. False when it is missing, not a sound file, empty, cut
    // short, or promises in its header more than it holds (never read into memory); the
    // sound then stays silent.
    bool load(int sound, const std::string& path);

    // Starts the sound on a voice: pan from -1 (left) to 1 (right), volume from 0 to 1,
    // heard at that share of the level. Nothing happens without a device, for a sound that
    // did not load, or while paused.
    void play(int sound, float pan, float volume);
    // The effects' volume, 0 to 1 (the player's setting): every sound is heard at this
    // share of its own volume, the sounds under way at once.
    void setLevel(float level);
    float level() const { return currentLevel; }
    // Silences every voice.
    void stopAll();
    // Holds the voices where they are, and plays nothing new until resumed.
    void setPaused(bool paused);

    bool hasDevice() const { return device != nullptr; }
    bool isLoaded(int sound) const;
    // Voices playing (or held by a pause) now.
    int busyVoices() const;
    // The volume a voice is heard at now, 0 to 1, as the audio library has it; 0 without a
    // device or for a voice out of range.
    float voiceVolume(int voice) const;
    // How many sounds were started, and how many of those took a busy voice.
    long started() const { return startCount; }
    long taken() const { return takenCount; }

private:
    struct Device;
    std::unique_ptr<Device> device;
    std::unique_ptr<bool[]> loaded;
    int soundCount;
    bool paused = false;
    float currentLevel = 1;
    long startCount = 0;
    long takenCount = 0;
};
