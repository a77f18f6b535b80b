#include "support/game_driver.h"
#include "support/virtual_display.h"

#include "platform/system_checks.h"
#include "save/progress_file.h"
#include "support/temp_folder.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string buildDir = QUILLMOOR_BUILD_DIR;
const std::string game = buildDir + "/quillmoor";

// A game with no audio device must not spin: the audio library's streaming thread alone
// would keep a whole core busy. Drawing the title at 45 frames a second with the software
// renderer costs about a quarter of a core here, so the bound leaves room for a slower or
// busier machine and still lies well below a spinning thread.
const double wellBelowABusyCore = 0.6;
const auto measuredFor = 4s;

// The game's window, once it shows the title and the game still runs; 0 otherwise.
unsigned long waitForTitle(X11Display& display, ChildProcess& process, const std::string& imagePath)
{
    const unsigned long window = display.waitForWindow(gameWindowTitle, 30s);
    if (window == 0 || !waitForTitle(display, window, imagePath, 30s))
        return 0;
    return process.running() ? window : 0;
}

class StartupProblemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.started()) << "no X server for the test";
        ASSERT_TRUE(display.open());
    }

    const VirtualDisplay screen;
    X11Display display{screen.name()};
    TempFolder home; // the game's own files
    TempFolder scratch; // the test's
    const std::string errors = scratch.file("stderr.txt");
    const std::string titleImage = scratch.file("title.png");
};

// Here there is no audio device, as on most servers and under a virtual display: with the
// music on, the title runs silently without keeping a core busy, and the setting is kept.
TEST_F(StartupProblemTest, NoAudioDeviceMusicOnTitleStaysIdle)
{
    RecordProperty("audioDevice", audioDeviceAvailable() ? "present" : "absent");
    ASSERT_TRUE(std::filesystem::create_directory(home.file("Quillmoor")));
    const std::string musicOn = formatProgress({9, 1, 1, true, 0});
    writeFile(home.file("Quillmoor/gameData"), musicOn);

    ChildProcess process(gameOptions(screen.name(), game, buildDir, home.path(), errors));
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);

    const double before = processorSeconds(process.processId());
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(measuredFor);
    const double used = processorSeconds(process.processId()) - before;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_GE(before, 0.0);
    RecordProperty("processorShare", std::to_string(used / elapsed));
    EXPECT_LT(used / elapsed, wellBelowABusyCore) << used << " s of processor time in " << elapsed << " s";

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readFile(errors), "") << "the sound system's complaints reached the terminal";
    EXPECT_EQ(readFile(home.file("Quillmoor/gameData")), musicOn);
}

// OpenGL below 2.1: the compatibility box names what is missing, in its window and on
// standard error, and once it is closed the game ends with status 0.
TEST_F(StartupProblemTest, OpenGlTooOldEndsWithTheCompatibilityBox)
{
    ChildProcess::Options options = gameOptions(screen.name(), game, buildDir, home.path(), errors);
    options.environment.push_back({"MESA_GL_VERSION_OVERRIDE", std::string("2.0")});
    ChildProcess process(options);

    const unsigned long box = display.waitForWindow("Compatibility Error!", 30s);
    ASSERT_NE(box, 0u) << "no compatibility box: " << readFile(errors);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(process.running()) << "the box must wait for the player";
    display.requestClose(box);

    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "closing the box did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(
        readFile(errors), "quillmoor: Compatibility Error!: This program requires: / OpenGL 2.1 and / GLSL 1.2\n");
    EXPECT_FALSE(fileExists(home.file("Quillmoor")));
}

// The progress folder lies under a plain file, so it can never be made: Quit still ends
// the game with status 0 and nothing is written, but a player who started it from a
// terminal is told that the progress was not kept, and why.
TEST_F(StartupProblemTest, ProgressFolderThatCannotBeMadeSavesNothing)
{
    const std::string blocker = home.file("blocker");
    writeFile(blocker, "a file, not a folder");
    ChildProcess process(gameOptions(screen.name(), game, buildDir, blocker + "/data", errors));
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(
        readFile(errors), "quillmoor: progress not saved: cannot create the folder " + blocker + ": File exists\n");
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>{"blocker"});
}

// Resources in the working directory come first, even when the executable has its own
// beside it. These lack the icons: the window has none, and no one is troubled about it.
TEST_F(StartupProblemTest, MissingIconLeavesTheWindowWithoutOne)
{
    const std::string work = home.file("work");
    std::filesystem::create_directories(work + "/Resources");
    for (const auto& entry : std::filesystem::directory_iterator(buildDir + "/Resources")) {
        const std::string name = entry.path().filename().string();
        if (name != "icon48.png" && name != "icon256.png")
            std::filesystem::create_symlink(entry.path(), work + "/Resources/" + name);
    }
    ChildProcess process(gameOptions(screen.name(), game, work, home.file("data"), errors));
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);
    EXPECT_FALSE(display.windowIcon(window).has_value());

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readFile(errors), "");
}

} // namespace
