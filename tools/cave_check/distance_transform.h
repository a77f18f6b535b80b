#pragma once

#include <cstdint>
#include <vector>

// Exact Euclidean distance transform of a square-grid mask, shared by the cave generator
// (rock depth, shadows) and the cave checker (clearance).
//
// For every cell, the squared distance in cells to the nearest cell whose mask value equals
// target. Cells are row-major, width by height. When no cell holds target, every distance
// is a large value (above any real squared distance on the grid).
std::vector<float> squaredDistanceTo(const std::vector<std::uint8_t>& mask, int width, int height, std::uint8_t target);
