#pragma once

#include <memory>

namespace sf {
class RenderWindow;
}

constexpr unsigned gameWindowWidth = 800;
constexpr unsigned gameWindowHeight = 600;
constexpr unsigned gameFrameRate = 45;

struct WindowOptions {
    // Off for benchmarks: no frame-rate limit and no vertical sync.
    bool limitFrameRate = true;
};

// The game's one window: 800 by 600 client pixels, a title bar and a close button, a
// compatibility context with depth and stencil buffers, 2 samples per pixel on a hardware
// driver and none on a software rasterizer (there it would cost more than the frame's
// budget). GLEW is initialised with the window's context current.
std::unique_ptr<sf::RenderWindow> openGameWindow(const WindowOptions& options);

// True when the current context's renderer is a software rasterizer.
bool isSoftwareRenderer();
