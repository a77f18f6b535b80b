#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns fuzzer bytes into a small map and checks the parser on it. Shared by the fuzz
// target and by the unit test that replays every saved input.
//
// Input layout: byte 0 gives the width and byte 1 the height (each 0 to 63), byte 2 the
// mode, the rest the payload, repeated as often as the map needs (an empty payload gives a
// transparent map). In raw mode (bit 0 of the mode clear) the payload is the RGBA bytes
// themselves. In palette mode each payload byte paints (byte >> 4) + 1 pixels of colour
// byte & 15 from a palette of the marker greys, their near misses and free and blocking
// colours, so that the fuzzer reaches runs of eight equal pixels easily.

struct FuzzMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

FuzzMap decodeFuzzMap(const std::uint8_t* data, std::size_t size);

// Parses a copy of the map with parseLevelMap and another with a plain reading of the map
// rules (every pixel tested for every code, scanFree for every block) and compares the two:
// the level arrays bit for bit and the erased pixels. Empty when they agree, else what
// differs.
std::string checkParser(const FuzzMap& map);
