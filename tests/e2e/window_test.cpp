#include "support/process.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;

ChildProcess::Options gameOptions(const TempFolder& home)
{
    ChildProcess::Options options;
    options.arguments = {buildDir + "/quillmoor"};
    options.workingDirectory = buildDir;
    options.environment = {{"XDG_DATA_HOME", home.path()}};
    options.stderrPath = home.file("stderr.txt");
    return options;
}

// The close button of the real window ends the game with status 0 and saves nothing. The
// game gets an X server of its own, so that no other test's window can be taken for it.
TEST(GameWindow, CloseButtonEndsTheGameWithStatusZero)
{
    const VirtualDisplay server;
    ASSERT_TRUE(server.started()) << "needs Xvfb";
    X11Display display(server.name());
    ASSERT_TRUE(display.open());
    TempFolder home;
    ChildProcess::Options options = gameOptions(home);
    options.environment.push_back({"DISPLAY", server.name()});
    ChildProcess game(options);
    ASSERT_TRUE(game.started());

    const unsigned long window = display.waitForWindow("Quillmoor", 20s);
    ASSERT_NE(window, 0u) << "the game window never appeared";
    // Let the start-up and a few title frames run.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(game.running()) << readFile(home.file("stderr.txt"));

    display.requestClose(window);
    const auto status = game.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after the close request";
    EXPECT_EQ(*status, 0) << readFile(home.file("stderr.txt"));
    EXPECT_FALSE(fileExists(home.file("Quillmoor/gameData")));
}

// Without a display the game says so in one line and fails, instead of aborting.
TEST(GameWindow, NoDisplayGivesOneLineAndFailure)
{
    TempFolder home;
    for (const char* display : {"", ":987"}) {
        ChildProcess::Options options = gameOptions(home);
        if (*display)
            options.environment.push_back({"DISPLAY", std::string(display)});
        else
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
