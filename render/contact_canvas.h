#pragma once

#include <cstdint>

// An offscreen target of the design's 800 by 600 pixels with an 8-bit stencil and one
// sample per pixel, where the contact tests draw. Contacts are decided per pixel, so they
// must not depend on the window's size, its multisampling or the display: on this canvas
// they are the same on every machine.
//
// It belongs to the OpenGL context current when it was made. Where the driver has no
// framebuffer objects with a packed depth and stencil buffer, create fails and the
// contact tests draw into the window's own framebuffer instead, which the game then keeps
// at 800 by 600.
class ContactCanvas {
public:
    ContactCanvas() = default;
    ContactCanvas(const ContactCanvas&) = delete;
    ContactCanvas& operator=(const ContactCanvas&) = delete;

    // Makes the target in the current context; false (and nothing made) when the driver
    // cannot.
    bool create(int width, int height);

    // Directs drawing to the canvas, over all of it, and remembers the viewport it found;
    // end puts both back. Without a canvas both only keep the viewport.
    void begin();
    void end();

    bool ready() const { return framebuffer != 0; }
    int width() const { return canvasWidth; }
    int height() const { return canvasHeight; }

private:
    std::uint32_t framebuffer = 0;
    std::uint32_t colour = 0;
    std::uint32_t depthStencil = 0;
    bool extensionEntryPoints = false;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::int32_t savedViewport[4] = {};
};
