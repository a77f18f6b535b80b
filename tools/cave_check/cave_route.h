#pragma once

#include <cstdint>
#include <vector>

// The widest way through a cave, searched on a coarse grid of cells over a clearance field
// (the distance from each open pixel to the nearest wall, in pixels). Shared by the cave
// generator, which checks its own caves, and the cave checker.

struct ClearanceGrid {
    int cell = 1; // pixels per cell side
    int columns = 0; // cells across
    int rows = 0; // cells down
    // Per cell, the least clearance of its pixels: a ship whose centre is anywhere in the
    // cell has at least this much room.
    std::vector<float> clearance;
};

// Builds the coarse grid over a width by height clearance field.
ClearanceGrid coarseClearance(const std::vector<float>& clearance, int width, int height, int cell);

struct WidestRoute {
    bool found = false;
    // The least clearance along the route, in pixels (0 when not found).
    float narrowest = 0.0f;
    // The route's length through the cell centres, in pixels.
    float length = 0.0f;
    // The cells of the route, from the first to the last.
    std::vector<int> cells;
};

// The route between two pixels whose narrowest point is as wide as possible, moving between
// the eight neighbouring cells. Cells with less clearance than least are never entered;
// when either end lies in such a cell or no route exists, found is false.
WidestRoute findWidestRoute(const ClearanceGrid& grid, int fromX, int fromY, int toX, int toY, float least);

// Marks (1) every cell reachable from a pixel through cells with at least least clearance.
std::vector<std::uint8_t> reachableCells(const ClearanceGrid& grid, int fromX, int fromY, float least);
