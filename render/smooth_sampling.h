#pragma once

#include <cstdint>

// Linear filtering for a picture drawn larger than its pixels. The textures themselves keep
// the nearest sampling every contact test relies on; while a picture is drawn, sampler
// objects on the two texture units stand in for it. Where the driver has no sampler
// objects, create fails and pictures are drawn with the textures' own sampling.
class SmoothSampling {
public:
    SmoothSampling() = default;
    SmoothSampling(const SmoothSampling&) = delete;
    SmoothSampling& operator=(const SmoothSampling&) = delete;

    // Makes the samplers in the current context; false when the driver cannot.
    bool create();

    // Samples units 0 and 1 linearly, clamped to the edge, or with mirrored repeat (the
    // cave's walls); end gives them back to the textures' own sampling.
    void begin(bool mirrored);
    void end();

    bool ready() const { return clamped != 0; }

private:
    std::uint32_t clamped = 0;
    std::uint32_t mirrored = 0;
};
