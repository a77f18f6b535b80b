#include "support/game_driver.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include "save/progress_file.h"

#include <gtest/gtest.h>

#include <optional>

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

// The close button ends the game with status 0 and saves nothing.
TEST_F(RealWindow, CloseButtonEndsTheGameWithStatusZero)
{
    display.requestClose(window);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after the close request";
    EXPECT_EQ(*status, 0) << errors();
    EXPECT_FALSE(fileExists(home.file("Quillmoor/gameData")));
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

} // namespace
