#pragma once

#include <memory>

namespace sf {
class RenderWindow;
}

constexpr unsigned gameWindowWidth = 800;
constexpr unsigned gameWindowHeight = 600;

// What the driver offers the game's window, asked of a context of its own before the
// window opens.
struct DriverSupport {
    // A software rasterizer: no multisampling, which would cost more than a pass's budget.
    bool softwareRenderer = false;
    // Framebuffer objects with a packed depth and stencil buffer: the contact tests get a
    // canvas of their own, so the window may take any size.
    bool contactCanvas = false;
};
DriverSupport probeDriver();

// The game's one window with a title bar, a close button and, where the driver lets the
// picture scale, a resizable frame of width by height pixels (else the fixed 800 by 600):
// a compatibility context with depth and stencil buffers, 2 samples per pixel on a
// hardware driver and none on a software rasterizer. GLEW is initialised with the window's
// context current. The window starts unpaced, so that the loading lines show as fast as the
// images load.
std::unique_ptr<sf::RenderWindow> openGameWindow(const DriverSupport& driver, unsigned width, unsigned height);

// Gives the window the game's icon from the resources folder when it is there; a damaged
// one is named on standard error.
void setGameIcon(sf::RenderWindow& window);

// Pictures follow the display's vertical sync where it has one; on a virtual display,
// which has none, the loop paces them at this many a second itself.
constexpr double unsyncedPictureRate = 60;
// Switches vertical sync on where the display has it; false where it has none.
bool paceToDisplay(sf::RenderWindow& window);

// True when the current context's renderer is a software rasterizer.
bool isSoftwareRenderer();
