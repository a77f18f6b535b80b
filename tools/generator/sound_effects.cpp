// The game's sound effects, from the same voices as the music: noise swept through a
// resonant filter for the hook's whip and the rope's release, pitched knocks and rock
// dust for the anchor and the crashes, bells in D (the music's key) for the chimes, the
// fanfare and the signs. Each is mono, made in the middle: the game places it where it
// happens as it plays it.
#include "sound_effects.h"

#include "game/sound_names.h"
#include "synth.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace gen {

namespace {

// A sound as it is made: its voices written into a buffer longer than the sound, so that
// nothing wraps round, then cut to its length.
struct Recipe {
    Sound sound;
    double length;
    // The peak it is scaled to, in dB below full scale: the loudness it sits at beside the
    // music, whose own peaks are at about -1.5 dB and whose body is far below.
    double peakDb;
    std::function<void(StereoLoop&)> compose;
};

constexpr double headroom = 3.0;

// D, the music's key, in the octaves the effects use.
constexpr float d5 = 74, fSharp5 = 78, a5 = 81, d6 = 86, e6 = 88, fSharp6 = 90, a6 = 93;

const Recipe recipes[] = {
    // A light whip: a swish rising fast in pitch, then the crack at its tip.
    {Sound::launch, 0.32, -3.0,
        [](StereoLoop& out) {
            addNoiseSweep(out, 0.0, 0.16, 0.11, 500, 4200, 3.5f, 1.0f, 11);
            addNoiseBurst(out, 0.105, 0.006, 6500, 0.9f, 12);
            addTick(out, 0.105, 2900, 0.012, 0.25f);
        }},
    // A short thunk on rock, and the tink of the hook's point.
    {Sound::anchor, 0.34, -5.0,
        [](StereoLoop& out) {
            addThump(out, 0.0, 210, 80, 0.045, 1.0f);
            addNoiseBurst(out, 0.0, 0.018, 1800, 1.6f, 21);
            addTick(out, 0.002, 1900, 0.02, 0.18f);
        }},
    // A soft release: a breath falling away and a low note sliding down.
    {Sound::release, 0.42, -11.0,
        [](StereoLoop& out) {
            addNoiseSweep(out, 0.0, 0.36, 0.05, 2600, 500, 2.0f, 1.0f, 31);
            addThump(out, 0.01, 520, 300, 0.07, 0.25f);
        }},
    // An impact, heavier than the anchor: a deep knock, a crunch of rock and dust falling.
    {Sound::crash, 1.1, -1.5,
        [](StereoLoop& out) {
            addThump(out, 0.0, 140, 42, 0.16, 1.0f);
            addNoiseBurst(out, 0.0, 0.07, 2400, 2.2f, 41);
            addNoiseBurst(out, 0.01, 0.22, 380, 3.0f, 42);
            const double debris[] = {0.09, 0.16, 0.21, 0.3, 0.37, 0.46};
            std::uint64_t seed = 43;
            for (double at : debris)
                addNoiseBurst(out, at, 0.012, 3000, 0.5f, seed++);
        }},
    // A hard knock on the moving block: a metallic clang over a knock.
    {Sound::block, 0.8, -3.0,
        [](StereoLoop& out) {
            addThump(out, 0.0, 170, 70, 0.09, 0.8f);
            addChime(out, 45.5f, 0.0, 0.12, 3.5f, 0.45f);
            addChime(out, 58.2f, 0.0, 0.09, 2.5f, 0.25f);
            addNoiseBurst(out, 0.0, 0.02, 3500, 1.0f, 51);
        }},
    // A bright rising chime.
    {Sound::pickup, 0.95, -6.0,
        [](StereoLoop& out) {
            const float notes[] = {a5, d6, fSharp6, a6};
            for (int i = 0; i < 4; ++i)
                addChime(out, notes[i], 0.055 * i, 0.18, 1.2f, 0.5f);
        }},
    // The exit reached: an airy shimmer rising through the chord.
    {Sound::exit, 1.2, -6.0,
        [](StereoLoop& out) {
            addNoiseSweep(out, 0.0, 0.7, 0.3, 900, 7000, 4.0f, 0.6f, 71);
            const float notes[] = {d5, fSharp5, a5, d6, fSharp6};
            for (int i = 0; i < 5; ++i)
                addChime(out, notes[i], 0.04 + 0.045 * i, 0.14, 0.8f, 0.3f);
        }},
    // The level complete: a short fanfare under its sign, rising to a held D over a low D.
    {Sound::complete, 2.6, -2.5,
        [](StereoLoop& out) {
            const float notes[] = {d5, fSharp5, a5};
            for (int i = 0; i < 3; ++i) {
                addChime(out, notes[i], 0.12 * i, 0.2, 1.0f, 0.45f);
                addPluck(out, static_cast<int>(notes[i]) - 12, 0.12 * i, 0.25f, 0.0f);
            }
            addChime(out, d6, 0.38, 0.55, 1.3f, 0.6f);
            addChime(out, a5, 0.38, 0.5, 0.6f, 0.3f);
            addChime(out, fSharp5, 0.39, 0.45, 0.6f, 0.25f);
            addBassNote(out, 38, 0.36, 0.6, 0.5f);
        }},
    // The next level started: two notes stepping up, with a breath moving off.
    {Sound::start, 0.85, -7.0,
        [](StereoLoop& out) {
            addChime(out, a5, 0.0, 0.1, 0.9f, 0.45f);
            addChime(out, d6, 0.09, 0.2, 1.1f, 0.55f);
            addNoiseSweep(out, 0.05, 0.3, 0.1, 700, 2500, 2.0f, 0.25f, 91);
        }},
    // Game over: three low notes falling to the tonic, in the music's minor.
    {Sound::gameover, 1.45, -4.0,
        [](StereoLoop& out) {
            const float notes[] = {69, 65, 62};
            for (int i = 0; i < 3; ++i) {
                addChime(out, notes[i], 0.2 * i, i == 2 ? 0.32 : 0.14, 0.7f, 0.5f);
                addPluck(out, static_cast<int>(notes[i]) - 12, 0.2 * i, 0.2f, 0.0f);
            }
            addBassNote(out, 38, 0.4, 0.35, 0.45f);
        }},
    // A quiet tick.
    {Sound::hover, 0.06, -20.0, [](StereoLoop& out) { addTick(out, 0.0, 2400, 0.005, 1.0f); }},
    // A firmer click: a tick over a small knock.
    {Sound::click, 0.14, -8.0,
        [](StereoLoop& out) {
            addTick(out, 0.0, 1500, 0.008, 0.8f);
            addThump(out, 0.0, 420, 220, 0.012, 0.7f);
        }},
    // The quit sign raised: a question, up a fifth and back a step.
    {Sound::quitsign, 0.6, -9.0,
        [](StereoLoop& out) {
            addChime(out, d5, 0.0, 0.08, 0.8f, 0.5f);
            addChime(out, a5, 0.11, 0.15, 0.9f, 0.5f);
            addNoiseSweep(out, 0.0, 0.2, 0.08, 600, 1500, 1.5f, 0.15f, 131);
        }},
};

// A short raised-cosine fade at each end, so the first and last samples are silence
// whatever the voices leave there.
void fadeEdges(std::vector<float>& samples)
{
    const std::size_t fadeIn = std::min<std::size_t>(samples.size() / 4, static_cast<std::size_t>(0.002 * sampleRate));
    const std::size_t fadeOut = std::min<std::size_t>(samples.size() / 3, static_cast<std::size_t>(0.03 * sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i)
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * i / fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * i / fadeOut));
}

std::vector<sf::Int16> render(const Recipe& recipe)
{
    const std::size_t frames = static_cast<std::size_t>(std::lround(recipe.length * sampleRate));
    StereoLoop room(frames + static_cast<std::size_t>(headroom * sampleRate));
    recipe.compose(room);
    // The high-pass takes out any offset; the buffer's silent end keeps it from wrapping.
    highPass(room, 30.0f);
    std::vector<float> samples(room.left.begin(), room.left.begin() + static_cast<std::ptrdiff_t>(frames));
    fadeEdges(samples);

    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0 ? static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0)) / peak : 0.0f;
    std::vector<sf::Int16> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<sf::Int16>(std::lround(samples[i] * gain * 32767.0f));
    return out;
}

bool writeWave(const std::string& path, const std::vector<sf::Int16>& samples)
{
    {
        sf::OutputSoundFile file;
        if (!file.openFromFile(path, sampleRate, 1)) {
            std::fprintf(stderr, "quillmoor-gen: cannot write %s\n", path.c_str());
            return false;
        }
        file.write(samples.data(), samples.size());
    }
    // Writing reports nothing: the sound is read back, so that a full disk or a file size
    // limit shows as a sound that is not whole.
    sf::InputSoundFile written;
    std::vector<sf::Int16> back(samples.size() + 1);
    back.resize(written.openFromFile(path) ? written.read(back.data(), back.size()) : 0);
    if (back != samples) {
        std::fprintf(stderr, "quillmoor-gen: could not finish %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeSoundEffects(const std::string& folder)
{
    static_assert(sizeof(recipes) / sizeof(recipes[0]) == soundCount, "every sound has its recipe");
    for (const Recipe& recipe : recipes) {
        if (!writeWave(folder + "/" + soundName(recipe.sound) + ".wav", render(recipe)))
            return false;
    }
    return true;
}

} // namespace gen
