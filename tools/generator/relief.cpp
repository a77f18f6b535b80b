/*
 * Sprite parts are layered into a Relief pixel by pixel, and the finished stack is then turned
 * into shaded colours. Each add blends a part over the earlier ones by its coverage, so parts have
 * to come in order from the lowest to the topmost. The profile functions return closures that give
 * a height at any point, which add samples at pixel centres. shade reads the heights back as
 * slopes, so it must run after the last add.
 */
#include "relief.h"

#include <algorithm>
#include <cmath>

namespace gen {

Relief::Relief(int width, int height)
    : albedo(width, height),
      height(width, height),
      shininess(width, height),
      solid(width, height)
{}

void Relief::add(const Plane& cover, const Paint& colour, const HeightProfile& profile, float shine)
{
    for (int y = 0; y < albedo.height; ++y)
        for (int x = 0; x < albedo.width; ++x) {
            float c = cover.at(x, y);
            if (c <= 0)
                continue;
            float px = x + 0.5f;
            float py = y + 0.5f;
            albedo.blend(x, y, colour(px, py), c);
            // Moves the old height towards the profile's by the coverage: 2 under a profile of 6
            // at half coverage becomes 4.
            height.at(x, y) += (profile(px, py) - height.at(x, y)) * c;
            shininess.at(x, y) += (shine - shininess.at(x, y)) * c;
            // The maximum, not the sum, so two half-covered edges stay at 0.5.
            solid.at(x, y) = std::max(solid.at(x, y), c);
        }
}

void Relief::add(const Plane& cover, const Rgba& colour, const HeightProfile& profile, float shine)
{
    add(
        cover, [colour](float, float) { return colour; }, profile, shine);
}

Canvas shade(const Relief& relief, const BakedLight& light)
{
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    // The viewer looks straight along z, so adding 1 to the unit light's z and normalising gives
    // the half vector for the highlight.
    float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl;
    hy /= hl;
    hz /= hl;
    const Plane& h = relief.height;
    Canvas result(relief.albedo.width, relief.albedo.height);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            Rgba base = relief.albedo.get(x, y);
            if (base.a <= 0)
                continue;
            float dx = (h.at(std::min(x + 1, h.width - 1), y) - h.at(std::max(x - 1, 0), y)) * 0.5f;
            float dy = (h.at(x, std::min(y + 1, h.height - 1)) - h.at(x, std::max(y - 1, 0))) * 0.5f;
            float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
            float nx = -dx / nl, ny = -dy / nl, nz = 1.0f / nl;
            float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
            float highlight = std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), light.shininess) * light.specular
                * relief.shininess.at(x, y);
            float k = light.ambient + light.diffuse * diffuse;
            // Alpha is 1 because base.a already goes to blend as the coverage.
            Rgba lit{base.r * k + highlight, base.g * k + highlight, base.b * k + highlight, 1.0f};
            result.blend(x, y, lit, base.a);
        }
    return result;
}

HeightProfile domeProfile(float cx, float cy, float radius, float peak, float base)
{
    return [=](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / radius;
        // Past the radius the clamp keeps the root real and leaves the base height.
        return base + peak * std::sqrt(std::max(0.0f, 1.0f - d * d));
    };
}

HeightProfile ellipseDomeProfile(float cx, float cy, float rx, float ry, float peak, float base)
{
    return [=](float x, float y) {
        float dx = (x - cx) / rx;
        float dy = (y - cy) / ry;
        return base + peak * std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
    };
}

HeightProfile bevelProfile(const Distance& shape, float bevel, float peak, float base)
{
    return [=](float x, float y) {
        float inside = -shape(x, y);
        // The bevel must be above zero. Halfway in, t is 0.5 and the root of 0.75 gives about 87
        // percent of the rise.
        float t = clamp01(inside / bevel);
        // A rounded bevel: steep at the rim, easing into the flat top.
        return base + (peak - base) * std::sqrt(t * (2.0f - t));
    };
}

HeightProfile flatProfile(float level)
{
    return [=](float, float) { return level; };
}

} // namespace gen
