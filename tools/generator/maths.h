#pragma once

// Small arithmetic helpers every part of the generator shares. Each is written out once,
// with its operations in a fixed order, because the generated files must come out byte
// for byte the same: two copies of a helper that differ in a rounding would drift apart.

#include <algorithm>

namespace gen {

constexpr float pi = 3.14159265f;

// v limited to [0, 1]. A NaN comes out as 0, which keeps it out of the pixels.
inline float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Hermite step: 0 at or below edge0, 1 at or above edge1, smooth in between.
inline float smoothstep(float edge0, float edge1, float v)
{
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace gen
