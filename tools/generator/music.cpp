// "quil.ogg": a slow, drifting piece in D minor for floating through the caves: soft pads
// over a round bass, sparse bells with echoes, glassy arpeggios in the middle section, and
// water dripping somewhere in the dark, all in one long reverberant cavern. It loops
// without a seam: see synth.h.
#include "music.h"

#include "random.h"
#include "synth.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace gen {

namespace {

constexpr double beat = 60.0 / 72.0;
constexpr double bar = 4 * beat;
constexpr int bars = 24;
constexpr double chordLength = 2 * bar;
// 24 bars of 4 beats at 72 beats a minute: 80 seconds, a whole number of frames.
constexpr std::size_t loopFrames = static_cast<std::size_t>(bars * 4 * 36750);

struct Chord {
    int bass;
    std::vector<int> pad;
};

// Two bars each: i - VI - III - VII, then a darker turn through iv to the dominant, then
// the opening again leaning on the dominant so the end falls back into the start.
const Chord progression[12] = {
    {38, {57, 60, 64, 65}}, // Dm9
    {34, {58, 62, 65, 69}}, // Bbmaj7
    {33, {57, 60, 65, 67}}, // Fadd9 over A
    {36, {55, 60, 62, 64}}, // C6/9
    {43, {58, 62, 65, 69}}, // Gm9
    {41, {57, 62, 65, 69}}, // Dm over F
    {34, {58, 62, 64, 69}}, // Bbmaj7#11
    {33, {55, 62, 64, 69}}, // A7sus4
    {38, {57, 60, 64, 65}}, // Dm9
    {34, {58, 62, 65, 69}}, // Bbmaj7
    {43, {55, 58, 62, 65}}, // Gm7
    {33, {57, 62, 64, 69}}, // Asus4
};

// Bell notes: the chord's tones and the D minor pentatonic, high up.
std::vector<int> bellPool(const Chord& chord)
{
    std::vector<int> pool;
    for (int note = 69; note <= 88; ++note) {
        int pc = note % 12;
        bool pentatonic = pc == 2 || pc == 5 || pc == 7 || pc == 9 || pc == 0;
        bool inChord = std::any_of(chord.pad.begin(), chord.pad.end(), [&](int n) { return n % 12 == pc; });
        if (pentatonic || inChord)
            pool.push_back(note);
    }
    return pool;
}

// A short phrase of bell notes in one bar: a few eighth-note slots, moving by small steps.
void addBellPhrase(StereoLoop& bells, Random& random, const Chord& chord, double barStart, int notes, int& previous)
{
    std::vector<int> pool = bellPool(chord);
    std::vector<int> slots;
    int slot = random.lowBitsBelow(3);
    for (int i = 0; i < notes && slot < 8; ++i) {
        slots.push_back(slot);
        slot += 2 + random.lowBitsBelow(3);
    }
    auto nearest = std::min_element(
        pool.begin(), pool.end(), [&](int a, int b) { return std::abs(a - previous) < std::abs(b - previous); });
    int index = static_cast<int>(nearest - pool.begin());
    for (int s : slots) {
        index = std::min(std::max(index + random.lowBitsBelow(5) - 2, 0), static_cast<int>(pool.size()) - 1);
        previous = pool[static_cast<std::size_t>(index)];
        addBell(bells, previous, barStart + s * beat * 0.5, random.rangeFloat(0.12f, 0.18f),
            random.rangeFloat(-0.6f, 0.6f));
    }
}

StereoLoop compose()
{
    StereoLoop pads(loopFrames), bass(loopFrames), bells(loopFrames), drips(loopFrames);
    Random random(0x9e11a5u);
    for (int c = 0; c < 12; ++c) {
        const Chord& chord = progression[c];
        double start = c * chordLength;
        addPadChord(pads, chord.pad, start, chordLength, 0.75f, 1000u + static_cast<std::uint64_t>(c));
        addBassNote(bass, chord.bass, start, chordLength - beat, 0.17f);
        bool middle = c >= 4 && c < 8;
        if (middle)
            addBassNote(bass, chord.bass + 7, start + bar + 2 * beat, beat * 1.5, 0.08f);
    }
    int previous = 76;
    for (int b = 0; b < bars; ++b) {
        const Chord& chord = progression[b / 2];
        double barStart = b * bar;
        bool opening = b < 8, middle = b >= 8 && b < 16;
        if (opening && b % 2 == 1)
            addBellPhrase(bells, random, chord, barStart, 2 + random.lowBitsBelow(2), previous);
        if (middle) {
            // A glassy arpeggio rising through the chord, softly, in eighths.
            for (int step = 0; step < 8; ++step) {
                int note = chord.pad[static_cast<std::size_t>(step % 4)] + 12 * (step / 4);
                addPluck(bells, note, barStart + step * beat * 0.5, 0.035f + 0.01f * (step % 2 == 0),
                    step % 2 ? 0.45f : -0.45f);
            }
            if (b % 3 == 1)
                addBellPhrase(bells, random, chord, barStart, 2, previous);
        }
        if (!opening && !middle)
            addBellPhrase(bells, random, chord, barStart, 1 + random.lowBitsBelow(3), previous);
    }
    // Drops falling somewhere in the dark, every few seconds.
    for (double t = 1.3; t < loopFrames / static_cast<double>(sampleRate); t += random.rangeFloat(2.5f, 7.0f))
        addDrip(drips, t, random.rangeFloat(1300.0f, 2600.0f), random.rangeFloat(0.05f, 0.09f),
            random.rangeFloat(-0.8f, 0.8f));

    pingPongDelay(bells, beat * 0.75, 0.42f, 0.5f);
    StereoLoop hall(loopFrames);
    hall.mix(pads, 0.7f);
    hall.mix(bells, 1.0f);
    hall.mix(drips, 1.0f);
    hall.mix(bass, 0.05f);
    cavernReverb(hall, 0.88f, 0.4f, 0.0f, 1.4f);

    StereoLoop mix(loopFrames);
    mix.mix(pads, 0.8f);
    mix.mix(bass, 1.0f);
    mix.mix(bells, 0.75f);
    mix.mix(drips, 0.5f);
    mix.mix(hall, 1.0f);
    addCaveAir(mix, 0.3f, loopFrames / 2.0 / sampleRate, 77u);
    highPass(mix, 25.0f);
    return mix;
}

} // namespace

bool writeMusic(const std::string& folder)
{
    StereoLoop music = compose();
    float peak = 0;
    for (std::size_t i = 0; i < music.frames(); ++i)
        peak = std::max(peak, std::max(std::fabs(music.left[i]), std::fabs(music.right[i])));
    // Leave headroom for the encoder's small overshoots.
    float gain = peak > 0 ? 0.84f / peak : 1.0f;
    std::vector<sf::Int16> samples(music.frames() * 2);
    for (std::size_t i = 0; i < music.frames(); ++i) {
        samples[2 * i] = static_cast<sf::Int16>(std::lround(music.left[i] * gain * 32767.0f));
        samples[2 * i + 1] = static_cast<sf::Int16>(std::lround(music.right[i] * gain * 32767.0f));
    }
    // The Ogg writer takes its stream serial number from std::rand(): seed it, or every
    // build would write a different file.
    std::srand(0x5157u);
    std::string path = folder + "/quil.ogg";
    {
        sf::OutputSoundFile file;
        if (!file.openFromFile(path, sampleRate, 2)) {
            std::fprintf(stderr, "quillmoor-gen: cannot write %s\n", path.c_str());
            return false;
        }
        file.write(samples.data(), samples.size());
    }
    // Writing reports nothing: the track is read back, so that a full disk or a file size
    // limit shows as a track that is not whole.
    sf::InputSoundFile written;
    std::vector<sf::Int16> back(samples.size() + 1);
    if (!written.openFromFile(path) || written.read(back.data(), back.size()) != samples.size()) {
        std::fprintf(stderr, "quillmoor-gen: could not finish %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace gen
