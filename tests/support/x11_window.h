#pragma once

#include <chrono>
#include <string>

// Looks at the test display from outside the game, as a window manager or a player would.
class X11Display {
public:
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool open() const { return display != nullptr; }

    // The top-level window whose title is name, waiting up to timeout for it to appear;
    // 0 when none shows.
    unsigned long waitForWindow(const std::string& name, std::chrono::milliseconds timeout);

    // What a window manager sends when the close button is clicked.
    void requestClose(unsigned long window);

    // Saves what the window shows on screen as a PNG; false when it cannot be read.
    bool saveWindowImage(unsigned long window, const std::string& path);

private:
    void* display = nullptr;
};
