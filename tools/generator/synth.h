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

// The short voices of the game's sound effects, all in the middle (the game places an
// effect where it happens when it plays it). Each rings out well within its envelope and
// ends in silence; the loop they are written into must be long enough to hold them.

// Noise through a resonant band-pass whose centre glides from fromHz to toHz over length
// seconds, swelling in over attack seconds and dying away: a swish, a whip, a breath.
void addNoiseSweep(StereoLoop& out, double start, double length, double attack, float fromHz, float toHz,
    float resonance, float gain, std::uint64_t seed);
// Noise through two low-passes, struck and decaying with the given time constant: a
// crunch of rock, a puff of dust.
void addNoiseBurst(StereoLoop& out, double start, double decay, float cutoffHz, float gain, std::uint64_t seed);
// A sine whose pitch falls from fromHz towards toHz as it decays: the body of a knock.
void addThump(StereoLoop& out, double start, float fromHz, float toHz, double decay, float gain);
// A bell of two operators like addBell, with a decay of its own and a brightness (the
// modulation index it is struck with).
void addChime(StereoLoop& out, float note, double start, double decay, float brightness, float gain);
// A short sine blip with a slight downward bend: a tick.
void addTick(StereoLoop& out, double start, float frequency, double decay, float gain);

} // namespace gen
