#pragma once

#include "support/message_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class RenderWindow;
}

using Rgba = std::array<std::uint8_t, 4>;

// Tests against the machine's real OpenGL (llvmpipe under the virtual display): one 800 by
// 600 window with depth and stencil buffers, as the game opens it, shared by every test of
// the program. Message boxes are recorded, never shown.
class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static sf::RenderWindow& window();

    // The pixel at window column x and row y counted from the bottom, as OpenGL reads it
    // from the frame being drawn.
    static Rgba pixelAt(int x, int y);
    // A block of pixels, rows from the bottom, 4 bytes each.
    static std::vector<std::uint8_t> pixelsIn(int x, int y, int width, int height);

    // Writes an RGBA image of width by height to path (png or tga by its extension).
    static void writeImage(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    static void writeSolidImage(const std::string& path, int width, int height, Rgba colour);

    // Fills a texture field (creating its texture when it is 0) with a small image of one
    // colour, clamped at its edges, as the game uploads its images.
    static void fillTexture(std::uint32_t& texture, Rgba colour);

    MessageRecorder recorder;
};
