#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Looks at the test display from outside the game, as a window manager or a player would.
class X11Display {
public:
    X11Display(); // the display DISPLAY names
    explicit X11Display(const std::string& name);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool open() const { return display != nullptr; }

    // The top-level window whose title is name, waiting up to timeout for it to appear;
    // 0 when none shows.
    unsigned long waitForWindow(const std::string& name, std::chrono::milliseconds timeout);

    // What a window manager sends when the close button is clicked.
    void requestClose(unsigned long window);

    // Destroys another program's window, as any client of the server may.
    void destroyWindow(unsigned long window);
    // Breaks the connection of the program a window belongs to (what xkill does).
    void killClientOf(unsigned long window);

    // Saves what the window shows on screen as a PNG, the part of it that lies on the
    // screen; false when it cannot be read.
    bool saveWindowImage(unsigned long window, const std::string& path);

    // The first image of the window's _NET_WM_ICON, the icon a task list shows; nullopt
    // when the window has none or the property is malformed.
    struct Icon {
        unsigned width = 0;
        unsigned height = 0;
        std::vector<std::uint32_t> argb; // rows from the top, one 0xAARRGGBB per pixel
    };
    std::optional<Icon> windowIcon(unsigned long window);

    // The window's size in pixels; nullopt when it cannot be had.
    std::optional<std::pair<int, int>> windowSize(unsigned long window);

    // The screen's size in pixels.
    std::pair<int, int> screenSize();

    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning();

    // The class half of the window's WM_CLASS, which a desktop entry's StartupWMClass
    // names; empty when it has none.
    std::string windowClass(unsigned long window);

private:
    void* display = nullptr;
};
