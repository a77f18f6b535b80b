#pragma once

#include <cstdint>

struct Cave;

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

// The distance a block keeps from the first pixel that stops it, in level units.
constexpr double blockRoomMargin = 0.005;
// A block's step per pass, in level units.
constexpr float blockStep = 0.001f;

// The two markers every cave needs, and whether a map had them.
struct MapMarks {
    bool start = false;
    bool exit = false;
    bool complete() const { return start && exit; }
};

// Records the markers of a width by height RGBA buffer (rows from the top, 4 bytes a pixel,
// no gaps) into cave and erases them to transparent black. Pure: no
// OpenGL. A run that begins in the last seven columns of a row wraps into the next one; a
// run cut off by the end of the buffer is no marker. Block and pickup counts start again
// from 0, but start and exit keep their previous values unless the map marks new ones;
// the result tells which it marked, so that a map without them can be reported.
// Markers beyond 100 pickups or 100 blocks are erased and dropped. Each axis is scaled by
// its own size, so a map that is not square still places its objects where the view of
// the map shows them. An empty buffer (a size of 0 or less, or no pixels) has no markers.
MapMarks parseLevelMap(std::uint8_t* pixels, int width, int height, Cave& cave);

// Whether a block may travel through a pixel: its R and G bytes are each 0, 131 to 137 or
// 255. B and A are not looked at, so erased markers, marker greys and white are free.
bool isBlockFree(const std::uint8_t* pixel);

enum class ScanDirection { up, down, left, right };

// The free pixels next to the pixel at index (row * width + column) along one direction,
// the pixel itself not examined. Up and down stop at the first and the last row; left and
// right run on across row ends, treat the ends of the buffer as blocking and count one
// more than the free pixels they pass. 64-bit, as a scan may cross a whole large map.
std::int64_t scanFree(const std::uint8_t* pixels, int width, int height, std::int64_t index, ScanDirection direction);
