#pragma once

// The generator's one source of random numbers. The artwork, the caves and the music must
// come out byte for byte the same on every run and every machine, so nothing here depends
// on the standard library's generators, the time or addresses: a seed gives one sequence.

#include <cstdint>

namespace gen {

// splitmix64: one add and a multiply-xorshift chain per number.
//
// The artwork and the music were tuned with single-precision draws and integers taken from
// the low bits, the caves with double-precision draws and integers from the high bits. Both
// are kept, under names that say which, since changing either would change every file made
// from it.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // In [0, 1), from the top 24 bits.
    float unitFloat() { return static_cast<float>(next() >> 40) / 16777216.0f; }
    // In [low, high), from unitFloat.
    float rangeFloat(float low, float high) { return low + (high - low) * unitFloat(); }
    // In [0, count), the whole number reduced modulo count; count > 0.
    int lowBitsBelow(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }

    // In [0, 1), from the top 53 bits.
    double unitDouble() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // In [low, high), from unitDouble.
    double rangeDouble(double low, double high) { return low + (high - low) * unitDouble(); }
    // In [0, count), the top 31 bits reduced modulo count; count > 0.
    int highBitsBelow(int count) { return static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(count)); }

private:
    std::uint64_t state;
};

} // namespace gen
