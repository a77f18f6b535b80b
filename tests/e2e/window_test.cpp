#include "support/game_driver.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include "save/progress_file.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;

// The game from the build tree on its own X server, its progress and errors in home.
ChildProcess::Options buildTreeGame(const VirtualDisplay& server, const TempFolder& home)
{
    return gameOptions(server.name(), buildDir + "/quillmoor", buildDir, home.path(), home.file("stderr.txt"));
}

// The game from the build tree on an X server of its own, so that no other test's window
// can be taken for it, shown up to its title.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << "needs Xvfb";
        ASSERT_TRUE(display.open());
        game.emplace(buildTreeGame(server, home));
        ASSERT_TRUE(game->started());
        window = display.waitForWindow(gameWindowTitle, 20s);
        ASSERT_NE(window, 0u) << "the game window never appeared";
        ASSERT_TRUE(waitForTitle(display, window, home.file("title.png"), 30s)) << errors();
    }

    std::string errors() const { return readFile(home.file("stderr.txt")); }

    const VirtualDisplay server;
    X11Display display{server.name()};
    TempFolder home;
    std::optional<ChildProcess> game;
    unsigned long window = 0;
};

// The close button ends the game with status 0, having saved what Quit on the title would
// save: a player who closes the window keeps the level reached.
TEST_F(RealWindow, CloseButtonEndsTheGameWithStatusZero)
{
    display.requestClose(window);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after the close request";
    EXPECT_EQ(*status, 0) << errors();
    EXPECT_EQ(readFile(home.file("Quillmoor/gameData")), formatProgress({9, 1, 1, false, 0}));
}

// Escape on the real keyboard raises the quit sign over the title; a click away from its
// buttons puts it away and the game goes on; Escape again and Yes end the game with
// status 0, having saved the progress. A Yes without the sign would be a click beside
// the menu, and the game would run on.
TEST_F(RealWindow, EscapeRaisesTheQuitSignAndYesEndsTheGame)
{
    ASSERT_TRUE(pressEscape(server.name(), window));
    ASSERT_TRUE(dismissQuitSign(server.name(), window));
    EXPECT_FALSE(game->waitFor(1s).has_value()) << "a click away from the quit sign's buttons ended the game";

    ASSERT_TRUE(pressEscape(server.name(), window));
    ASSERT_TRUE(confirmQuit(server.name(), window));
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Escape and Yes did not end the game";
    EXPECT_EQ(*status, 0) << errors();
    EXPECT_EQ(readFile(home.file("Quillmoor/gameData")), formatProgress({9, 1, 1, false, 0}));
}

// Without a display the game says so in one line and fails, instead of aborting.
TEST(GameWindow, NoDisplayGivesOneLineAndFailure)
{
    TempFolder home;
    for (const char* display : {"", ":987"}) {
        ChildProcess::Options options
            = gameOptions(display, buildDir + "/quillmoor", buildDir, home.path(), home.file("stderr.txt"));
        if (!*display)
            options.environment.push_back({"DISPLAY", std::nullopt});
        const int status = runToEnd(options, 20s);
        EXPECT_NE(status, 0) << "DISPLAY=" << display;
        EXPECT_LT(status, 128) << "ended by a signal, DISPLAY=" << display;
        const std::string errors = readFile(home.file("stderr.txt"));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("display"), std::string::npos) << errors;
    }
}

// Waits until what = the window's size, or timeout passes.
bool waitForSize(
    X11Display& display, unsigned long window, std::pair<int, int> wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (display.windowSize(window) != wanted) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// How many of a saved window image's pixels in a column are black.
long blackInColumn(const std::string& path, unsigned column)
{
    sf::Image image;
    if (!image.loadFromFile(path) || column >= image.getSize().x)
        return -1;
    long black = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        const sf::Color c = image.getPixel(column, y);
        black += c.r < 4 && c.g < 4 && c.b < 4;
    }
    return black;
}

// The settings file as the game writes it: the window, then the options.
std::string settingsText(const std::string& window, const std::string& options = "")
{
    return window
        + (options.empty() ? "music_volume=100\neffects_volume=100\nspeed=100\nguide=1\nway=1\nbest_ghost=1\n"
                           : options);
}

// Starts openbox on the display as manager; true once it has announced itself.
bool startWindowManager(const VirtualDisplay& server, X11Display& display, std::optional<ChildProcess>& manager)
{
    ChildProcess::Options managerOptions;
    managerOptions.arguments = {"/usr/bin/openbox", "--sm-disable"};
    managerOptions.environment = {{"DISPLAY", server.name()}};
    manager.emplace(managerOptions);
    if (!manager->started())
        return false;
    const auto managerDeadline = std::chrono::steady_clock::now() + 20s;
    while (!display.windowManagerRunning() && std::chrono::steady_clock::now() < managerDeadline)
        std::this_thread::sleep_for(50ms);
    return display.windowManagerRunning();
}

// How many pixels differ between two saved window images of the same size, in the box
// (x right, y down, right and bottom exclusive); -1 when they cannot be compared.
long differingPixels(
    const std::string& a, const std::string& b, unsigned left, unsigned top, unsigned right, unsigned bottom)
{
    sf::Image first, second;
    if (!first.loadFromFile(a) || !second.loadFromFile(b) || first.getSize() != second.getSize()
        || right > first.getSize().x || bottom > first.getSize().y)
        return -1;
    long differing = 0;
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left; x < right; ++x)
            differing += first.getPixel(x, y) != second.getPixel(x, y) ? 1 : 0;
    }
    return differing;
}

// The real game under a window manager, as on a desktop: F11 fills the screen and brings
// the window back, a window resized to another shape keeps the picture's 4:3 with bars,
// and the game remembers both for the next start.
TEST(WindowUnderAManager, FullScreenAndResizingKeepThePicturesShape)
{
    const VirtualDisplay server;
    ASSERT_TRUE(server.started()) << "needs Xvfb";
    X11Display display{server.name()};
    ASSERT_TRUE(display.open());
    std::optional<ChildProcess> manager;
    ASSERT_TRUE(startWindowManager(server, display, manager)) << "needs openbox";

    TempFolder home;
    std::optional<ChildProcess> game;
    game.emplace(buildTreeGame(server, home));
    unsigned long window = display.waitForWindow(gameWindowTitle, 20s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForTitle(display, window, home.file("title.png"), 30s)) << readFile(home.file("stderr.txt"));
    const std::pair<int, int> windowed{800, 600};
    ASSERT_EQ(display.windowSize(window), windowed) << "a 1024 by 768 screen has room for 800 by 600 only";

    ASSERT_TRUE(pressKey(server.name(), window, "F11"));
    EXPECT_TRUE(waitForSize(display, window, display.screenSize(), 10s)) << "full screen";
    ASSERT_TRUE(pressKey(server.name(), window, "alt+Return"));
    EXPECT_TRUE(waitForSize(display, window, windowed, 10s)) << "back to the window";

    // Wider than 4:3: the picture keeps its shape between two bars of 100 pixels.
    ASSERT_TRUE(resizeWindow(server.name(), window, 1000, 600));
    ASSERT_TRUE(waitForSize(display, window, {1000, 600}, 10s));
    std::this_thread::sleep_for(500ms);
    const std::string shot = home.file("wide.png");
    ASSERT_TRUE(display.saveWindowImage(window, shot));
    EXPECT_EQ(blackInColumn(shot, 50), 600) << "left bar";
    EXPECT_EQ(blackInColumn(shot, 950), 600) << "right bar";
    EXPECT_LT(blackInColumn(shot, 500), 300) << "the picture";

    display.requestClose(window);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << readFile(home.file("stderr.txt"));
    EXPECT_EQ(readFile(home.file("Quillmoor/settings")), settingsText("fullscreen=0\nwidth=1000\nheight=600\n"));

    // Started again, the game opens as it was left; --fullscreen fills the screen at once,
    // for that run only.
    game.emplace(buildTreeGame(server, home));
    window = display.waitForWindow(gameWindowTitle, 20s);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitForSize(display, window, {1000, 600}, 20s));
    display.requestClose(window);
    ASSERT_TRUE(game->waitFor(20s).has_value());

    ChildProcess::Options fullScreen = buildTreeGame(server, home);
    fullScreen.arguments.push_back("--fullscreen");
    game.emplace(fullScreen);
    window = display.waitForWindow(gameWindowTitle, 20s);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitForSize(display, window, display.screenSize(), 20s));
    display.requestClose(window);
    ASSERT_TRUE(game->waitFor(20s).has_value());
    EXPECT_EQ(readFile(home.file("Quillmoor/settings")), settingsText("fullscreen=0\nwidth=1000\nheight=600\n"));
}

// The options panel on the real keyboard, under a window manager: O opens it over the
// title, Left twice turns the music down from 100 to 80 percent, O closes it, and the file
// holds the new volume at once, while the game runs on; the gear opens it with the mouse
// and Done closes it; its Full screen fills the screen and brings the window back, as F11
// does. The next start reads the volume back and keeps it.
TEST(WindowUnderAManager, TheOptionsPanelKeepsWhatTheKeysChangeInTheSettingsFile)
{
    const VirtualDisplay server;
    ASSERT_TRUE(server.started()) << "needs Xvfb";
    X11Display display{server.name()};
    ASSERT_TRUE(display.open());
    std::optional<ChildProcess> manager;
    ASSERT_TRUE(startWindowManager(server, display, manager)) << "needs openbox";

    TempFolder home;
    const std::string settings = home.file("Quillmoor/settings");
    std::optional<ChildProcess> game;
    game.emplace(buildTreeGame(server, home));
    unsigned long window = display.waitForWindow(gameWindowTitle, 20s);
    ASSERT_NE(window, 0u);
    const std::string title = home.file("title.png");
    ASSERT_TRUE(waitForTitle(display, window, title, 30s)) << readFile(home.file("stderr.txt"));
    ASSERT_EQ(display.windowSize(window), (std::pair<int, int>{800, 600}));

    // The panel covers the middle of the play square.
    ASSERT_TRUE(pressKey(server.name(), window, "o"));
    const std::string open = home.file("open.png");
    ASSERT_TRUE(display.saveWindowImage(window, open));
    EXPECT_GT(differingPixels(title, open, 100, 130, 500, 470), 100000) << "no panel over the title";
    ASSERT_TRUE(pressKey(server.name(), window, "Left"));
    ASSERT_TRUE(pressKey(server.name(), window, "Left"));
    EXPECT_FALSE(fileExists(settings)) << "written before the panel closed";
    ASSERT_TRUE(pressKey(server.name(), window, "o"));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!fileExists(settings) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(readFile(settings),
        settingsText("fullscreen=0\nwidth=0\nheight=0\n",
            "music_volume=80\neffects_volume=100\nspeed=100\nguide=1\nway=1\nbest_ghost=1\n"));
    EXPECT_FALSE(game->waitFor(500ms).has_value()) << "closing the panel ended the game";
    const std::string closed = home.file("closed.png");
    ASSERT_TRUE(display.saveWindowImage(window, closed));
    EXPECT_LT(differingPixels(title, closed, 100, 130, 500, 470), 1000) << "the panel stayed";

    // The gear at the foot of the border strip opens it too, and Done closes it.
    ASSERT_TRUE(clickInGame(server.name(), window, 702, 19));
    ASSERT_TRUE(display.saveWindowImage(window, open));
    EXPECT_GT(differingPixels(title, open, 100, 130, 500, 470), 100000) << "the gear opened no panel";
    ASSERT_TRUE(clickInGame(server.name(), window, 458, 143));
    ASSERT_TRUE(display.saveWindowImage(window, closed));
    EXPECT_LT(differingPixels(title, closed, 100, 130, 500, 470), 1000) << "Done left the panel open";

    // Its Full screen is F11's: On fills the screen, and is kept as the panel closes.
    ASSERT_TRUE(pressKey(server.name(), window, "o"));
    for (int line = 0; line < 6; ++line)
        ASSERT_TRUE(pressKey(server.name(), window, "Down"));
    ASSERT_TRUE(pressKey(server.name(), window, "Left"));
    EXPECT_TRUE(waitForSize(display, window, display.screenSize(), 10s)) << "full screen";
    ASSERT_TRUE(pressKey(server.name(), window, "o"));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(readFile(settings).rfind("fullscreen=1\n", 0), 0u) << readFile(settings);
    ASSERT_TRUE(pressKey(server.name(), window, "o"));
    ASSERT_TRUE(pressKey(server.name(), window, "Right"));
    EXPECT_TRUE(waitForSize(display, window, {800, 600}, 10s)) << "back to the window";
    ASSERT_TRUE(pressKey(server.name(), window, "Escape"));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(readFile(settings).rfind("fullscreen=0\n", 0), 0u) << readFile(settings);

    display.requestClose(window);
    ASSERT_TRUE(game->waitFor(20s).has_value());
    EXPECT_NE(readFile(settings).find("music_volume=80\n"), std::string::npos) << readFile(settings);

    // Read back at the next start: a run that changes nothing leaves the file as it is.
    game.emplace(buildTreeGame(server, home));
    window = display.waitForWindow(gameWindowTitle, 20s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForTitle(display, window, title, 30s)) << readFile(home.file("stderr.txt"));
    display.requestClose(window);
    ASSERT_TRUE(game->waitFor(20s).has_value());
    EXPECT_NE(readFile(settings).find("music_volume=80\n"), std::string::npos) << readFile(settings);
    EXPECT_EQ(readFile(home.file("stderr.txt")), "");
}

} // namespace
