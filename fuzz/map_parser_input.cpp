/*
 * Turns raw bytes into a small picture and checks that two readings of it give the same cave.
 * checkParser hands parseLevelMap and referenceParse a pixel copy each, because reading erases the
 * markers found, and a Cave each with the same starting values, so that a field set by only one of
 * them can show. The caves are compared first, then the pixels. The same bytes always decode to
 * the same map, so a saved input can be replayed.
 */
#include "map_parser_input.h"

#include "level/cave.h"
#include "level/map_parser.h"

#include <array>
#include <cstring>

namespace {

constexpr int sizeMask = 0x3f;
constexpr std::size_t headerSize = 3;

using Pixel = std::array<std::uint8_t, 4>;

// The low four bits of a payload byte index this, so it needs all 16 entries, and a new order
// would change what saved inputs paint. Two near misses fail on a single channel: alpha 254, and
// blue 134 beside 133.
const Pixel palette[16] = {
    {131, 131, 131, 255},
    {132, 132, 132, 255},
    {133, 133, 133, 255},
    {134, 134, 134, 255},
    {135, 135, 135, 255},
    {136, 136, 136, 255},
    {137, 137, 137, 255},
    {0, 0, 0, 0},
    {255, 255, 255, 255},
    {90, 70, 50, 255},
    {0, 255, 17, 3},
    {131, 255, 0, 0},
    {133, 133, 133, 254},
    {133, 133, 134, 255},
    {130, 130, 130, 255},
    {138, 138, 138, 255},
};

// The rules read literally, as slow as they come: the reference the parser must agree with.
void referenceParse(std::uint8_t* pixels, int width, int height, Cave& cave)
{
    cave.blockCount = 0;
    cave.pickupCount = 0;
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    // An eighth of the side, rounded down: 63 * 256 / 2048 gives 7, and a side below 8 gives 0.
    const int kx = width * 256 / 2048;
    const int ky = height * 256 / 2048;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::int64_t index = static_cast<std::int64_t>(row) * width + column;
            int code = 0;
            for (int c = markerVerticalDown; c <= markerPickup && code == 0; ++c) {
                // A run is counted along the buffer, not the row, so it may go on into the next
                // row; only the map's end stops it.
                if (index + markerRunLength > count)
                    break;
                int same = 0;
                for (const std::uint8_t* p = pixels + index * 4; same < markerRunLength; ++same, p += 4) {
                    if (p[0] != c || p[1] != c || p[2] != c || p[3] != 255)
                        break;
                }
                if (same == markerRunLength)
                    code = c;
            }
            if (code == 0)
                continue;
            // Erased before scanFree measures, while markers further on still stand. It also keeps
            // the rest of the run from matching again: nine equal pixels make one marker, sixteen
            // make two.
            std::memset(pixels + index * 4, 0, markerRunLength * 4);
            // In a map 16 wide kx is 2: column 10 gives 8 / 16 = 0.5, and column 0 gives -0.125.
            const LevelPoint position{static_cast<float>(column - kx) / static_cast<float>(width),
                static_cast<float>(row - ky) / static_cast<float>(height)};
            if (code == markerPickup) {
                // A marker past the limit is still erased, only not stored; the same goes for
                // blocks.
                if (cave.pickupCount < maxPickups)
                    cave.pickups[cave.pickupCount++] = position;
            } else if (code == markerStart) {
                cave.start = position;
            } else if (code == markerExit) {
                cave.exit = position;
            } else {
                const bool horizontal = code == markerHorizontalLeft || code == markerHorizontalRight;
                const std::int64_t a
                    = scanFree(pixels, width, height, index, horizontal ? ScanDirection::left : ScanDirection::up);
                const std::int64_t b
                    = scanFree(pixels, width, height, index, horizontal ? ScanDirection::right : ScanDirection::down);
                const float size = static_cast<float>(horizontal ? width : height);
                if (cave.blockCount < maxBlocks) {
                    MovingBlock& block = cave.blocks[cave.blockCount++];
                    block.x = position.x;
                    block.y = position.y;
                    block.velX = code == markerHorizontalLeft ? -0.001f : code == markerHorizontalRight ? 0.001f : 0.0f;
                    block.velY = code == markerVerticalDown ? 0.001f : code == markerVerticalUp ? -0.001f : 0.0f;
                    // The order of rounding matters, as results are compared by their bits: divide
                    // in float, subtract in double, round to float. With a = 10 and size 40 this
                    // gives about 0.245.
                    block.roomNeg = static_cast<float>(static_cast<double>(static_cast<float>(a) / size) - 0.005);
                    block.roomPos = static_cast<float>(static_cast<double>(static_cast<float>(b) / size) - 0.005);
                }
            }
        }
    }
}

// Stricter than ==, since 0.0 and -0.0 differ here. T must have no padding, whose bytes would be
// compared too.
template <typename T> bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Entries beyond the counts are not compared: the parser leaves whatever was there.
std::string compareLevels(const Cave& got, const Cave& want)
{
    if (got.blockCount != want.blockCount)
        return "block count " + std::to_string(got.blockCount) + " instead of " + std::to_string(want.blockCount);
    if (got.pickupCount != want.pickupCount)
        return "pickup count " + std::to_string(got.pickupCount) + " instead of " + std::to_string(want.pickupCount);
    if (!sameBits(got.start, want.start))
        return "start position";
    if (!sameBits(got.exit, want.exit))
        return "exit position";
    for (int i = 0; i < want.pickupCount; ++i) {
        if (!sameBits(got.pickups[i], want.pickups[i]))
            return "pickup " + std::to_string(i);
    }
    for (int i = 0; i < want.blockCount; ++i) {
        if (!sameBits(got.blocks[i], want.blocks[i]))
            return "block " + std::to_string(i);
    }
    return {};
}

} // namespace

FuzzMap decodeFuzzMap(const std::uint8_t* data, std::size_t size)
{
    FuzzMap map;
    map.width = size > 0 ? data[0] & sizeMask : 0;
    map.height = size > 1 ? data[1] & sizeMask : 0;
    const bool paletteMode = size > 2 && (data[2] & 1) != 0;
    const std::size_t pixelBytes = static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height) * 4;
    map.pixels.assign(pixelBytes, 0);
    // Without a payload the wrap-around below would divide by zero; the map stays transparent.
    if (size <= headerSize)
        return map;
    const std::uint8_t* payload = data + headerSize;
    const std::size_t payloadSize = size - headerSize;

    std::size_t at = 0;
    for (std::size_t next = 0; at < pixelBytes; next = (next + 1) % payloadSize) {
        if (!paletteMode) {
            map.pixels[at++] = payload[next];
            continue;
        }
        // Byte 0x72 paints 7 + 1 = 8 pixels of entry 2, the grey 133: one whole marker run.
        const Pixel& colour = palette[payload[next] & 15];
        // pixelBytes is a multiple of 4, so a colour that starts inside the buffer also ends
        // inside it.
        for (int repeat = (payload[next] >> 4) + 1; repeat > 0 && at < pixelBytes; --repeat) {
            std::memcpy(&map.pixels[at], colour.data(), colour.size());
            at += colour.size();
        }
    }
    return map;
}

std::string checkParser(const FuzzMap& map)
{
    std::vector<std::uint8_t> parsed = map.pixels;
    std::vector<std::uint8_t> expected = map.pixels;
    // Start and exit are not reset by a parse: begin both from the same odd values.
    Cave got;
    Cave want;
    got.start = want.start = {-3.0f, 7.0f};
    got.exit = want.exit = {5.0f, -9.0f};
    // Counts that start above 0 reveal a parse that does not reset them.
    got.blockCount = want.blockCount = 17;
    got.pickupCount = want.pickupCount = 23;

    // A map with a side of 0 has no pixels and goes in as null; the reference's loops do not touch
    // its pointer then.
    parseLevelMap(parsed.empty() ? nullptr : parsed.data(), map.width, map.height, got);
    referenceParse(expected.data(), map.width, map.height, want);

    std::string difference = compareLevels(got, want);
    if (difference.empty() && parsed != expected)
        difference = "erased pixels";
    return difference;
}
