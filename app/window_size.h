#pragma once

#include "save/settings_file.h"

struct WindowSize {
    int width;
    int height;
};

// The size a windowed game opens at: the size the player left it at, within the desktop;
// on the first start the largest whole multiple of 800 by 600 that fits in nine tenths of
// the desktop (800 by 600 at the least).
WindowSize chooseWindowSize(const Settings& settings, WindowSize desktop);
