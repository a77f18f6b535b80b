#include "support/game_driver.h"

#include "support/x11_window.h"

#include <SFML/Graphics/Image.hpp>

#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The game's client area, and where its title menu and quit sign answer, with y upwards.
const int clientHeight = 600;
const int quitItemX = 300;
const int quitItemY = 277;
const int quitYesX = 255;
const int quitYesY = 248;
// On no menu item and no button of the quit sign.
const int awayFromButtonsX = 60;
const int awayFromButtonsY = 60;

// The title picture slides in for 41 frames, under a second at 45 frames a second.
const auto titleSlide = 1500ms;

// Long enough for the game to take a pointer move in a pass of its own at 45 passes a
// second, even on a loaded machine.
const auto settleTime = 200ms;

bool xdotool(const std::string& displayName, const std::vector<std::string>& arguments)
{
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", displayName}};
    options.arguments = {"/usr/bin/xdotool"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    return runToEnd(options, 10s) == 0;
}

} // namespace

const char* const gameWindowTitle = "Quillmoor";

ChildProcess::Options gameOptions(const std::string& displayName, const std::string& program,
    const std::string& workingDirectory, const std::string& dataHome, const std::string& stderrPath)
{
    ChildProcess::Options options;
    options.arguments = {program};
    options.workingDirectory = workingDirectory;
    // The window settings are kept beside the progress, away from the tester's own.
    options.environment = {{"DISPLAY", displayName}, {"XDG_DATA_HOME", dataHome}, {"XDG_CONFIG_HOME", dataHome}};
    options.stderrPath = stderrPath;
    return options;
}

bool clickInGame(const std::string& displayName, unsigned long window, int x, int y)
{
    const std::string id = std::to_string(window);
    const std::string column = std::to_string(x);
    const std::string row = std::to_string(clientHeight - y);
    if (!xdotool(displayName, {"mousemove", "--window", id, column, row}))
        return false;
    std::this_thread::sleep_for(settleTime);
    if (!xdotool(displayName, {"click", "1"}))
        return false;
    std::this_thread::sleep_for(settleTime);
    return true;
}

bool quitFromTitle(const std::string& displayName, unsigned long window)
{
    return clickInGame(displayName, window, quitItemX, quitItemY) && confirmQuit(displayName, window);
}

bool pressEscape(const std::string& displayName, unsigned long window)
{
    // Through the keyboard as a player's key press arrives, not as an event sent to the
    // window: with no window manager the key goes to the window under the pointer.
    const std::string row = std::to_string(clientHeight - awayFromButtonsY);
    if (!xdotool(displayName, {"mousemove", "--window", std::to_string(window), std::to_string(awayFromButtonsX), row}))
        return false;
    std::this_thread::sleep_for(settleTime);
    if (!xdotool(displayName, {"key", "Escape"}))
        return false;
    std::this_thread::sleep_for(settleTime);
    return true;
}

bool pressKey(const std::string& displayName, unsigned long window, const std::string& key)
{
    if (!xdotool(displayName, {"windowfocus", "--sync", std::to_string(window)}))
        return false;
    if (!xdotool(displayName, {"key", key}))
        return false;
    std::this_thread::sleep_for(settleTime);
    return true;
}

bool resizeWindow(const std::string& displayName, unsigned long window, int width, int height)
{
    return xdotool(
        displayName, {"windowsize", "--sync", std::to_string(window), std::to_string(width), std::to_string(height)});
}

bool confirmQuit(const std::string& displayName, unsigned long window)
{
    return clickInGame(displayName, window, quitYesX, quitYesY);
}

bool dismissQuitSign(const std::string& displayName, unsigned long window)
{
    return clickInGame(displayName, window, awayFromButtonsX, awayFromButtonsY);
}

double processorSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return -1;
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    unsigned long long userTicks = 0, systemTicks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 13 && fields >> field; ++number) {}
    if (!(fields >> userTicks >> systemTicks))
        return -1;
    return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double litShare(const std::string& imagePath)
{
    sf::Image image;
    if (!image.loadFromFile(imagePath))
        return 0;
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0)
        return 0;
    std::size_t lit = 0;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color colour = image.getPixel(x, y);
            if (colour.r > 16 || colour.g > 16 || colour.b > 16)
                ++lit;
        }
    }
    return static_cast<double>(lit) / (static_cast<double>(size.x) * size.y);
}

bool waitForTitle(
    X11Display& display, unsigned long window, const std::string& imagePath, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!display.saveWindowImage(window, imagePath) || litShare(imagePath) <= titleLitShare) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(titleSlide);
    return display.saveWindowImage(window, imagePath);
}
