#pragma once

#include "cave_graph.h"
#include "cave_layout.h"

#include <vector>

namespace gen {

// Placing a cave's objects in its carved open space.

// A place on the way where a block will cross it.
struct Gate {
    Vec centre;
    // The block moves up and down, across a passage that runs sideways.
    bool vertical;
};

// Up to count places spread along the way (centre-line points a few pixels apart), each
// with the axis on which a block crosses the open space there on the shortest track; none
// near the start or the exit, and none close to another.
std::vector<Gate> chooseGates(
    const std::vector<std::uint8_t>& open, const std::vector<Vec>& route, int count, Random& random);

// The best spot within reach of a wished-for point: the marker run in open space, at least
// least clearance if possible, and the most clearance, nearer the wish counting a little.
CavePixel settleObject(const CaveLayout& layout, Vec wish, float reach, float least);

// Puts a block in each gate whose track (the free run through it along the block's axis)
// has a sensible length and whose sweep keeps clear of the start, the exit and the pickups.
void placeBlocks(CaveLayout& layout, const std::vector<Gate>& gates, Random& random);

// Clearance of the layout at a pixel.
float clearanceAt(const CaveLayout& layout, CavePixel p);

} // namespace gen
