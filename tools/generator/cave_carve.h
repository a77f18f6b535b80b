#pragma once

#include "cave_graph.h"

#include <cstdint>
#include <vector>

namespace gen {

// Cutting a cave plan into a mask of open space (1) and rock (0), size by size pixels.

// Opens every chamber and passage of the plan, roughens the walls with noise and leaves
// the pillars of the caverns standing. Rock fills a band along the map's edge.
std::vector<std::uint8_t> carvePlan(const CaveGraph& graph, const CaveShapeParams& params, std::uint32_t noiseSeed);

// Opens a roughened disc of open space for each room (the same wall noise as carvePlan).
void openRooms(std::vector<std::uint8_t>& open, const std::vector<Chamber>& rooms, const CaveShapeParams& params,
    std::uint32_t noiseSeed);

// Raises a roughened pillar of rock (the same wall noise as carvePlan, a little tamer) with
// its middle at centre.
void raisePillar(
    std::vector<std::uint8_t>& open, Vec centre, float radius, const CaveShapeParams& params, std::uint32_t noiseSeed);

// Grows stalactites from ceilings and stalagmites from floors where the passage is wide
// enough to keep leastRouteClearance beside them, and none within keepClear (the rooms of
// the objects, grown by a margin). clearance is the distance to rock of every open pixel
// of the mask before growing.
void growFormations(std::vector<std::uint8_t>& open, const std::vector<float>& clearance,
    const std::vector<Chamber>& keepClear, const CaveShapeParams& params, Random& random);

// Keeps only the open space connected to the pixel at startIndex, and opens rock specks
// too small to be pillars.
void tidyOpenSpace(std::vector<std::uint8_t>& open, int startIndex);

// Distance from every pixel to the nearest pixel of the mask equal to target, in pixels.
std::vector<float> distanceTo(const std::vector<std::uint8_t>& open, std::uint8_t target);

} // namespace gen
