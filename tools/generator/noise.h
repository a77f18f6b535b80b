#pragma once

// Lattice noise for the artwork and the caves. Two bases, both deterministic in their seed
// (integer hashes, no library randomness):
//
// - value noise: smoothed random values at the lattice points, in [0, 1). Soft, blobby
//   variation; the artwork's slate, rock and metal.
// - gradient noise: random slopes at the lattice points, about [-1, 1] and 0 on average.
//   Finer, more even detail; the caves' walls, plan and rock.
//
// and cellular noise for the caves' columns, crystals and spots.

#include <cstdint>

namespace gen {

enum class NoiseBasis { value, gradient };

// How many octaves a fractal noise sums, each twice the frequency and half the weight of
// the one before. A type of its own, as is Wavelength, so that neither can be passed where
// the other or the seed belongs.
struct Octaves {
    explicit constexpr Octaves(int count) : count(count) {}
    int count;
};

// The size of the first octave's lattice cell, in the caller's units.
struct Wavelength {
    explicit constexpr Wavelength(float size) : size(size) {}
    float size;
};

struct FractalNoise {
    NoiseBasis basis;
    Octaves octaves;
    std::uint32_t seed;
    // With a wavelength of 1, coordinates are in lattice cells: value noise is sampled so,
    // its callers scaling their pixels themselves.
    Wavelength wavelength{1.0f};
};

// The sum of the octaves, normalised by their weights: in [0, 1) for value noise, about
// [-1, 1] for gradient noise.
float fractalNoise(float x, float y, const FractalNoise& noise);

// One octave of gradient noise with a lattice spacing of 1, about [-1, 1].
float gradientNoise(float x, float y, std::uint32_t seed);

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

} // namespace gen
