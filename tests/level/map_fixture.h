#pragma once

#include "level/cave.h"
#include "level/map_parser.h"

#include <array>
#include <cstdint>
#include <vector>

// Small map images built pixel by pixel in the tests.

using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel clearPixel{0, 0, 0, 0};
constexpr Pixel wallPixel{90, 70, 50, 255};

inline Pixel grey(std::uint8_t code)
{
    return {code, code, code, 255};
}

struct TestMap {
    TestMap(int width, int height, Pixel fill = clearPixel) : width(width), height(height)
    {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(width) * height; ++i)
            pixels.insert(pixels.end(), fill.begin(), fill.end());
    }

    std::int64_t indexOf(int column, int row) const { return static_cast<std::int64_t>(row) * width + column; }

    void set(int column, int row, Pixel pixel) { setAt(indexOf(column, row), pixel); }
    void setAt(std::int64_t index, Pixel pixel)
    {
        for (int b = 0; b < 4; ++b)
            pixels[static_cast<std::size_t>(index * 4 + b)] = pixel[static_cast<std::size_t>(b)];
    }

    Pixel at(int column, int row) const { return atIndex(indexOf(column, row)); }
    Pixel atIndex(std::int64_t index) const
    {
        Pixel pixel{};
        for (int b = 0; b < 4; ++b)
            pixel[static_cast<std::size_t>(b)] = pixels[static_cast<std::size_t>(index * 4 + b)];
        return pixel;
    }

    // length pixels of a marker grey from (column, row) on, in buffer order (across row ends).
    void run(int column, int row, std::uint8_t code, int length = markerRunLength)
    {
        for (int i = 0; i < length; ++i)
            setAt(indexOf(column, row) + i, grey(code));
    }

    // Parses the pixels in place into cave, as loadLevel does.
    void parseInto(Cave& cave) { parseLevelMap(pixels.data(), width, height, cave); }

    Cave parse()
    {
        Cave cave;
        parseInto(cave);
        return cave;
    }

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

// A room as the parser measures it: the free pixels over the map's size in single
// precision, less the 0.005 margin.
inline float roomOf(std::int64_t freePixels, int size)
{
    return static_cast<float>(static_cast<double>(static_cast<float>(freePixels) / static_cast<float>(size)) - 0.005);
}
