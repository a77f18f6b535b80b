#pragma once

#include <string>

// The player's settings: how the game's window was last left (full screen or not, its
// size) and the options panel's choices (the two volumes, the speed, the guide, the way). Kept in a
// small settings file of its own, apart from the progress file (whose format stays as it
// is): "settings" in <user config folder>/Quillmoor, one "name=value" a line.
struct Settings {
    bool fullScreen = false;
    // The windowed size in pixels; 0 by 0 lets the game choose one for the screen.
    int width = 0;
    int height = 0;
    // Percent, 0 to 100.
    int musicVolume = 100;
    int effectsVolume = 100;
    // Percent of full speed: one of rules::speedPercents.
    int speedPercent = 100;
    bool guideShown = true;
    // When the way is shown (game/way.h): 0 never, 1 until the cave is found, 2 always.
    int way = 1;
    // The ghost of the player's best run, in a cave found with a best kept (app/best_run_keeper.h).
    bool bestGhost = true;
};

bool operator==(const Settings& a, const Settings& b);
bool operator!=(const Settings& a, const Settings& b);

// The smallest and largest window sides the file may give; anything else is damage.
constexpr int smallestWindowSide = 200;
constexpr int largestWindowSide = 16384;
constexpr int loudestVolume = 100;
// The speeds the file may give, as the game offers them (rules::speedPercents, which the
// options panel checks against this at build time).
constexpr int settingsSpeedPercents[] = {100, 85, 70, 50};

// <user config folder>/Quillmoor/settings, or a file in "." when there is no home.
std::string settingsFilePath();

// The settings as the reader takes them back: each value brought within what the file
// may hold (a side within its bounds, or both sides 0 when either is; a volume within 0
// to 100; a speed the game offers, else the nearest). Values already within are kept.
Settings readableSettings(const Settings& settings);

// The file's text for settings, made readable first: whatever is written reads back.
std::string formatSettings(const Settings& settings);

// Reads settings from text, key by key: every key that is missing takes its default, and
// so does every key whose line is damaged, while the others keep their values. False when
// anything was damaged, with problem naming every damaged line in one sentence: a line that
// is not "name=value", an unknown name, a value out of its range, a name given twice (both
// take the default), or half a window size (the size then lets the game choose).
bool parseSettings(const std::string& text, Settings& settings, std::string& problem);

// Reads the settings file, of any size up to 1 MiB: true and the defaults when there is
// none; false with problem set when it is damaged (its sound keys and the defaults for the
// rest, as parseSettings gives them) or cannot be read (the defaults: anything but a plain
// file, one that cannot be opened or read, or one larger than that). *mayReplace, when
// given, is false for a file that could not be read, which must never be written over.
bool loadSettingsFile(Settings& settings, std::string& problem, bool* mayReplace = nullptr);

// Writes the settings file atomically, making its folder on the first save; false with
// failure set when it cannot, the old file left whole.
bool saveSettingsFile(const Settings& settings, std::string& failure);
