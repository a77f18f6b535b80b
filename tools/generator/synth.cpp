/*
 * Synthesises voices into a StereoLoop and runs effects over the whole of it. A voice turns its
 * times from seconds into frames, works out an envelope and a waveform frame by frame, and hands
 * the samples to the loop's add; the cave air writes to the channels directly. The delay, reverb
 * and high-pass replace the loop's contents, so they act only on what was put in before them. They
 * and the cave air go round the loop twice and keep the second pass, which lets sound from the end
 * carry over into the start.
 */
#include "synth.h"

#include "random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gen {

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr int tableSize = 4096;

// One cycle of a band-limited wave with harmonics 1 to count, falling off as 1/n^slope.
std::vector<float> harmonicTable(int count, float slope)
{
    // The extra entry repeats the start of the cycle, so lookup can read table[i + 1] at the last
    // step without wrapping.
    std::vector<float> table(tableSize + 1);
    float peak = 0;
    for (int i = 0; i <= tableSize; ++i) {
        double phase = twoPi * i / tableSize;
        double sum = 0;
        for (int n = 1; n <= count; ++n)
            sum += std::sin(phase * n) / std::pow(n, slope);
        table[i] = static_cast<float>(sum);
        peak = std::max(peak, std::fabs(table[i]));
    }
    // Scales the peak to 1, so tables with different harmonics can be swapped at a like level.
    // count must be at least 1, or the peak would be 0.
    for (float& v : table)
        v /= peak;
    return table;
}

float lookup(const std::vector<float>& table, double phase)
{
    // phase is in cycles and must lie from 0 up to but not including 1. A phase of 0.25 lands
    // exactly on entry 1024; positions between entries are interpolated linearly.
    double position = phase * tableSize;
    int i = static_cast<int>(position);
    float fraction = static_cast<float>(position - i);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}

std::int64_t frameAt(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * sampleRate));
}

// Equal-power panning, pan from -1 (left) to 1 (right).
void panGains(float pan, float& left, float& right)
{
    // The angle runs from 0 to a quarter turn. In the middle both gains are about 0.707, and their
    // squares add up to 1 at any pan.
    double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// A free-ringing note is cut when it has faded to almost nothing: this last short fade
// makes sure the cut itself is silent.
double tailFade(std::int64_t i, std::int64_t count)
{
    const double fadeFrames = 0.05 * sampleRate;
    // Full level until the last 0.05 seconds, then a straight line down to nearly 0. A voice
    // shorter than that is already reduced at its first frame.
    return std::min(1.0, static_cast<double>(count - i) / fadeFrames);
}

// Runs process(frame) over the loop twice, telling it which pass is the one to keep.
template <typename Process> void twice(std::size_t frames, Process process)
{
    // The first pass only fills the filter states and delay lines, so the kept pass starts as if
    // the loop had already been playing. process must therefore carry its state from call to call
    // and store results only when told to keep them.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames; ++i)
            process(i, pass == 1);
}

} // namespace

void StereoLoop::mix(const StereoLoop& other, float gain)
{
    // The length comes from this loop, so other must have at least as many frames.
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

float midiFrequency(float note)
{
    // Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz. Fractions are allowed,
    // which the detuning of the pad relies on.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void addPadChord(
    StereoLoop& out, const std::vector<int>& notes, double start, double length, float gain, std::uint64_t seed)
{
    // Built on the first call and reused, as summing the harmonics for each chord would be slow.
    static const std::vector<float> dark = harmonicTable(5, 1.7f);
    static const std::vector<float> bright = harmonicTable(11, 1.25f);
    const double attack = 2.6, release = 3.2;
    // Hundredths of a semitone, three oscillators for each channel. The two channels differ, so
    // they beat differently and the pad sounds wide.
    const float detune[2][3] = {{-7.0f, 0.0f, 6.0f}, {-4.0f, 2.0f, 8.5f}};
    Random random(seed);
    std::int64_t first = frameAt(start);
    std::int64_t count = frameAt(length + release);
    // Divides by the oscillators in one channel, so a chord of four notes gives each of its twelve
    // gain / 12 and adding notes does not make it louder.
    float voiceGain = gain / (3.0f * static_cast<float>(notes.size()));
    for (int note : notes) {
        double frequency[2][3];
        double phase[2][3];
        for (int c = 0; c < 2; ++c)
            for (int o = 0; o < 3; ++o) {
                // In cycles per frame, the unit that lookup's phase advances by.
                frequency[c][o] = midiFrequency(note + detune[c][o] / 100.0f) / sampleRate;
                phase[c][o] = random.unitFloat();
            }
        for (std::int64_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / sampleRate;
            double envelope = t < attack ? 0.5 - 0.5 * std::cos(3.141592653589793 * t / attack) : 1.0;
            // Half a cosine from 1 at length down to 0 at length + release. It multiplies the
            // attack, so a chord shorter than 2.6 seconds fades from wherever it had got to
            // without a jump.
            if (t > length)
                envelope *= 0.5 + 0.5 * std::cos(3.141592653589793 * std::min(1.0, (t - length) / release));
            // The pad opens up in the middle of its life and closes as it fades.
            float brightness = static_cast<float>(
                0.25 + 0.5 * envelope * std::sin(3.141592653589793 * std::min(1.0, t / (length + release))));
            float sample[2] = {0, 0};
            for (int c = 0; c < 2; ++c)
                for (int o = 0; o < 3; ++o) {
                    // Both tables are read at the same phase, so the blend changes the tone
                    // without shifting the pitch. brightness stays between 0.25 and 0.75.
                    float d = lookup(dark, phase[c][o]), b = lookup(bright, phase[c][o]);
                    sample[c] += d + (b - d) * brightness;
                    phase[c][o] += frequency[c][o];
                    // One subtraction is enough, as a step is less than a whole cycle, and it
                    // keeps the phase in the range that lookup needs.
                    if (phase[c][o] >= 1.0)
                        phase[c][o] -= 1.0;
                }
            float g = static_cast<float>(envelope) * voiceGain;
            out.add(first + i, sample[0] * g, sample[1] * g);
        }
    }
}

void addBassNote(StereoLoop& out, int note, double start, double length, float gain)
{
    const double attack = 0.35, release = 1.6;
    double frequency = midiFrequency(static_cast<float>(note));
    std::int64_t first = frameAt(start);
    std::int64_t count = frameAt(length + release);
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // The rise is exponential with a quarter of attack as its time constant, so it is about
        // 98% complete after 0.35 seconds. The level then settles slowly towards three quarters
        // while the note is held.
        double envelope = (1.0 - std::exp(-t / (attack / 4))) * (0.75 + 0.25 * std::exp(-t / 2.0));
        if (t > length)
            envelope *= 0.5 + 0.5 * std::cos(3.141592653589793 * std::min(1.0, (t - length) / release));
        // The pitch is constant, so the phase can be taken straight from the time; the gliding
        // voices have to add it up step by step.
        double phase = twoPi * frequency * t;
        double v = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
        float s = static_cast<float>(v * envelope) * gain;
        out.add(first + i, s, s);
    }
}

void addBell(StereoLoop& out, int note, double start, float gain, float pan)
{
    double frequency = midiFrequency(static_cast<float>(note));
    float gl, gr;
    panGains(pan, gl, gr);
    std::int64_t first = frameAt(start);
    std::int64_t count = frameAt(6.0);
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // The modulation depth falls from 2.25 to 0.25, so the strike is rich in overtones and the
        // ring is nearly plain.
        double index = 2.0 * std::exp(-t / 0.5) + 0.25;
        // The ratio of 3.5 puts overtones at 2.5 and 4.5 times the note, between the whole
        // multiples, which gives the metallic sound.
        double modulator = std::sin(twoPi * frequency * 3.5 * t) * index;
        double body = std::sin(twoPi * frequency * t + modulator);
        double shimmer = 0.22 * std::sin(twoPi * frequency * 2.0 * t) * std::exp(-t / 0.6);
        // After 6 seconds the decay alone still leaves about 2% of the level, so the cut would
        // click without tailFade.
        double envelope = (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 1.5) * tailFade(i, count);
        float s = static_cast<float>((body + shimmer) * envelope) * gain;
        out.add(first + i, s * gl, s * gr);
    }
}

void addPluck(StereoLoop& out, int note, double start, float gain, float pan)
{
    double frequency = midiFrequency(static_cast<float>(note));
    float gl, gr;
    panGains(pan, gl, gr);
    std::int64_t first = frameAt(start);
    std::int64_t count = frameAt(3.0);
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double phase = twoPi * frequency * t;
        // The higher the harmonic, the faster it dies, so the pluck starts bright and ends as
        // almost a pure sine.
        double v = std::sin(phase) * std::exp(-t / 0.8) + 0.35 * std::sin(2 * phase) * std::exp(-t / 0.35)
            + 0.12 * std::sin(3 * phase) * std::exp(-t / 0.18);
        float s = static_cast<float>(v * (1.0 - std::exp(-t / 0.006)) * tailFade(i, count)) * gain;
        out.add(first + i, s * gl, s * gr);
    }
}

void addDrip(StereoLoop& out, double start, float pitch, float gain, float pan)
{
    float gl, gr;
    panGains(pan, gl, gr);
    std::int64_t first = frameAt(start);
    std::int64_t count = frameAt(0.35);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // The pitch shoots up from pitch towards 2.4 times pitch, with about 63% of the climb done
        // in 18 milliseconds.
        double frequency = pitch * (1.0 + 1.4 * (1.0 - std::exp(-t / 0.018)));
        // Adding up the phase keeps the wave continuous while the frequency moves; multiplying the
        // current frequency by t would bend the pitch wrongly.
        phase += twoPi * frequency / sampleRate;
        double envelope = (1.0 - std::exp(-t / 0.0015)) * std::exp(-t / 0.045) * tailFade(i, count);
        float s = static_cast<float>(std::sin(phase) * envelope) * gain;
        out.add(first + i, s * gl, s * gr);
    }
}

void addCaveAir(StereoLoop& out, float gain, double period, std::uint32_t seed)
{
    std::size_t frames = out.frames();
    Random random(seed);
    std::vector<float> noise[2];
    // Each channel gets its own noise, so the rumble spreads across the stereo field instead of
    // sitting in the middle.
    for (auto& channel : noise) {
        channel.resize(frames);
        for (float& v : channel)
            v = random.rangeFloat(-1.0f, 1.0f);
    }
    // Two one-pole low-passes leave a dark rumble; run around the loop so it has no seam.
    const float a = 1.0f - std::exp(-6.2831853f * 180.0f / sampleRate);
    for (int c = 0; c < 2; ++c) {
        float s1 = 0, s2 = 0;
        std::vector<float>& channel = noise[c];
        twice(frames, [&](std::size_t i, bool keep) {
            s1 += (channel[i] - s1) * a;
            s2 += (s1 - s2) * a;
            if (keep) {
                double t = static_cast<double>(i) / sampleRate;
                // Swells between 0.1 and 1.0, with the channels 1.3 radians apart so that the air
                // drifts from side to side. The loop should last a whole number of periods, or the
                // swell would jump at the seam.
                double swell = 0.55 + 0.45 * std::sin(twoPi * t / period + c * 1.3);
                (c == 0 ? out.left : out.right)[i] += static_cast<float>(s2 * swell) * gain;
            }
        });
    }
}

void pingPongDelay(StereoLoop& loop, double seconds, float feedback, float wet)
{
    std::size_t frames = loop.frames();
    // seconds must come to at least one frame, because the position below is taken modulo this
    // length.
    std::size_t length = static_cast<std::size_t>(frameAt(seconds));
    std::vector<float> lineL(length, 0.0f), lineR(length, 0.0f);
    StereoLoop result(frames);
    std::size_t position = 0;
    float dampL = 0, dampR = 0;
    const float damping = 1.0f - std::exp(-6.2831853f * 3200.0f / sampleRate);
    twice(frames, [&](std::size_t i, bool keep) {
        // The input enters the left line as mono. With a delay of 0.4 seconds and feedback 0.5,
        // the first echo is on the left at 0.4, the next on the right at 0.8 with half the level,
        // then left again at 1.2 with a quarter. Feedback must stay below 1 for the echoes to die
        // away.
        float outL = lineL[position], outR = lineR[position];
        // A low-pass at 3200 Hz sits in the feedback path only, so each repeat is duller than the
        // one before, while the first echo is heard undamped.
        dampL += (outL - dampL) * damping;
        dampR += (outR - dampR) * damping;
        // Each echo crosses to the other side.
        lineL[position] = (loop.left[i] + loop.right[i]) * 0.5f + dampR * feedback;
        lineR[position] = dampL * feedback;
        position = (position + 1) % length;
        if (keep) {
            result.left[i] = loop.left[i] + outL * wet;
            result.right[i] = loop.right[i] + outR * wet;
        }
    });
    loop = result;
}

namespace {

// A delay line that feeds back through a low-pass, repeating its input every buffer.size() frames.
// The buffer must be sized before the first call. Higher damping makes the repeats lose their
// treble sooner; at 0 they keep it.
struct Comb {
    std::vector<float> buffer;
    std::size_t position = 0;
    float store = 0;
    float process(float input, float feedback, float damping)
    {
        float output = buffer[position];
        store = output * (1 - damping) + store * damping;
        buffer[position] = input + store * feedback;
        position = (position + 1) % buffer.size();
        return output;
    }
};

// Multiplies echoes: an input of 1 comes out at once as -1, then as 1, 0.5, 0.25 and so on, one
// buffer length apart. The buffer must not be empty.
struct AllPass {
    std::vector<float> buffer;
    std::size_t position = 0;
    float process(float input)
    {
        float delayed = buffer[position];
        float output = delayed - input;
        buffer[position] = input + delayed * 0.5f;
        position = (position + 1) % buffer.size();
        return output;
    }
};

} // namespace

void cavernReverb(StereoLoop& loop, float roomSize, float damping, float dry, float wet)
{
    // Mutually prime comb and all-pass lengths, the right channel's a little longer.
    const std::array<int, 8> combLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const std::array<int, 4> allPassLengths = {556, 441, 341, 225};
    // Added to the right channel's lengths, so its first comb has 1139 frames against 1116. Both
    // sides get the same mono input, and this difference alone makes the reverb stereo.
    const int spread = 23;
    std::array<Comb, 8> combs[2];
    std::array<AllPass, 4> allPasses[2];
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 8; ++k)
            combs[c][k].buffer.assign(static_cast<std::size_t>(combLengths[k] + c * spread), 0.0f);
        for (int k = 0; k < 4; ++k)
            allPasses[c][k].buffer.assign(static_cast<std::size_t>(allPassLengths[k] + c * spread), 0.0f);
    }
    std::size_t frames = loop.frames();
    StereoLoop result(frames);
    twice(frames, [&](std::size_t i, bool keep) {
        // Kept small because eight combs are summed and each builds up. With roomSize 0.9 a steady
        // input grows tenfold in a comb, so 0.03 from two full channels becomes 0.03 * 10 * 8 =
        // 2.4.
        float input = (loop.left[i] + loop.right[i]) * 0.015f;
        float out[2];
        for (int c = 0; c < 2; ++c) {
            float sum = 0;
            // The combs run side by side on the same input, then the all-passes run one after
            // another on their sum. roomSize is the combs' feedback and must be below 1, or the
            // tail would never fade.
            for (Comb& comb : combs[c])
                sum += comb.process(input, roomSize, damping);
            for (AllPass& pass : allPasses[c])
                sum = pass.process(sum);
            out[c] = sum;
        }
        if (keep) {
            result.left[i] = loop.left[i] * dry + out[0] * wet;
            result.right[i] = loop.right[i] * dry + out[1] * wet;
        }
    });
    loop = result;
}

void highPass(StereoLoop& loop, float cutoffHz)
{
    const float a = std::exp(-6.2831853f * cutoffHz / sampleRate);
    for (std::vector<float>* channel : {&loop.left, &loop.right}) {
        std::vector<float>& x = *channel;
        std::vector<float> y(x.size());
        // The frame before the first is the loop's last one, so no false step arises at the start.
        // The loop must not be empty.
        float previousIn = x.back(), previousOut = 0;
        twice(x.size(), [&](std::size_t i, bool keep) {
            // Only changes in the input get through. A constant offset gives a difference of 0,
            // and what is left of it shrinks by the factor a each frame.
            float out = a * (previousOut + x[i] - previousIn);
            previousIn = x[i];
            previousOut = out;
            if (keep)
                y[i] = out;
        });
        x = y;
    }
}

namespace {

// Frames for a voice that decays with time constant decay to about -80 dB.
std::int64_t decayFrames(double decay)
{
    return frameAt(decay * 9.2);
}

// A resonant state-variable filter, as a band-pass and a low-pass of one input.
struct StateVariable {
    double low = 0, band = 0;
    void process(double input, double cutoffHz, double damping)
    {
        // Capping the cutoff at a sixth of the sample rate keeps f at 1 or less, since 2 * sin(pi
        // / 6) is 1; far higher values would make the filter unstable.
        const double f = 2.0 * std::sin(3.141592653589793 * std::min(cutoffHz, sampleRate / 6.0) / sampleRate);
        // The order matters: low takes the previous band, and high then takes the new low.
        low += f * band;
        const double high = input - low - damping * band;
        band += f * high;
    }
};

} // namespace

void addNoiseSweep(StereoLoop& out, double start, double length, double attack, float fromHz, float toHz,
    float resonance, float gain, std::uint64_t seed)
{
    Random random(seed);
    StateVariable filter;
    const std::int64_t first = frameAt(start);
    const std::int64_t count = frameAt(length);
    // The filter wants the inverse of the resonance, so a higher resonance rings longer and
    // narrower. The floor of 0.5 limits the damping to 2.
    const double damping = 1.0 / std::max(0.5f, resonance);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double progress = t / length;
        // The glide is even in pitch, not in hertz.
        const double centre = fromHz * std::pow(static_cast<double>(toHz) / fromHz, progress);
        filter.process(random.rangeDouble(-1.0, 1.0), centre, damping);
        const double swell = t < attack ? 0.5 - 0.5 * std::cos(3.141592653589793 * t / attack) : 1.0;
        // A squared fall from the end of the attack to 0 at length. With attack 0.1 and length
        // 0.5, the level at 0.3 is 0.25. attack should be shorter than length, or the fall never
        // begins.
        const double fall = t < attack ? 1.0 : std::pow(1.0 - (t - attack) / (length - attack), 2.0);
        // The band output peaks at about 1 / damping, so multiplying by damping keeps the loudness
        // similar at any resonance.
        const float s = static_cast<float>(filter.band * damping * swell * fall) * gain;
        out.add(first + i, s, s);
    }
}

void addNoiseBurst(StereoLoop& out, double start, double decay, float cutoffHz, float gain, std::uint64_t seed)
{
    Random random(seed);
    const float a = 1.0f - std::exp(-6.2831853f * cutoffHz / sampleRate);
    float s1 = 0, s2 = 0;
    const std::int64_t first = frameAt(start);
    const std::int64_t count = decayFrames(decay);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Two low-passes in a row cut the hiss above cutoffHz more steeply than one would.
        s1 += (random.rangeFloat(-1.0f, 1.0f) - s1) * a;
        s2 += (s1 - s2) * a;
        const double envelope = (1.0 - std::exp(-t / 0.0008)) * std::exp(-t / decay) * tailFade(i, count);
        const float s = static_cast<float>(s2 * envelope) * gain;
        out.add(first + i, s, s);
    }
}

void addThump(StereoLoop& out, double start, float fromHz, float toHz, double decay, float gain)
{
    const std::int64_t first = frameAt(start);
    const std::int64_t count = decayFrames(decay);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The pitch drops twice as fast as the level. From 150 to 50 Hz with decay 0.2, it is at
        // about 87 Hz after 0.1 seconds, so the punch comes first and the low tone rings on.
        const double frequency = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5));
        phase += twoPi * frequency / sampleRate;
        const double envelope = (1.0 - std::exp(-t / 0.0015)) * std::exp(-t / decay) * tailFade(i, count);
        const float s = static_cast<float>(std::sin(phase) * envelope) * gain;
        out.add(first + i, s, s);
    }
}

void addChime(StereoLoop& out, float note, double start, double decay, float brightness, float gain)
{
    const double frequency = midiFrequency(note);
    const std::int64_t first = frameAt(start);
    const std::int64_t count = decayFrames(decay);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Works as in addBell, but the overtones fade in proportion to decay, so short and long
        // chimes keep the same character. The 0.15 leaves a little colour in the tail.
        const double index = brightness * std::exp(-t / (decay * 0.4)) + 0.15;
        const double modulator = std::sin(twoPi * frequency * 3.5 * t) * index;
        const double body = std::sin(twoPi * frequency * t + modulator);
        const double shimmer = 0.25 * std::sin(twoPi * frequency * 2.0 * t) * std::exp(-t / (decay * 0.5));
        const double envelope = (1.0 - std::exp(-t / 0.002)) * std::exp(-t / decay) * tailFade(i, count);
        const float s = static_cast<float>((body + shimmer) * envelope) * gain;
        out.add(first + i, s, s);
    }
}

void addTick(StereoLoop& out, double start, float frequency, double decay, float gain)
{
    const std::int64_t first = frameAt(start);
    const std::int64_t count = decayFrames(decay);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The pitch sags evenly by 15% over the tick's whole length of 9.2 decays, from 2000 Hz to
        // 1700 for example.
        phase += twoPi * frequency * (1.0 - 0.15 * t / (decay * 9.2)) / sampleRate;
        // The rise takes well under a millisecond, which gives a sharp click while still starting
        // from 0.
        const double envelope = (1.0 - std::exp(-t / 0.0004)) * std::exp(-t / decay) * tailFade(i, count);
        const float s = static_cast<float>(std::sin(phase) * envelope) * gain;
        out.add(first + i, s, s);
    }
}

} // namespace gen
