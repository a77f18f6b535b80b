#include "level/map_parser.h"

#include "level/cave.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::int64_t bytesPerPixel = 4;
constexpr std::uint8_t opaque = 255;

// The marker code of a pixel, or 0 when it is not one of the reserved greys.
std::uint8_t markerCode(const std::uint8_t* pixel)
{
    const std::uint8_t code = pixel[0];
    if (code < markerVerticalDown || code > markerPickup)
        return 0;
    if (pixel[1] != code || pixel[2] != code || pixel[3] != opaque)
        return 0;
    return code;
}

bool samePixel(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::memcmp(a, b, bytesPerPixel) == 0;
}

bool isFreeByte(std::uint8_t value)
{
    return value == 0 || value == 255 || (value >= markerVerticalDown && value <= markerPickup);
}

// One map being read, with the sizes and offsets that turn a pixel into level units. The
// offset k of an axis is a size * 256 / 2048 in integer arithmetic (a size / 8); 64 bits so
// that no size overflows it.
struct MapReader {
    std::uint8_t* pixels;
    int width;
    int height;
    std::int64_t pixelCount;
    int offsetX;
    int offsetY;
    Cave& cave;

    // The free stretch of the buffer, in buffer order, that the last horizontal block stood
    // in. Erasing a marker never changes whether a pixel is free (a marker grey is free and
    // so is transparent black), so one search serves every horizontal block of the stretch
    // and the horizontal scans touch each pixel at most once, however many blocks a map
    // holds.
    std::int64_t spanFirst = 0;
    std::int64_t spanLast = -1;
    MapMarks marks;

    std::uint8_t* pixelAt(std::int64_t index) const { return pixels + index * bytesPerPixel; }

    LevelPoint positionOf(std::int64_t index) const
    {
        const int column = static_cast<int>(index % width);
        const int row = static_cast<int>(index / width);
        return {static_cast<float>(column - offsetX) / static_cast<float>(width),
            static_cast<float>(row - offsetY) / static_cast<float>(height)};
    }

    void findFreeSpan(std::int64_t index)
    {
        if (index >= spanFirst && index <= spanLast)
            return;
        spanFirst = index;
        while (spanFirst > 0 && isBlockFree(pixelAt(spanFirst - 1)))
            --spanFirst;
        spanLast = index;
        while (spanLast + 1 < pixelCount && isBlockFree(pixelAt(spanLast + 1)))
            ++spanLast;
    }

    void recordBlock(std::int64_t index, std::uint8_t code);
    void recordObject(std::int64_t index, std::uint8_t code);
};

// The room is the quotient rounded to single precision, less the margin, rounded again.
float roomFor(std::int64_t freePixels, int size)
{
    const float quotient = static_cast<float>(freePixels) / static_cast<float>(size);
    return static_cast<float>(static_cast<double>(quotient) - blockRoomMargin);
}

void MapReader::recordBlock(std::int64_t index, std::uint8_t code)
{
    // A dropped block's rooms would never be used, so it costs no scan.
    if (cave.blockCount >= maxBlocks)
        return;
    const bool horizontal = code == markerHorizontalLeft || code == markerHorizontalRight;
    float roomNeg;
    float roomPos;
    float stepX = 0.0f;
    float stepY = 0.0f;
    if (horizontal) {
        findFreeSpan(index);
        // The same counts as scanFree left and right: one more than the free pixels passed.
        roomNeg = roomFor(index - spanFirst + 1, width);
        roomPos = roomFor(spanLast - index + 1, width);
        stepX = code == markerHorizontalLeft ? -blockStep : blockStep;
    } else {
        roomNeg = roomFor(scanFree(pixels, width, height, index, ScanDirection::up), height);
        roomPos = roomFor(scanFree(pixels, width, height, index, ScanDirection::down), height);
        stepY = code == markerVerticalUp ? -blockStep : blockStep;
    }
    const LevelPoint position = positionOf(index);
    cave.blocks[cave.blockCount++] = {position.x, position.y, stepX, stepY, roomNeg, roomPos};
}

void MapReader::recordObject(std::int64_t index, std::uint8_t code)
{
    switch (code) {
    case markerPickup:
        if (cave.pickupCount < maxPickups)
            cave.pickups[cave.pickupCount++] = positionOf(index);
        break;
    case markerStart:
        cave.start = positionOf(index);
        marks.start = true;
        break;
    case markerExit:
        cave.exit = positionOf(index);
        marks.exit = true;
        break;
    default:
        recordBlock(index, code);
        break;
    }
}

} // namespace

bool isBlockFree(const std::uint8_t* pixel)
{
    return isFreeByte(pixel[0]) && isFreeByte(pixel[1]);
}

std::int64_t scanFree(const std::uint8_t* pixels, int width, int height, std::int64_t index, ScanDirection direction)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return 0;
    const std::int64_t pixelCount = static_cast<std::int64_t>(width) * height;
    if (index < 0 || index >= pixelCount)
        return 0;
    auto isFree = [pixels](std::int64_t at) { return isBlockFree(pixels + at * bytesPerPixel); };

    std::int64_t at = index;
    switch (direction) {
    case ScanDirection::up:
        while (at - width >= 0 && isFree(at - width))
            at -= width;
        return (index - at) / width;
    case ScanDirection::down:
        while (at + width < pixelCount && isFree(at + width))
            at += width;
        return (at - index) / width;
    case ScanDirection::left:
        while (at - 1 >= 0 && isFree(at - 1))
            --at;
        return index - at + 1;
    case ScanDirection::right:
        while (at + 1 < pixelCount && isFree(at + 1))
            ++at;
        return at - index + 1;
    }
    return 0;
}

MapMarks parseLevelMap(std::uint8_t* pixels, int width, int height, Cave& cave)
{
    cave.blockCount = 0;
    cave.pickupCount = 0;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return {};

    MapReader reader{pixels, width, height, static_cast<std::int64_t>(width) * height,
        static_cast<int>(static_cast<std::int64_t>(width) * 256 / 2048),
        static_cast<int>(static_cast<std::int64_t>(height) * 256 / 2048), cave, 0, -1, MapMarks{}};

    // One pass in buffer order. When a run of one grey breaks off before eight pixels, no run
    // can begin inside it either (it would meet the same break), so the search goes on from
    // the break: each pixel is compared a bounded number of times.
    std::int64_t index = 0;
    while (reader.pixelCount - index >= markerRunLength) {
        std::uint8_t* first = reader.pixelAt(index);
        const std::uint8_t code = markerCode(first);
        if (code == 0) {
            ++index;
            continue;
        }
        int length = 1;
        while (length < markerRunLength && samePixel(first, first + length * bytesPerPixel))
            ++length;
        if (length < markerRunLength) {
            index += length;
            continue;
        }
        std::memset(first, 0, markerRunLength * bytesPerPixel);
        reader.recordObject(index, code);
        index += markerRunLength;
    }
    return reader.marks;
}
