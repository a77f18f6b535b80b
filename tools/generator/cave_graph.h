#pragma once

#include "cave_layout.h"
#include "random.h"

#include <cmath>
#include <vector>

namespace gen {

// The plan of a cave before it is carved: chambers on a jittered grid joined by curved
// passages, bent as a whole by a smooth displacement so that no row or column of the grid
// stays straight.

struct Vec {
    float x;
    float y;
};

inline Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s)
{
    return {a.x * s, a.y * s};
}
inline float length(Vec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

struct Chamber {
    Vec centre;
    float radius;
    // A rock pillar in the middle of a large chamber (0 for none), so that its middle
    // stays within reach of the hook.
    float pillarRadius;
};

struct Passage {
    int from;
    int to;
    // Centre line samples and the radius at each, from chamber `from` to chamber `to`.
    std::vector<Vec> points;
    std::vector<float> radii;
};

struct CaveGraph {
    std::vector<Chamber> chambers;
    std::vector<Passage> passages;
    // For each chamber, the passages that touch it.
    std::vector<std::vector<int>> links;
    // The start's runway, from its dead end rightwards: chambers on one straight line
    // (empty when the cave has none).
    std::vector<int> runway;
};

// Lays out chambers and passages for the parameters, the runway (if the parameters ask for
// one) in grid row runwayRow. The smallest passage radius is
// params.tunnelRadius * (1 - params.radiusVariation).
CaveGraph buildCaveGraph(const CaveShapeParams& params, int runwayRow, Random& random);

} // namespace gen
