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

// The real game under a window manager, as on a desktop: F11 fills the screen and brings
// the window back, a window resized to another shape keeps the picture's 4:3 with bars,
// and the game remembers both for the next start.
TEST(WindowUnderAManager, FullScreenAndResizingKeepThePicturesShape)
{
    const VirtualDisplay server;
    ASSERT_TRUE(server.started()) << "needs Xvfb";
    X11Display display{server.name()};
    ASSERT_TRUE(display.open());
    ChildProcess::Options managerOptions;
    managerOptions.arguments = {"/usr/bin/openbox", "--sm-disable"};
    managerOptions.environment = {{"DISPLAY", server.name()}};
    ChildProcess manager(managerOptions);
    ASSERT_TRUE(manager.started()) << "needs openbox";
    const auto managerDeadline = std::chrono::steady_clock::now() + 20s;
    while (!display.windowManagerRunning() && std::chrono::steady_clock::now() < managerDeadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(display.windowManagerRunning());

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
    EXPECT_EQ(readFile(home.file("Quillmoor/settings")), "fullscreen=0\nwidth=1000\nheight=600\n");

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
    EXPECT_EQ(readFile(home.file("Quillmoor/settings")), "fullscreen=0\nwidth=1000\nheight=600\n");
}

} // namespace
