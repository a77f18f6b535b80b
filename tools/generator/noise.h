#pragma once

// Our own integer random numbers and value noise: the artwork and the music must come out
// byte for byte the same on every run, so nothing here depends on the standard library's
// generators or on the time.

#include <cstdint>

class Random {
public:
    explicit Random(std::uint64_t seed)
        : state(seed)
    { }

    // splitmix64: one multiply-xorshift chain per number.
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }
    float range(float low, float high) { return low + (high - low) * uniform(); }
    // In [0, count).
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }

private:
    std::uint64_t state;
};

// A hash of integer lattice coordinates, in [0, 1).
float latticeValue(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1); period (in lattice cells) wraps both axes when above 0.
float valueNoise(float x, float y, std::uint32_t seed, int period = 0);
// Sum of octaves of value noise, each twice the frequency and half the amplitude; in [0, 1).
float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int period = 0);
