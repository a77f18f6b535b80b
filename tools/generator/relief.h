#pragma once

// Sprites are built as relief: flat colours (albedo) with a height and a shininess per pixel.
// The height field gives the normal map for the lit program, and, for the sprites drawn
// unlit, the shading painted into the colours, so both agree about the shape.

#include "raster.h"

#include <functional>

namespace gen {

using HeightProfile = std::function<float(float x, float y)>;

struct Relief {
    Canvas albedo;
    Plane height;
    Plane shininess;
    Plane solid;

    Relief(int width, int height);
    // Lays a part over what is there: its colour, its height (in pixels) and its shininess
    // replace the old ones by its coverage.
    void add(const Plane& cover, const Paint& colour, const HeightProfile& profile, float shine);
    void add(const Plane& cover, const Rgba& colour, const HeightProfile& profile, float shine);
};

// Light from the upper left, for the colours of unlit sprites.
struct BakedLight {
    float ambient = 0.5f;
    float diffuse = 0.75f;
    float specular = 0.6f;
    float shininess = 18.0f;
};

Canvas shade(const Relief& relief, const BakedLight& light);

// Height profiles.
HeightProfile domeProfile(float cx, float cy, float radius, float peak, float base = 0);
HeightProfile ellipseDomeProfile(float cx, float cy, float rx, float ry, float peak, float base = 0);
// Flat top at peak with a bevel of the given width down to base at the shape's edge.
HeightProfile bevelProfile(const Distance& shape, float bevel, float peak, float base = 0);
HeightProfile flatProfile(float level);

} // namespace gen
