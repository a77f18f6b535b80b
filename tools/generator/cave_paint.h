#pragma once

#include "cave_layout.h"

#include <cstdint>
#include <vector>

namespace gen {

// Turning a cave layout into its three images.
//
// The game lights the walls through the normal map with a point light at the ship and shows
// unlit texels at 1.5 times their brightness (fully lit ones at up to 6.5 times), so the
// rock is painted dark, with a lit rim along its edges, and the far wall behind the open
// space darker, cooler and calmer still, shallow enough that the light barely lifts it.

enum class RockStyle { sandstone, moss, ice, basalt, crystal, lava, obsidian };

struct CaveImages {
    // The map: size by size RGBA, rock opaque, open space (0, 0, 0, 0), object markers.
    int mapSize = 0;
    std::vector<std::uint8_t> map;
    // The normal map and the background, each detailSize by detailSize RGBA, covering the
    // same area as the map.
    int detailSize = 0;
    std::vector<std::uint8_t> bump;
    std::vector<std::uint8_t> background;
};

// Paints the rock, writes the object markers into the open space, and derives the normal
// map and the background. detailSize divides the layout's size.
CaveImages paintCave(const CaveLayout& layout, RockStyle style, std::uint32_t seed, int detailSize);

// A rock colour byte for R or G: never 0, 131 to 137 or 255, the values that let moving
// blocks pass or that could be mistaken for a marker.
std::uint8_t rockByte(float value);

} // namespace gen
