#pragma once

// The instruments and effects of the music, rendered into a looping stereo buffer. Notes are
// added at their time modulo the loop's length, so a note still sounding when the loop ends
// rings on at its start; the effects are run over the loop twice and the second pass kept,
// so their echoes and tails also carry across the loop point. The result has no seam.

#include <cstdint>
#include <vector>

namespace gen {

constexpr int sampleRate = 44100;

// A stereo loop of floats, nominally within -1 to 1.
struct StereoLoop {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoLoop(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    // Adds a sample at frame index taken modulo the loop's length.
    void add(std::int64_t frame, float l, float r)
    {
        std::int64_t n = static_cast<std::int64_t>(left.size());
        std::size_t i = static_cast<std::size_t>(((frame % n) + n) % n);
        left[i] += l;
        right[i] += r;
    }
    void mix(const StereoLoop& other, float gain);
};

float midiFrequency(float note);

// A soft pad chord: each note a few detuned band-limited oscillators, swelling in over
// attack seconds, holding, and fading over release seconds after its length.
void addPadChord(
    StereoLoop& out, const std::vector<int>& notes, double start, double length, float gain, std::uint64_t seed);
// A round bass note: a sine with a little of its second and third harmonics.
void addBassNote(StereoLoop& out, int note, double start, double length, float gain);
// A bell: two-operator frequency modulation with an inharmonic ratio, decaying freely.
void addBell(StereoLoop& out, int note, double start, float gain, float pan);
// A soft plucked glass note for the arpeggios.
void addPluck(StereoLoop& out, int note, double start, float gain, float pan);
// A water drop: a short rising chirp.
void addDrip(StereoLoop& out, double start, float pitch, float gain, float pan);
// A bed of low rumbling air, fading in and out with the given period (it must divide the
// loop for the loop to stay seamless).
void addCaveAir(StereoLoop& out, float gain, double period, std::uint32_t seed);

// Effects, each run around the loop twice so the state at the loop point is that of a
// track that has been playing.
void pingPongDelay(StereoLoop& loop, double seconds, float feedback, float wet);
// A cavern's long, dark reverberation; the result is dry times the input plus wet times
// the reverberation.
void cavernReverb(StereoLoop& loop, float roomSize, float damping, float dry, float wet);
// Removes any constant offset and the lowest rumble below about 25 Hz.
void highPass(StereoLoop& loop, float cutoffHz);

} // namespace gen
