#include "save/settings_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

const char* const folderName = "Quillmoor";
const char* const fileName = "settings";
// A real file is under 150 bytes, but a hand-edited one may carry comments or blank lines
// by the thousand; only beyond this is it surely no settings file.
constexpr std::size_t largestFile = std::size_t{1} << 20;
// How much of a damaged line a message quotes.
constexpr std::size_t quotedLength = 60;

std::string settingsFolder()
{
    if (const auto config = userConfigFolder())
        return *config + "/" + folderName;
    return ".";
}

// from_chars takes no leading space or plus sign and stops at the first character it cannot use,
// so stop == end refuses "800px". Empty text, or a number too big for long, comes back as an
// error.
bool readWhole(const std::string& text, long low, long high, long& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

// Text from the file as a message quotes it, made printable (a stray carriage return or an
// escape sequence written as \xNN), so the message stays one plain line.
std::string quotedForMessage(const std::string& text)
{
    return "\"" + printableText(text.substr(0, quotedLength)) + (text.size() > quotedLength ? "...\"" : "\"");
}

bool readFlag(const std::string& text, bool& flag)
{
    long value = 0;
    if (!readWhole(text, 0, 1, value))
        return false;
    flag = value == 1;
    return true;
}

bool readSide(const std::string& text, int& side)
{
    long value = 0;
    // A side of 0 lets the game choose.
    if (!readWhole(text, 0, largestWindowSide, value) || (value != 0 && value < smallestWindowSide))
        return false;
    side = static_cast<int>(value);
    return true;
}

bool readVolume(const std::string& text, int& volume)
{
    long value = 0;
    if (!readWhole(text, 0, loudestVolume, value))
        return false;
    volume = static_cast<int>(value);
    return true;
}

bool readSpeed(const std::string& text, int& percent)
{
    long value = 0;
    if (!readWhole(text, 0, 100, value))
        return false;
    const auto offered = std::find(std::begin(settingsSpeedPercents), std::end(settingsSpeedPercents), value);
    if (offered == std::end(settingsSpeedPercents))
        return false;
    percent = *offered;
    return true;
}

// The way: 0 never, 1 until the cave is found, 2 always.
bool readWay(const std::string& text, int& way)
{
    long value = 0;
    if (!readWhole(text, 0, 2, value))
        return false;
    way = static_cast<int>(value);
    return true;
}

// One key of the file: its name, how its value is read into the settings (false for a
// value it does not take), how it takes its default, and what a sound value is.
struct Key {
    const char* name;
    bool (*read)(const std::string& text, Settings& settings);
    void (*reset)(Settings& settings);
    const char* expected;
};

// In the order the file is written.
const Key keys[] = {
    {"fullscreen", [](const std::string& t, Settings& s) { return readFlag(t, s.fullScreen); },
        [](Settings& s) { s.fullScreen = Settings{}.fullScreen; }, "0 or 1"},
    {"width", [](const std::string& t, Settings& s) { return readSide(t, s.width); },
        [](Settings& s) { s.width = Settings{}.width; }, "0 or a side from 200 to 16384"},
    {"height", [](const std::string& t, Settings& s) { return readSide(t, s.height); },
        [](Settings& s) { s.height = Settings{}.height; }, "0 or a side from 200 to 16384"},
    {"music_volume", [](const std::string& t, Settings& s) { return readVolume(t, s.musicVolume); },
        [](Settings& s) { s.musicVolume = Settings{}.musicVolume; }, "a whole number from 0 to 100"},
    {"effects_volume", [](const std::string& t, Settings& s) { return readVolume(t, s.effectsVolume); },
        [](Settings& s) { s.effectsVolume = Settings{}.effectsVolume; }, "a whole number from 0 to 100"},
    {"speed", [](const std::string& t, Settings& s) { return readSpeed(t, s.speedPercent); },
        [](Settings& s) { s.speedPercent = Settings{}.speedPercent; }, "100, 85, 70 or 50"},
    {"guide", [](const std::string& t, Settings& s) { return readFlag(t, s.guideShown); },
        [](Settings& s) { s.guideShown = Settings{}.guideShown; }, "0 or 1"},
    {"way", [](const std::string& t, Settings& s) { return readWay(t, s.way); },
        [](Settings& s) { s.way = Settings{}.way; }, "0, 1 or 2"},
    {"best_ghost", [](const std::string& t, Settings& s) { return readFlag(t, s.bestGhost); },
        [](Settings& s) { s.bestGhost = Settings{}.bestGhost; }, "0 or 1"},
};
constexpr std::size_t keyCount = std::size(keys);

std::string valueOf(const Settings& s, std::size_t key)
{
    const int values[keyCount] = {s.fullScreen ? 1 : 0, s.width, s.height, s.musicVolume, s.effectsVolume,
        s.speedPercent, s.guideShown ? 1 : 0, s.way, s.bestGhost ? 1 : 0};
    return std::to_string(values[key]);
}

int nearestSpeed(int percent)
{
    int nearest = settingsSpeedPercents[0];
    for (const int offered : settingsSpeedPercents) {
        if (std::abs(offered - percent) < std::abs(nearest - percent))
            nearest = offered;
    }
    return nearest;
}

// The problems found so far, as one sentence.
void note(std::string& problems, const std::string& problem)
{
    problems += (problems.empty() ? "" : "; ") + problem;
}

} // namespace

bool operator==(const Settings& a, const Settings& b)
{
    return a.fullScreen == b.fullScreen && a.width == b.width && a.height == b.height && a.musicVolume == b.musicVolume
        && a.effectsVolume == b.effectsVolume && a.speedPercent == b.speedPercent && a.guideShown == b.guideShown
        && a.way == b.way && a.bestGhost == b.bestGhost;
}

bool operator!=(const Settings& a, const Settings& b)
{
    return !(a == b);
}

std::string settingsFilePath()
{
    return settingsFolder() + "/" + fileName;
}

Settings readableSettings(const Settings& settings)
{
    Settings readable = settings;
    // A window squeezed to a sliver, or stretched over several screens, is saved at the
    // nearest size the next start accepts.
    if (readable.width <= 0 || readable.height <= 0) {
        readable.width = 0;
        readable.height = 0;
    } else {
        readable.width = std::clamp(readable.width, smallestWindowSide, largestWindowSide);
        readable.height = std::clamp(readable.height, smallestWindowSide, largestWindowSide);
    }
    readable.musicVolume = std::clamp(readable.musicVolume, 0, loudestVolume);
    readable.effectsVolume = std::clamp(readable.effectsVolume, 0, loudestVolume);
    readable.speedPercent = nearestSpeed(readable.speedPercent);
    if (readable.way < 0 || readable.way > 2)
        readable.way = Settings{}.way;
    return readable;
}

std::string formatSettings(const Settings& settings)
{
    const Settings readable = readableSettings(settings);
    std::string text;
    for (std::size_t key = 0; key < keyCount; ++key)
        text += std::string(keys[key].name) + "=" + valueOf(readable, key) + "\n";
    return text;
}

bool parseSettings(const std::string& text, Settings& settings, std::string& problem)
{
    Settings read;
    std::string problems;
    bool seen[keyCount] = {};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(number) + " " + quotedForMessage(line);
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            note(problems, where + " is not name=value");
            continue;
        }
        const std::string name = line.substr(0, equals);
        const auto key = std::find_if(std::begin(keys), std::end(keys), [&](const Key& k) { return name == k.name; });
        if (key == std::end(keys)) {
            note(problems, where + " names no setting");
            continue;
        }
        const auto index = static_cast<std::size_t>(key - std::begin(keys));
        // Which of two values was meant cannot be told, so neither is taken.
        if (seen[index]) {
            note(problems, where + " gives " + key->name + " a second time");
            key->reset(read);
            continue;
        }
        seen[index] = true;
        if (!key->read(line.substr(equals + 1), read)) {
            note(problems, where + ": " + key->name + " is " + key->expected);
            key->reset(read);
        }
    }
    // A size is whole or not at all.
    if ((read.width == 0) != (read.height == 0)) {
        note(problems, "a window size needs both its width and its height");
        read.width = 0;
        read.height = 0;
    }
    settings = read;
    problem = problems;
    return problems.empty();
}

bool loadSettingsFile(Settings& settings, std::string& problem, bool* mayReplace)
{
    settings = Settings{};
    if (mayReplace)
        *mayReplace = true;
    const std::string path = settingsFilePath();
    // What could not be read may hold what the player wants kept: it is never written over.
    const auto unreadable = [&](const std::string& why) {
        problem = why;
        if (mayReplace)
            *mayReplace = false;
        return false;
    };
    std::error_code error;
    if (!std::filesystem::exists(filesystemPath(path), error) && !error)
        return true;
    // A pipe or a device in its place could block the start, or never end.
    if (!std::filesystem::is_regular_file(filesystemPath(path), error))
        return unreadable(printableText(path) + " is not a settings file");
    std::FILE* file = openFile(path, "rb");
    if (!file)
        return unreadable("cannot read " + printableText(path) + ": " + std::strerror(errno));
    std::string text;
    char chunk[16384];
    bool failed = false;
    while (text.size() <= largestFile) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, got);
        if (got < sizeof chunk) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    const int readError = errno;
    std::fclose(file);
    if (failed)
        return unreadable("cannot read " + printableText(path) + ": " + std::strerror(readError));
    if (text.size() > largestFile)
        return unreadable(printableText(path) + " is larger than 1 MiB, so not a settings file");
    if (!parseSettings(text, settings, problem)) {
        problem = printableText(path) + ": " + problem;
        return false;
    }
    return true;
}

bool saveSettingsFile(const Settings& settings, std::string& failure)
{
    const std::string folder = settingsFolder();
    if (!createFolders(folder, &failure))
        return false;
    return replaceFileAtomically(folder + "/" + fileName, formatSettings(settings), &failure);
}
