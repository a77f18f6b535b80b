#pragma once

#include "game/layout.h"
#include <cstdint>
#include <vector>

namespace gen {

// The shape of a cave: which map pixels are open space, and where its objects sit.
//
// A cave is a spanning tree of chambers on a bent, jittered grid, joined by curved passages
// of varying width, with a few extra passages that close loops, pillars in the largest
// chambers and stalactites and stalagmites wherever they leave room to pass. The ship
// starts at the dead end of a straight runway along one row and leaves at the chamber
// farthest from it; pickups wait on the way or in dead ends; moving blocks cross the way,
// past the runway, in widened gates.

constexpr int caveMapSize = 2048;

// The least clearance (distance from the centre of the way to the nearest wall) that every
// cave keeps along its way from start to exit, in map pixels: twice the ship's half-width
// of 0.01 level units, plus a pixel or two for rounding.
constexpr float leastRouteClearance = 43.0f;

// The ship's half-width in map pixels.
constexpr float shipHalfWidth = ::layout::halfSideInLevel(::layout::shipScale) * caveMapSize;

struct CaveShapeParams {
    std::uint64_t seed;
    int gridColumns;
    int gridRows;
    // Half-width of a passage, in map pixels, before variation and wall noise.
    float tunnelRadius;
    // Largest relative change of a passage's radius along its length.
    float radiusVariation;
    // Amplitude of the wall roughness, in map pixels.
    float wallNoise;
    // Grid neighbours joined beyond the spanning tree.
    int extraLoops;
    // Share of the chambers (besides start, exit and pickup chambers) that open into
    // caverns with a pillar.
    float cavernShare;
    // How many stalactites and stalagmites to try to grow.
    int formationCount;
    int blockCount;
    int pickupCount;
    // Half-width of the widened passage where a block crosses the way.
    float gateRadius;
    // The start's runway: this many chambers of one grid row, from a dead end in the first
    // column, laid on one straight line and joined by straight passages of runwayRadius, so
    // that the ship's first drift runs along them with rock above and below in reach of
    // the hook (at least two chambers).
    int runwayChambers = 2;
    float runwayRadius = 0.0f;
    // The passes the ship drifts from its start, with no click, before it first touches
    // rock: the start is chosen where it drifts at least this long.
    int leastFreeDrift = 0;
    // Whether the first pickup waits on the way from start to exit rather than in a dead
    // end, so that the player passes it.
    bool pickupOnWay = false;
};

struct CavePixel {
    int x;
    int y;
};

struct CaveBlockSite {
    CavePixel marker;
    std::uint8_t code;
};

struct CaveLayout {
    int size = caveMapSize;
    // 1 for open space, 0 for rock; row-major, size by size.
    std::vector<std::uint8_t> open;
    // Distance from each open pixel to the nearest rock pixel (0 inside rock), in pixels.
    std::vector<float> clearance;
    // Distance from each rock pixel to the nearest open pixel (0 in open space), in pixels.
    std::vector<float> depth;
    CavePixel start{};
    CavePixel exit{};
    std::vector<CavePixel> pickups;
    std::vector<CaveBlockSite> blocks;
    // Whether one click of the hook can save the ship from the first rock it drifts into,
    // after a drift of at least leastFreeDrift passes.
    bool startSaved = false;
    // The clearance at the narrowest point of the widest way from start to exit, in pixels
    // (0 when there is none).
    float routeClearance = 0.0f;
};

// Builds the layout for one set of parameters. Deterministic in the parameters. When the
// parameters leave no way through (check routeClearance), the layout is not fit to paint;
// with no chambers at all it is empty.
CaveLayout buildCaveLayout(const CaveShapeParams& params);

} // namespace gen
