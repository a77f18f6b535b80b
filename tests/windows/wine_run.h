#pragma once

#include "support/temp_folder.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Running the Windows build under Wine from a test: its programs, the zip a player
// downloads, and the Wine prefix the tests share, made once by the wine_prefix fixture
// (tests/windows/make_wine_prefix) inside the Windows build folder.

inline const std::string windowsBuildDir = QUILLMOOR_WINDOWS_BUILD_DIR;
inline const std::string winePrefix = QUILLMOOR_WINDOWS_BUILD_DIR "/wine-prefix";

// The prefix's user, whose name a narrow file name in the system's code page could not
// carry everywhere; the roaming application-data folder lies under it.
inline const std::string wineUser = QUILLMOOR_WINE_USER;
// That folder as Windows names it, and as Linux reaches it.
std::string roamingFolderForWindows();
std::string roamingFolderOnLinux();
// Where the game keeps its progress file under Wine, seen from Linux; the settings lie
// beside it.
std::string wineProgressFile();
// Removes the game's folder from the prefix's roaming folder: a test starts as on a
// first run.
void forgetWineProgress();

// The zip of the Windows build, and the folder name inside it.
std::string windowsZip();
std::string zipFolderName();
// Unpacks the zip into folder/parent (made as needed); returns the game's folder.
std::string unpackZip(const TempFolder& folder, const std::string& parent);

struct WineResult {
    int status = -1; // -1: did not end in time
    std::string out;
    std::string errors;
};

// One Windows program run under Wine to its end: arguments[0] is the .exe (a Linux path).
// display: the X display to show windows on; nullopt runs with none. The sound library
// gets its null output, as there is no sound card.
struct WineRequest {
    std::vector<std::string> arguments;
    std::optional<std::string> display;
    std::string workingDirectory;
    std::chrono::milliseconds timeout = std::chrono::minutes(3);
    // Further environment variables, beside Wine's own.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
};
WineResult runUnderWine(const TempFolder& folder, const WineRequest& request);

// The environment a Windows program is started with under Wine, for a test that starts
// it itself.
std::vector<std::pair<std::string, std::optional<std::string>>> wineEnvironment(
    const std::optional<std::string>& display);
