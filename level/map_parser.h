#pragma once

#include <cstdint>

class CCSprite;

// Reading a cave's map image. A marker is a run of eight pixels of grey (c, c, c, 255) in
// buffer order; its code c names the object at the run's first pixel:
constexpr std::uint8_t markerVerticalDown = 131;
constexpr std::uint8_t markerHorizontalLeft = 132;
constexpr std::uint8_t markerHorizontalRight = 133;
constexpr std::uint8_t markerVerticalUp = 134;
constexpr std::uint8_t markerExit = 135;
constexpr std::uint8_t markerStart = 136;
constexpr std::uint8_t markerPickup = 137;
constexpr int markerRunLength = 8;

// Records the markers of a width by height RGBA buffer (rows from the top) into the level
// arrays of sprite and erases them to transparent black. Pure: no OpenGL.
void parseLevelMap(std::uint8_t* pixels, int width, int height, CCSprite& sprite);

// Whether a block may travel through a pixel: its R and G bytes are each 0, 131 to 137 or
// 255.
bool isBlockFree(const std::uint8_t* pixel);

enum class ScanDirection { up, down, left, right };

// Free pixels next to the pixel at index along one direction (left and right count one
// more, and run on across row ends).
int scanFree(const std::uint8_t* pixels, int width, int height, int index, ScanDirection direction);
