#include "support/game_driver.h"
#include "support/virtual_display.h"

#include "platform/message_box.h"
#include "platform/system_checks.h"
#include "save/progress_file.h"
#include "support/temp_folder.h"
#include "support/x11_window.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// ---- Requests to end the game from outside -------------------------------------------

struct StopRequest {
    const char* name;
    int signal;
    // Sent once play has begun, rather than on the title.
    bool inPlay;
};

void PrintTo(const StopRequest& row, std::ostream* out)
{
    *out << row.name;
}

class StopRequestTest : public StartupProblemTest, public ::testing::WithParamInterface<StopRequest> {};

// The session ending (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP) end the
// game as its close button does: with status 0, having saved what Quit on the title would
// save (the progress file, read at the start, is taken away meanwhile, so that only a save
// can bring it back).
TEST_P(StopRequestTest, EndsTheGameWithItsProgressSaved)
{
    const StopRequest& row = GetParam();
    const std::string progress = home.file("data/Quillmoor/gameData");
    std::filesystem::create_directories(home.file("data/Quillmoor"));
    const std::string atLevelThree = formatProgress({5, 3, 2, true, 0});
    writeFile(progress, atLevelThree);
    ChildProcess process(gameOptions(screen.name(), game, buildDir, home.file("data"), errors));
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);
    std::filesystem::remove(progress);
    if (row.inPlay) {
        // Play, and the signal while the scene slides in, long before the first rock.
        ASSERT_TRUE(clickInGame(screen.name(), window, 300, 390));
        std::this_thread::sleep_for(500ms);
    }

    ASSERT_EQ(kill(process.processId(), row.signal), 0);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readFile(progress), atLevelThree);
    EXPECT_EQ(readFile(errors), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequestTest,
    ::testing::Values(StopRequest{"TermOnTheTitle", SIGTERM, false}, StopRequest{"InterruptOnTheTitle", SIGINT, false},
        StopRequest{"HangUpOnTheTitle", SIGHUP, false}, StopRequest{"TermInPlay", SIGTERM, true},
        StopRequest{"InterruptInPlay", SIGINT, true}),
    [](const ::testing::TestParamInfo<StopRequest>& info) { return info.param.name; });

// ---- The display going away -----------------------------------------------------------

enum class Loss { windowDestroyed, clientKilled, serverKilled };

struct DisplayLoss {
    const char* name;
    Loss loss;
    // The words the message gives for it.
    const char* how;
    bool inPlay;
};

void PrintTo(const DisplayLoss& row, std::ostream* out)
{
    *out << row.name;
}

class DisplayLossTest : public ::testing::TestWithParam<DisplayLoss> {};

// The window destroyed by another program, the game's connection killed (xkill), the X
// server gone: the game used to end through the X library's own handlers, status 1 and
// nothing saved. It saves what closing the window would save (the progress file, read at
// the start, is taken away meanwhile, so that only a save can bring it back), says that the
// display was lost, and ends with status 1.
TEST_P(DisplayLossTest, SavesAsTheCloseButtonDoesAndEndsWithStatusOne)
{
    const DisplayLoss& row = GetParam();
    std::optional<VirtualDisplay> screen(std::in_place);
    ASSERT_TRUE(screen->started());
    std::optional<X11Display> display(std::in_place, screen->name());
    ASSERT_TRUE(display->open());
    const TempFolder home;
    const TempFolder scratch;
    const std::string errors = scratch.file("stderr.txt");
    const std::string progress = home.file("data/Quillmoor/gameData");
    std::filesystem::create_directories(home.file("data/Quillmoor"));
    const std::string atLevelThree = formatProgress({5, 3, 2, true, 0});
    writeFile(progress, atLevelThree);
    ChildProcess process(gameOptions(screen->name(), game, buildDir, home.file("data"), errors));
    const unsigned long window = waitForTitle(*display, process, scratch.file("title.png"));
    ASSERT_NE(window, 0u) << readFile(errors);
    std::filesystem::remove(progress);
    if (row.inPlay) {
        ASSERT_TRUE(clickInGame(screen->name(), window, 300, 390));
        std::this_thread::sleep_for(500ms);
    }

    switch (row.loss) {
    case Loss::windowDestroyed:
        display->destroyWindow(window);
        break;
    case Loss::clientKilled:
        display->killClientOf(window);
        break;
    case Loss::serverKilled:
        // The test's own connection goes first, or its loss would end the test.
        display.reset();
        screen.reset();
        break;
    }
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(readFile(progress), atLevelThree);
    const std::vector<std::string> said = linesOf(readFile(errors));
    EXPECT_NE(std::find(said.begin(), said.end(),
                  "quillmoor: the display was lost (" + std::string(row.how) + "); the game ends."),
        said.end())
        << readFile(errors);
}

INSTANTIATE_TEST_SUITE_P(Display, DisplayLossTest,
    ::testing::Values(
        DisplayLoss{"WindowDestroyedOnTheTitle", Loss::windowDestroyed, "the game's window was destroyed", false},
        DisplayLoss{"WindowDestroyedInPlay", Loss::windowDestroyed, "the game's window was destroyed", true},
        DisplayLoss{"ClientKilledInPlay", Loss::clientKilled, "the connection to the X server broke", true},
        DisplayLoss{"ServerKilledOnTheTitle", Loss::serverKilled, "the connection to the X server broke", false}),
    [](const ::testing::TestParamInfo<DisplayLoss>& info) { return info.param.name; });

// A request that comes before the progress file has been read saves nothing, which would
// put a fresh game's values over the player's: here while the compatibility box is up,
// which it answers, and the game ends with status 0.
TEST_F(StartupProblemTest, AStopBeforeTheProgressIsReadSavesNothing)
{
    ChildProcess::Options options = gameOptions(screen.name(), game, buildDir, home.path(), errors);
    options.environment.push_back({"MESA_GL_VERSION_OVERRIDE", std::string("2.0")});
    ChildProcess process(options);
    ASSERT_NE(display.waitForWindow("Compatibility Error!", 30s), 0u) << readFile(errors);

    ASSERT_EQ(kill(process.processId(), SIGTERM), 0);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the box held the game";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(fileExists(home.file("Quillmoor")));
}

// ---- Damaged and hostile files ------------------------------------------------------------

// A progress file the reader cannot take whole: the game keeps its bytes beside it and
// says so before its save (here on SIGTERM, on the title) replaces it; one that is plainly
// the same save, a byte-order mark in front, is read as that save, and nothing is said.
struct DamagedProgress {
    const char* name;
    std::string contents;
    // The values the game ends with, and whether the file's bytes are kept.
    ProgressValues saved;
    bool kept;
};

void PrintTo(const DamagedProgress& row, std::ostream* out)
{
    *out << row.name;
}

class DamagedProgressTest : public StartupProblemTest, public ::testing::WithParamInterface<DamagedProgress> {};

TEST_P(DamagedProgressTest, IsKeptBeforeTheSaveReplacesIt)
{
    const DamagedProgress& row = GetParam();
    const std::string progress = home.file("Quillmoor/gameData");
    std::filesystem::create_directories(home.file("Quillmoor"));
    writeFile(progress, row.contents);
    ChildProcess process(gameOptions(screen.name(), game, buildDir, home.path(), errors));
    ASSERT_NE(waitForTitle(display, process, titleImage), 0u) << readFile(errors);
    ASSERT_EQ(kill(process.processId(), SIGTERM), 0);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0);

    EXPECT_EQ(readFile(progress), formatProgress(row.saved));
    if (row.kept) {
        EXPECT_EQ(readFile(progress + ".damaged"), row.contents);
        EXPECT_EQ(readFile(errors),
            "quillmoor: " + progress + " could not be read whole (0 of its five values); its bytes are kept as "
                + progress + ".damaged\n");
    } else {
        EXPECT_FALSE(fileExists(progress + ".damaged"));
        EXPECT_EQ(readFile(errors), "");
    }
}

// The settings file as the game leaves it: read whole whatever its size within reason, and
// never written over when it could not be read (as nobody, since root reads anything).
struct KeptSettings {
    const char* name;
    std::string contents;
    bool unreadable;
};

void PrintTo(const KeptSettings& row, std::ostream* out)
{
    *out << row.name;
}

class KeptSettingsTest : public StartupProblemTest, public ::testing::WithParamInterface<KeptSettings> {};

TEST_P(KeptSettingsTest, IsLeftAsItWas)
{
    const KeptSettings& row = GetParam();
    const std::string settings = home.file("Quillmoor/settings");
    std::filesystem::create_directories(home.file("Quillmoor"));
    writeFile(settings, row.contents);
    ChildProcess::Options options = gameOptions(screen.name(), game, buildDir, home.path(), errors);
    if (row.unreadable) {
        const uid_t nobody = 65534;
        for (const std::string& owned : {home.path(), home.file("Quillmoor"), settings})
            ASSERT_EQ(chown(owned.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chmod(settings.c_str(), 0), 0);
        options.arguments.insert(
            options.arguments.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    }
    ChildProcess process(options);
    ASSERT_NE(waitForTitle(display, process, titleImage), 0u) << readFile(errors);
    ASSERT_EQ(kill(process.processId(), SIGTERM), 0);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0);

    EXPECT_EQ(readFile(errors),
        row.unreadable ? "quillmoor: cannot read " + settings
                + ": Permission denied; the defaults hold, and the file is left as it is.\n"
                       : "");
    chmod(settings.c_str(), 0600);
    EXPECT_EQ(readFile(settings), row.contents);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptSettingsTest,
    ::testing::Values(
        KeptSettings{"PaddedWithBlankLines", std::string(5000, '\n') + "music_volume=30\nspeed=70\n", false},
        KeptSettings{"Unreadable", "music_volume=30\nspeed=70\n", true}),
    [](const ::testing::TestParamInfo<KeptSettings>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Files, DamagedProgressTest,
    ::testing::Values(DamagedProgress{"Utf8MarkBeforeASave", "\xEF\xBB\xBF" + formatProgress({4, 5, 3, false, 0}),
                          {4, 5, 3, false, 0}, false},
        DamagedProgress{
            "NulBeforeASave", std::string(1, '\0') + formatProgress({4, 5, 3, false, 0}), {9, 1, 1, false, 0}, true}),
    [](const ::testing::TestParamInfo<DamagedProgress>& info) { return info.param.name; });

// Under a file size limit of 0 (ulimit -f 0) a save cannot write a byte: the game is told
// so by the system instead of being ended by it, says why on standard error, and ends with
// status 0, its old progress whole and no temporary file left beside it.
TEST_F(StartupProblemTest, AFileSizeLimitFailsTheSaveAndNothingElse)
{
    std::filesystem::create_directories(home.file("Quillmoor"));
    const std::string old = formatProgress({5, 3, 2, false, 0});
    writeFile(home.file("Quillmoor/gameData"), old);
    ChildProcess::Options options = gameOptions(screen.name(), game, buildDir, home.path(), errors);
    // The limit for the game alone; its standard error goes through a pipe, which the
    // limit does not bound, to a reader that writes the test's file.
    options.arguments = {"/bin/bash", "-c", "set -o pipefail; (ulimit -f 0 && exec \"$0\") 2>&1 | cat >&2", game};
    ChildProcess process(options);
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    const std::string said = readFile(errors);
    EXPECT_EQ(said.rfind("quillmoor: progress not saved: cannot write " + home.file("Quillmoor/gameData."), 0), 0u)
        << said;
    EXPECT_NE(said.find(": File too large\n"), std::string::npos) << said;
    EXPECT_EQ(readFile(home.file("Quillmoor/gameData")), old);
    EXPECT_EQ(namesIn(home.file("Quillmoor")), std::vector<std::string>{"gameData"});
}

// Standard error leads to a pipe whose reader has gone (a launcher or a terminal closed):
// the warning about the damaged settings file is lost, where it used to end the game with
// SIGPIPE, and the game plays on and saves as ever.
TEST_F(StartupProblemTest, AWarningNobodyReadsIsLostAndTheGameGoesOn)
{
    std::filesystem::create_directories(home.file("Quillmoor"));
    writeFile(home.file("Quillmoor/settings"), "width=wide\n");
    ChildProcess::Options options = gameOptions(screen.name(), game, buildDir, home.path(), errors);
    options.arguments = {"/bin/bash", "-c", "exec 2> >(true); wait $! && exec \"$0\"", game};
    ChildProcess process(options);
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << "the game did not reach its title";

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fileExists(home.file("Quillmoor/gameData")));
}

// A settings file holding terminal commands: the message that quotes its damaged line
// shows them written out, and sends the terminal none.
TEST_F(StartupProblemTest, ASettingsFileIsQuotedWithItsControlCharactersWrittenOut)
{
    std::filesystem::create_directories(home.file("Quillmoor"));
    writeFile(home.file("Quillmoor/settings"), "width=\x1b]0;owned\x07\x1b[2J\n");
    ChildProcess process(gameOptions(screen.name(), game, buildDir, home.path(), errors));
    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);
    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    ASSERT_TRUE(process.waitFor(20s).has_value());

    const std::string said = readFile(errors);
    EXPECT_NE(said.find("width=\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << said;
    EXPECT_EQ(std::count_if(
                  said.begin(), said.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
        0)
        << said;
}

// A working folder whose Resources link to the build's, but for the files left out.
std::string resourcesWithout(const std::string& work, const std::set<std::string>& leftOut)
{
    std::filesystem::create_directories(work + "/Resources");
    for (const auto& entry : std::filesystem::directory_iterator(buildDir + "/Resources")) {
        const std::string name = entry.path().filename().string();
        if (!leftOut.count(name))
            std::filesystem::create_symlink(entry.path(), work + "/Resources/" + name);
    }
    return work + "/Resources";
}

// Whether two pictures have the same colours at every pixel (the screen has no alpha).
bool samePicture(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return false;
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return false;
        }
    }
    return true;
}

// Waits until the box window shows the picture wanted; false when it never does.
bool showsPicture(X11Display& display, unsigned long window, const sf::Image& wanted, const std::string& shotPath)
{
    const auto deadline = Clock::now() + 10s;
    do {
        sf::Image shown;
        if (display.saveWindowImage(window, shotPath) && shown.loadFromFile(shotPath) && samePicture(shown, wanted))
            return true;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return false;
}

// Waits until a window has gone.
bool windowGone(X11Display& display, unsigned long window)
{
    const auto deadline = Clock::now() + 10s;
    while (display.windowSize(window).has_value()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

enum class ImageDamage { missing, truncated };

struct DamagedCaveImage {
    const char* file;
    ImageDamage damage;
    // The loading reads a cave's bump map twice, once for each of its slots.
    int boxes;
};

void PrintTo(const DamagedCaveImage& row, std::ostream* out)
{
    *out << row.file;
}

class DamagedCaveImageTest : public StartupProblemTest, public ::testing::WithParamInterface<DamagedCaveImage> {};

// A cave image missing or cut short in the player's copy of the game: the box raised in the
// middle of the loading names the file and shows its words as the font writes them (the
// game's own OpenGL context is current then, with the unpack settings of the cave map just
// uploaded, and the font used to upload its letters there: garbled, or a crash). Once it is
// answered the loading goes on to the title, and the game ends as a Quit ends it.
TEST_P(DamagedCaveImageTest, IsNamedInItsBoxAndTheGameGoesOn)
{
    const DamagedCaveImage& row = GetParam();
    const std::string work = home.file("work");
    const std::string resources = resourcesWithout(work, {row.file});
    if (row.damage == ImageDamage::truncated) {
        const std::string whole = readFile(buildDir + "/Resources/" + row.file);
        writeFile(resources + "/" + row.file, whole.substr(0, whole.size() / 2));
    }
    const std::string text = std::string("Failed to load file\nResources/") + row.file;
    const sf::Image wanted = messageWindowPicture(text);
    ASSERT_GT(wanted.getSize().x, 0u);

    ChildProcess process(gameOptions(screen.name(), game, work, home.file("data"), errors));
    unsigned long previous = 0;
    for (int box = 1; box <= row.boxes; ++box) {
        SCOPED_TRACE("box " + std::to_string(box));
        const unsigned long shown = display.waitForWindow("Img load failure", 30s);
        ASSERT_NE(shown, 0u) << "no box: " << readFile(errors);
        ASSERT_NE(shown, previous);
        EXPECT_TRUE(showsPicture(display, shown, wanted, scratch.file("box.png")))
            << "the box does not show its text as the font writes it (see " << scratch.file("box.png") << ")";
        ASSERT_TRUE(process.running()) << readFile(errors);
        display.requestClose(shown);
        ASSERT_TRUE(windowGone(display, shown));
        previous = shown;
    }

    const unsigned long window = waitForTitle(display, process, titleImage);
    ASSERT_NE(window, 0u) << readFile(errors);
    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    const std::string line = std::string("quillmoor: Img load failure: Failed to load file / Resources/") + row.file;
    EXPECT_EQ(linesOf(readFile(errors)), std::vector<std::string>(static_cast<std::size_t>(row.boxes), line));
}

// The music a folder: the decoder's reads failed while the folder measured huge, and the
// start-up looped for ever, deaf to SIGTERM. Now its box names it; once the box is
// answered the title comes, and the session's end saves the progress and ends the game.
TEST_F(StartupProblemTest, AMusicFolderIsNamedAndTheGameEndsOnRequest)
{
    const std::string work = home.file("work");
    const std::string resources = resourcesWithout(work, {"quil.ogg"});
    ASSERT_TRUE(std::filesystem::create_directory(resources + "/quil.ogg"));
    ChildProcess process(gameOptions(screen.name(), game, work, home.file("data"), errors));
    const unsigned long box = display.waitForWindow("Error on install", 30s);
    ASSERT_NE(box, 0u) << "no box: " << readFile(errors);
    display.requestClose(box);
    ASSERT_TRUE(windowGone(display, box));
    ASSERT_NE(waitForTitle(display, process, titleImage), 0u) << readFile(errors);

    ASSERT_EQ(kill(process.processId(), SIGTERM), 0);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(linesOf(readFile(errors)),
        (std::vector<std::string>{"quillmoor: Resources/quil.ogg is damaged: a folder, not a file",
            "quillmoor: Error on install: Could not find audio / Resources/quil.ogg"}));
    EXPECT_TRUE(fileExists(home.file("data/Quillmoor/gameData")));
}

INSTANTIATE_TEST_SUITE_P(Caves, DamagedCaveImageTest,
    ::testing::Values(DamagedCaveImage{"cave1bt.png", ImageDamage::missing, 2},
        DamagedCaveImage{"cave1.png", ImageDamage::truncated, 1}),
    [](const ::testing::TestParamInfo<DamagedCaveImage>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.')) + (info.param.damage == ImageDamage::missing ? "Missing" : "Truncated");
    });

} // namespace
