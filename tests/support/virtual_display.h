#pragma once

#include <string>

// An X server of the test's own (Xvfb, 1024 by 768, 24-bit colour), so that the game's
// window is the only one on it: tests that run side by side never see, cover or click
// each other's windows. Stopped when the object goes.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return !displayName.empty(); }
    // The value for DISPLAY, such as ":3"; empty when the server did not start.
    const std::string& name() const { return displayName; }

private:
    int pid = -1;
    std::string displayName;
};
