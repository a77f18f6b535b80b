#include "noise.h"

#include <cmath>

namespace gen {

namespace {

// The two bases were tuned with different hashes; each keeps its own, or every picture
// and cave would change.

// Value noise's hash of a lattice point, in [0, 1).
float latticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u
        ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Gradient and cellular noise's 32-bit hash of a lattice point.
std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed ^ 0x27D4EB2Fu;
    h ^= std::uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    float fx = std::floor(x);
    float fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = latticeValue(ix, iy, seed);
    float b = latticeValue(ix + 1, iy, seed);
    float c = latticeValue(ix, iy + 1, seed);
    float d = latticeValue(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Sixteen unit gradients around the circle, so that no axis is favoured.
constexpr float gradients[16][2] = {
    {1.0f, 0.0f},
    {0.92388f, 0.38268f},
    {0.70711f, 0.70711f},
    {0.38268f, 0.92388f},
    {0.0f, 1.0f},
    {-0.38268f, 0.92388f},
    {-0.70711f, 0.70711f},
    {-0.92388f, 0.38268f},
    {-1.0f, 0.0f},
    {-0.92388f, -0.38268f},
    {-0.70711f, -0.70711f},
    {-0.38268f, -0.92388f},
    {0.0f, -1.0f},
    {0.38268f, -0.92388f},
    {0.70711f, -0.70711f},
    {0.92388f, -0.38268f},
};

float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float corner(std::int32_t ix, std::int32_t iy, float dx, float dy, std::uint32_t seed)
{
    const float* g = gradients[latticeHash(ix, iy, seed) & 15u];
    return g[0] * dx + g[1] * dy;
}

// Each octave reads its own field; the seed steps differ for the same reason as the hashes.
std::uint32_t octaveSeedStep(NoiseBasis basis)
{
    return basis == NoiseBasis::value ? 101u : 0x9E3779B9u;
}

} // namespace

float gradientNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = std::int32_t(fx);
    const auto iy = std::int32_t(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);
    const float a = corner(ix, iy, dx, dy, seed);
    const float b = corner(ix + 1, iy, dx - 1.0f, dy, seed);
    const float c = corner(ix, iy + 1, dx, dy - 1.0f, seed);
    const float d = corner(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f, seed);
    const float top = a + (b - a) * u;
    const float bottom = c + (d - c) * u;
    // Gradient noise peaks near 0.7; stretch it to about [-1, 1].
    return (top + (bottom - top) * v) * 1.4f;
}

float fractalNoise(float x, float y, const FractalNoise& noise)
{
    // The weights start at 1 and the frequency at 1 / wavelength; both change by exact
    // powers of two, so the result is the same to the bit whichever they start from.
    float frequency = 1.0f / noise.wavelength.size;
    float amplitude = 1.0f;
    float sum = 0.0f;
    float norm = 0.0f;
    const std::uint32_t step = octaveSeedStep(noise.basis);
    for (int i = 0; i < noise.octaves.count; ++i) {
        const std::uint32_t seed = noise.seed + std::uint32_t(i) * step;
        const float sx = x * frequency;
        const float sy = y * frequency;
        sum += amplitude * (noise.basis == NoiseBasis::value ? valueNoise(sx, sy, seed) : gradientNoise(sx, sy, seed));
        norm += amplitude;
        frequency *= 2.0f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

CellSample cellNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = std::int32_t(fx);
    const auto iy = std::int32_t(fy);
    CellSample best{1e9f, 1e9f, 0, 0.0f, 0.0f};
    float nearest2 = 1e9f;
    float second2 = 1e9f;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const std::uint32_t h = latticeHash(ix + ox, iy + oy, seed);
            const float px = fx + float(ox) + 0.1f + 0.8f * float(h & 0xFFFFu) * (1.0f / 65536.0f);
            const float py = fy + float(oy) + 0.1f + 0.8f * float(h >> 16) * (1.0f / 65536.0f);
            const float d2 = (px - x) * (px - x) + (py - y) * (py - y);
            if (d2 < nearest2) {
                second2 = nearest2;
                nearest2 = d2;
                best.cell = h;
                best.pointX = px;
                best.pointY = py;
            } else if (d2 < second2) {
                second2 = d2;
            }
        }
    }
    best.nearest = std::sqrt(nearest2);
    best.second = std::sqrt(second2);
    return best;
}

} // namespace gen
