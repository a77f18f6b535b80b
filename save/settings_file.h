#pragma once

#include <string>

// How the player last left the game's window: full screen or not, and the window's size.
// Kept in a small settings file of its own, apart from the progress file (whose format
// stays as it is): "settings" in <user config folder>/Quillmoor, one "name=value" a line.
struct WindowSettings {
    bool fullScreen = false;
    // The windowed size in pixels; 0 by 0 lets the game choose one for the screen.
    int width = 0;
    int height = 0;
};

// The smallest and largest window sides the file may give; anything else is damage.
constexpr int smallestWindowSide = 200;
constexpr int largestWindowSide = 16384;

// <user config folder>/Quillmoor/settings, or a file in "." when there is no home.
std::string settingsFilePath();

// The file's text for settings.
std::string formatSettings(const WindowSettings& settings);

// Reads settings from text. False, with settings left at their defaults and problem saying
// what is wrong, when a line is not "name=value", a name is unknown, a value is not a
// whole number in its range or a name comes twice.
bool parseSettings(const std::string& text, WindowSettings& settings, std::string& problem);

// Reads the settings file: true and the defaults when there is none; false with problem
// set (and the defaults) when it cannot be read or is damaged.
bool loadSettingsFile(WindowSettings& settings, std::string& problem);

// Writes the settings file atomically, making its folder on the first save; false with
// failure set when it cannot, the old file left whole.
bool saveSettingsFile(const WindowSettings& settings, std::string& failure);
