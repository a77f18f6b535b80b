#pragma once

#include "render/textures.h"

#include <cstdint>
#include <vector>

// The contact canvas's drawing worked out on the CPU: which pixels drawQuad's quad covers
// and which texel each of them samples, bit for bit as the software rasterizer the game is
// tested and replayed on (Mesa's llvmpipe) draws it into an offscreen canvas with one sample
// a pixel and nearest sampling. Plain C++, so the game can ask its contact questions of a
// copy of its state many times a pass without the graphics card.
//
// The steps, each rounded where the rasterizer rounds:
// - the vertex: scale x corner + centre, in normalised device coordinates;
// - the viewport: x 400 + 400 (x 300 + 300 upwards) as one fused multiply-add;
// - coverage: the corners, less the half-pixel centre, snapped to 1/256 of a pixel; a pixel
//   whose centre lies on a left or bottom edge is drawn, on a right or top edge it is not;
// - texture coordinates: one plane through the bottom-left, top-right and bottom-right
//   corners, evaluated at the pixel with fused multiply-adds, then the shaders' transform
//   (divided by texScale, offset by texOffset);
// - sampling: the nearest texel, mirrored repeat or clamped at the edges.
//
// A quad that reaches beyond the canvas is clipped by the graphics card before it is
// rasterized, which moves its texture coordinates by a rounding: beyond the canvas edges a
// texel can differ where a pixel centre falls on a texel's edge. The game's own quads meet
// that only for objects at the rim of the play square, far from the ship.

// A quad as drawQuad draws it: centred at (x, y), scaled about its centre, with the texture
// transform of the program in use.
struct QuadDraw {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float texOffsetX = 0;
    float texOffsetY = 0;
    float texScaleX = 1;
    float texScaleY = 1;
};

class QuadRaster {
public:
    // halfWidth: the quad's corners lie at x = +-halfWidth, y = +-1 before scaling (the
    // quad drawQuad draws, square on the screen).
    QuadRaster(const QuadDraw& quad, float halfWidth, int canvasWidth, int canvasHeight);

    // The pixels covered, within the canvas: columns left to right - 1 and rows bottom to
    // top - 1, rows counted from the bottom. Empty when right <= left or top <= bottom.
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;

    bool empty() const { return right <= left || top <= bottom; }

    // The texture coordinate a covered pixel samples, after the shaders' transform; the
    // first depends on the column alone, the second on the row alone.
    float u(int column) const;
    float v(int row) const;

private:
    float u0 = 0, dudx = 0;
    float v0 = 0, dvdy = 0;
    QuadDraw quad;
};

// The texel a transformed texture coordinate picks with nearest sampling from size texels.
int nearestTexel(float coord, int size, TextureWrap wrap);

// Which texels of an image are solid: those whose alpha passes the contact tests' alpha test
// (alpha / 255 >= leastAlpha), as one bit a texel. Rows from the image's top, as they are
// uploaded. An empty mask (no pixels) is solid nowhere.
class SolidMask {
public:
    SolidMask() = default;
    // rgba: width x height pixels of 4 bytes, rows from the top, no gaps.
    SolidMask(const std::uint8_t* rgba, int width, int height, float leastAlpha);

    int width() const { return columns; }
    int height() const { return rows; }
    bool solid(int column, int row) const
    {
        return (bits[static_cast<std::size_t>(row) * words + static_cast<std::size_t>(column >> 6)] >> (column & 63))
            & 1u;
    }
    // Whether any texel of columns c0..c1 and rows r0..r1 (inclusive, within the image) is
    // solid, answered from a coarse summary first.
    bool anySolid(int c0, int c1, int r0, int r1) const;

private:
    static constexpr int blockShift = 4;
    int columns = 0;
    int rows = 0;
    std::size_t words = 0;
    std::vector<std::uint64_t> bits;
    // Per block of 16 by 16 texels: whether any is solid.
    int blockColumns = 0;
    std::vector<std::uint8_t> blocks;
};

// The least alpha byte that counts as solid for an alpha test of leastAlpha.
std::uint8_t leastSolidByte(float leastAlpha);
