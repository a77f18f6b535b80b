#pragma once

#include <cstdint>

// Deterministic randomness for the caves: the same seed gives the same numbers on every run
// and every machine (integer arithmetic only; no library distributions, clocks or
// addresses).

// splitmix64: a small, well-mixed sequence for layout decisions.
class CaveRandom {
public:
    explicit CaveRandom(std::uint64_t seed)
        : state(seed)
    { }

    std::uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [low, high).
    double range(double low, double high);
    // Uniform integer in [0, count); count > 0.
    int below(int count);

private:
    std::uint64_t state;
};

// A 32-bit hash of a lattice point and a seed, for noise and per-cell choices.
std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// The same hash as a float in [0, 1).
float latticeUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth gradient noise with a lattice spacing of 1, roughly in [-1, 1].
float gradientNoise(float x, float y, std::uint32_t seed);

// Sum of octaves of gradient noise; wavelength is the size of the first octave in pixels.
// Scaled so that the result stays roughly in [-1, 1].
float fractalNoise(float x, float y, float wavelength, int octaves, std::uint32_t seed);

// Cellular noise: one jittered feature point per unit cell. nearest and second are the
// distances (in cells) to the nearest and second-nearest point; cell identifies the
// nearest point's cell, and (pointX, pointY) is that point.
struct CellSample {
    float nearest;
    float second;
    std::uint32_t cell;
    float pointX;
    float pointY;
};
CellSample cellNoise(float x, float y, std::uint32_t seed);
