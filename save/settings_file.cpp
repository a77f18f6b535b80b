#include "save/settings_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

const char* const folderName = "Quillmoor";
const char* const fileName = "settings";
// A real file is under 50 bytes; anything far larger is not ours.
constexpr std::uintmax_t largestFile = 4096;

std::string settingsFolder()
{
    if (const auto config = userConfigFolder())
        return *config + "/" + folderName;
    return ".";
}

bool readWhole(const std::string& text, long low, long high, long& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

} // namespace

std::string settingsFilePath()
{
    return settingsFolder() + "/" + fileName;
}

std::string formatSettings(const WindowSettings& settings)
{
    return "fullscreen=" + std::to_string(settings.fullScreen ? 1 : 0) + "\nwidth=" + std::to_string(settings.width)
        + "\nheight=" + std::to_string(settings.height) + "\n";
}

bool parseSettings(const std::string& text, WindowSettings& settings, std::string& problem)
{
    WindowSettings read;
    bool seen[3] = {};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string valueText = equals == std::string::npos ? "" : line.substr(equals + 1);
        const int index = name == "fullscreen" ? 0 : name == "width" ? 1 : name == "height" ? 2 : -1;
        long value = 0;
        bool sound = false;
        if (index == 0)
            sound = readWhole(valueText, 0, 1, value);
        else if (index > 0)
            // A side of 0 lets the game choose.
            sound = readWhole(valueText, 0, largestWindowSide, value) && (value == 0 || value >= smallestWindowSide);
        if (equals == std::string::npos || !sound || seen[index]) {
            problem = "line " + std::to_string(number) + " is not understood: \"" + printableText(line.substr(0, 60))
                + "\"";
            settings = WindowSettings{};
            return false;
        }
        seen[index] = true;
        if (index == 0)
            read.fullScreen = value == 1;
        else if (index == 1)
            read.width = static_cast<int>(value);
        else
            read.height = static_cast<int>(value);
    }
    // A size is whole or not at all.
    if ((read.width == 0) != (read.height == 0)) {
        problem = "a window size needs both its width and its height";
        settings = WindowSettings{};
        return false;
    }
    settings = read;
    return true;
}

bool loadSettingsFile(WindowSettings& settings, std::string& problem)
{
    settings = WindowSettings{};
    const std::string path = settingsFilePath();
    std::error_code error;
    if (!std::filesystem::exists(filesystemPath(path), error))
        return true;
    if (!std::filesystem::is_regular_file(filesystemPath(path), error)
        || std::filesystem::file_size(filesystemPath(path), error) > largestFile) {
        problem = printableText(path) + " is not a settings file";
        return false;
    }
    std::ifstream in(filesystemPath(path), std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        problem = "cannot read " + printableText(path);
        return false;
    }
    if (!parseSettings(text.str(), settings, problem)) {
        problem = printableText(path) + ": " + problem;
        return false;
    }
    return true;
}

bool saveSettingsFile(const WindowSettings& settings, std::string& failure)
{
    const std::string folder = settingsFolder();
    if (!createFolders(folder, &failure))
        return false;
    return replaceFileAtomically(folder + "/" + fileName, formatSettings(settings), &failure);
}
