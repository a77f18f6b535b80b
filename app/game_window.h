#pragma once

#include <memory>

namespace sf {
class RenderWindow;
}

constexpr unsigned gameWindowWidth = 800;
constexpr unsigned gameWindowHeight = 600;
constexpr unsigned gameFrameRate = 45;

// The game's one window: 800 by 600 client pixels, a title bar and a close button, a
// compatibility context with depth and stencil buffers, 2 samples per pixel on a hardware
// driver and none on a software rasterizer (there it would cost more than the frame's
// budget), and the game's icon from the resources folder when it is there. GLEW is initialised with the window's
// context current. The window starts unpaced, so that the loading lines show as fast as the images load.
std::unique_ptr<sf::RenderWindow> openGameWindow();

// Paces presentation at 45 frames per second with vertical sync, or (for benchmarks)
// not at all.
void paceFrames(sf::RenderWindow& window, bool limitFrameRate);

// True when the current context's renderer is a software rasterizer.
bool isSoftwareRenderer();
