#include "render/quad_raster.h"

#include <algorithm>
#include <cmath>

namespace {

// The rasterizer's shaders fuse a multiply and an add where the processor can; where it
// cannot, they round twice, and so must we. The processor's own instruction, not the C
// library's fma, which some libraries only approximate.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("fma"))) float fused(float a, float b, float c)
{
    return __builtin_fmaf(a, b, c);
}

float multiplyAdd(float a, float b, float c)
{
    static const bool processorFuses = __builtin_cpu_supports("fma");
    return processorFuses ? fused(a, b, c) : a * b + c;
}
#else
float multiplyAdd(float a, float b, float c)
{
    return std::fma(a, b, c);
}
#endif

// Positions are snapped to a 256th of a pixel, measured from the pixel centres.
constexpr int subpixelSteps = 256;

int snap(float windowCoordinate)
{
    return static_cast<int>(std::nearbyint((windowCoordinate - 0.5f) * static_cast<float>(subpixelSteps)));
}

// The first pixel whose centre lies at or beyond a snapped position.
int firstPixelFrom(int snapped)
{
    const int whole = snapped / subpixelSteps;
    return whole + (snapped % subpixelSteps > 0 ? 1 : 0);
}

} // namespace

QuadRaster::QuadRaster(const QuadDraw& quad, float halfWidth, int canvasWidth, int canvasHeight) : quad(quad)
{
    const float halfX = static_cast<float>(canvasWidth) * 0.5f;
    const float halfY = static_cast<float>(canvasHeight) * 0.5f;
    // The corners in window pixels: the vertex shader rounds the scaled corner, then the
    // centre's sum; the viewport fuses its multiply and add.
    const auto windowX = [&](float corner) { return multiplyAdd(quad.scaleX * corner + quad.x, halfX, halfX); };
    const auto windowY = [&](float corner) { return multiplyAdd(quad.scaleY * corner + quad.y, halfY, halfY); };
    const float leftX = windowX(-halfWidth);
    const float rightX = windowX(halfWidth);
    const float bottomY = windowY(-1);
    const float topY = windowY(1);

    // A negative scale turns the quad over; it covers the same pixels.
    const int x0 = snap(leftX), x1 = snap(rightX), y0 = snap(bottomY), y1 = snap(topY);
    left = std::max(0, firstPixelFrom(std::min(x0, x1)));
    right = std::min(canvasWidth, firstPixelFrom(std::max(x0, x1)));
    bottom = std::max(0, firstPixelFrom(std::min(y0, y1)));
    top = std::min(canvasHeight, firstPixelFrom(std::max(y0, y1)));

    // The plane of each texture coordinate through three corners, the way the rasterizer's
    // set-up computes it: v0 bottom-left (texture coordinates 0, 1), v1 top-right (1, 0),
    // v2 bottom-right (1, 1), the pixel centre taken off v0.
    const float x0Centre = leftX - 0.5f;
    const float y0Centre = bottomY - 0.5f;
    const float dx01 = leftX - rightX, dy01 = bottomY - topY;
    const float dx20 = rightX - leftX, dy20 = bottomY - bottomY;
    const float e = dx01 * dy20;
    const float f = dy01 * dx20;
    const float oneOverArea = 1.0f / (e - f);
    const float dy20Ooa = dy20 * oneOverArea, dy01Ooa = dy01 * oneOverArea;
    const float dx20Ooa = dx20 * oneOverArea, dx01Ooa = dx01 * oneOverArea;
    const auto plane = [&](float a0, float a1, float a2, float& origin, float& perX, float& perY) {
        const float da01 = a0 - a1;
        const float da20 = a2 - a0;
        perX = da01 * dy20Ooa - da20 * dy01Ooa;
        perY = da20 * dx01Ooa - da01 * dx20Ooa;
        origin = a0 - (perX * x0Centre + perY * y0Centre);
    };
    // Across, u does not change with the row, nor v with the column: their other slopes
    // come out as exact zeros.
    float unusedSlope = 0;
    plane(0, 1, 1, u0, dudx, unusedSlope);
    plane(1, 0, 1, v0, unusedSlope, dvdy);
}

float QuadRaster::u(int column) const
{
    const float along = multiplyAdd(dudx, static_cast<float>(column), u0);
    return along / quad.texScaleX + quad.texOffsetX;
}

float QuadRaster::v(int row) const
{
    const float along = multiplyAdd(dvdy, static_cast<float>(row), v0);
    return along / quad.texScaleY + quad.texOffsetY;
}

int nearestTexel(float coord, int size, TextureWrap wrap)
{
    const float length = static_cast<float>(size);
    if (wrap == TextureWrap::mirroredRepeat) {
        // 2 (x/2 - round(x/2)) folds every other repeat back; its magnitude is the mirrored
        // coordinate. Not-a-number ends at the far edge.
        const float half = coord * 0.5f;
        const float fraction = half - std::nearbyint(half);
        float mirrored = std::fabs(fraction + fraction);
        if (!(mirrored <= 1.0f))
            mirrored = 1.0f;
        return std::min(static_cast<int>(mirrored * length), size - 1);
    }
    const float scaled = std::floor(coord * length);
    if (!(scaled >= 0))
        return 0;
    return scaled >= length ? size - 1 : static_cast<int>(scaled);
}

std::uint8_t leastSolidByte(float leastAlpha)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (static_cast<float>(byte) / 255.0f >= leastAlpha)
            return static_cast<std::uint8_t>(byte);
    }
    return 255;
}

SolidMask::SolidMask(const std::uint8_t* rgba, int width, int height, float leastAlpha)
{
    if (!rgba || width <= 0 || height <= 0)
        return;
    columns = width;
    rows = height;
    words = static_cast<std::size_t>(width + 63) / 64;
    bits.assign(words * static_cast<std::size_t>(height), 0);
    blockColumns = (width + (1 << blockShift) - 1) >> blockShift;
    const int blockRows = (height + (1 << blockShift) - 1) >> blockShift;
    blocks.assign(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows), 0);
    const std::uint8_t least = leastSolidByte(leastAlpha);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* alpha = rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4 + 3;
        std::uint64_t* rowBits = bits.data() + static_cast<std::size_t>(row) * words;
        std::uint8_t* rowBlocks = blocks.data() + static_cast<std::size_t>(row >> blockShift) * blockColumns;
        for (int column = 0; column < width; ++column) {
            if (alpha[static_cast<std::size_t>(column) * 4] < least)
                continue;
            rowBits[column >> 6] |= std::uint64_t{1} << (column & 63);
            rowBlocks[column >> blockShift] = 1;
        }
    }
}

bool SolidMask::anySolid(int c0, int c1, int r0, int r1) const
{
    if (bits.empty())
        return false;
    for (int blockRow = r0 >> blockShift; blockRow <= r1 >> blockShift; ++blockRow) {
        const std::uint8_t* rowBlocks = blocks.data() + static_cast<std::size_t>(blockRow) * blockColumns;
        for (int blockColumn = c0 >> blockShift; blockColumn <= c1 >> blockShift; ++blockColumn) {
            if (!rowBlocks[blockColumn])
                continue;
            const int rowEnd = std::min(r1, ((blockRow + 1) << blockShift) - 1);
            const int columnEnd = std::min(c1, ((blockColumn + 1) << blockShift) - 1);
            for (int row = std::max(r0, blockRow << blockShift); row <= rowEnd; ++row) {
                for (int column = std::max(c0, blockColumn << blockShift); column <= columnEnd; ++column) {
                    if (solid(column, row))
                        return true;
                }
            }
        }
    }
    return false;
}
