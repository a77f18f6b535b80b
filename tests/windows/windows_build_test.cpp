// The Windows build as a Windows player meets it, run under Wine on a test display of its
// own: the zip and what it holds, the game's answers on its streams, its window, its files,
// and the golden replay set against the Linux game's.
#include "e2e/game_run.h"
#include "support/game_driver.h"
#include "support/process.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"
#include "wine_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A folder name as a player's may be, beyond what a narrow name in the code page can carry.
const std::string playerFolder = "Spiele für Jörg – ŁÓDŹ";

const std::string quitFromTitle = "50 move 300 323\n52 click 300 323\n55 move 250 350\n57 click 250 350\n";
const std::string toggleSound = "44 move 300 270\n45 click 300 270\n";

std::string crlfToLf(std::string text)
{
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

std::vector<std::string> zipEntries(const TempFolder& folder)
{
    ChildProcess::Options list;
    list.arguments = {"/usr/bin/unzip", "-Z1", windowsZip()};
    list.stdoutPath = folder.file("entries.txt");
    EXPECT_EQ(runToEnd(list, std::chrono::minutes(1)), 0);
    return linesOf(readFile(list.stdoutPath));
}

// The DLLs a Windows program loads, as its import table names them, in lower case.
std::set<std::string> importedDlls(const TempFolder& folder, const std::string& program)
{
    ChildProcess::Options dump;
    dump.arguments = {"/usr/bin/x86_64-w64-mingw32-objdump", "-p", program};
    dump.stdoutPath = folder.file("imports.txt");
    EXPECT_EQ(runToEnd(dump, std::chrono::minutes(1)), 0);
    std::set<std::string> dlls;
    for (const std::string& line : linesOf(readFile(dump.stdoutPath))) {
        const auto at = line.find("DLL Name: ");
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(at + 10);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        dlls.insert(name);
    }
    return dlls;
}

TEST(WindowsZip, HoldsTheGameTheGeneratorsResourcesAReadmeAndEveryLicence)
{
    TempFolder folder;
    const std::string top = zipFolderName() + "/";
    const std::vector<std::string> entries = zipEntries(folder);
    const std::set<std::string> held(entries.begin(), entries.end());
    for (const char* file : {"quillmoor.exe", "openal32.dll", "README.txt"})
        EXPECT_TRUE(held.count(top + file)) << file;
    for (const char* licence :
        {"Quillmoor", "SFML", "GLEW", "libspng", "zlib", "MinGW-w64 runtime and winpthreads", "GCC runtime libraries",
            "FreeType", "Ogg", "Vorbis", "FLAC", "OpenAL Soft", "OpenAL Soft (LGPL-2)", "DejaVu fonts"})
        EXPECT_TRUE(held.count(top + "Licences/" + licence + ".txt")) << licence;

    // The same files as the Linux build's generator makes, byte for byte.
    const std::string game = unpackZip(folder, "unpacked");
    const std::vector<std::string> names = resourceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(namesIn(game + "/Resources"), names);
    for (const std::string& name : names)
        EXPECT_TRUE(readFile(game + "/Resources/" + name) == readFile(buildDir + "/Resources/" + name)) << name;

    // Notepad shows a file with bare line feeds as one line.
    const std::string readme = readFile(game + "/README.txt");
    EXPECT_NE(readme.find("%APPDATA%\\Quillmoor\\gameData"), std::string::npos);
    EXPECT_EQ(readme.find("\n"), readme.find("\r\n") + 1);
}

TEST(WindowsZip, GameNeedsNoDllButTheSystemsAndOpenAl)
{
    TempFolder folder;
    const std::string game = unpackZip(folder, "unpacked");
    const std::set<std::string> system = {"advapi32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
        "ole32.dll", "opengl32.dll", "shell32.dll", "user32.dll", "winmm.dll", "imm32.dll", "dinput8.dll", "ws2_32.dll",
        "version.dll", "setupapi.dll"};
    const std::set<std::string> dlls = importedDlls(folder, game + "/quillmoor.exe");
    EXPECT_TRUE(dlls.count("openal32.dll"));
    for (const std::string& dll : dlls)
        EXPECT_TRUE(system.count(dll) || dll == "openal32.dll") << dll << " would have to be shipped";
}

class UnderWine : public ::testing::Test {
protected:
    void SetUp() override { forgetWineProgress(); }
    void TearDown() override { forgetWineProgress(); }
    TempFolder folder;
};

TEST_F(UnderWine, GameAnswersVersionHelpAndMistakesOnItsStreams)
{
    const std::string game = unpackZip(folder, playerFolder) + "/quillmoor.exe";

    const WineResult version = runUnderWine(folder, {{game, "--version"}, std::nullopt, folder.path()});
    EXPECT_EQ(version.status, 0) << version.errors;
    // Standard output is in text mode, as for any Windows program: its lines end in CR LF.
    EXPECT_EQ(version.out, std::string("Quillmoor ") + QUILLMOOR_EXPECTED_VERSION + "\r\n");

    // The help names the files where they are, in the player's own letters.
    WineResult help = runUnderWine(folder, {{game, "--help"}, std::nullopt, folder.path()});
    help.out = crlfToLf(help.out);
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_NE(help.out.find("%APPDATA%\\Quillmoor\\gameData\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("here: " + roamingFolderForWindows() + "\\Quillmoor\\gameData\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("here: " + roamingFolderForWindows() + "\\Quillmoor\\settings\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find(playerFolder + "\\" + zipFolderName() + "\\Resources\n"), std::string::npos) << help.out;

    const WineResult mistake = runUnderWine(folder, {{game, "--fulscreen"}, std::nullopt, folder.path()});
    EXPECT_EQ(mistake.status, 2);
    EXPECT_EQ(mistake.out, "");
    EXPECT_NE(mistake.errors.find("unknown option '--fulscreen'"), std::string::npos) << mistake.errors;
}

// The title as the Linux game shows it after it has settled, with the pointer elsewhere.
Picture linuxTitle(const TempFolder& folder)
{
    ReplayRequest request;
    request.frames = 150;
    request.shots = {{150, folder.file("linux-title.png")}};
    const ReplayResult run = runReplay(folder, request);
    EXPECT_EQ(run.status, 0) << run.errors;
    Picture title;
    EXPECT_TRUE(readPicture(folder.file("linux-title.png"), title));
    return title;
}

TEST_F(UnderWine, GameOpensItsWindowReachesTheTitleAndEndsOnClose)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started());
    X11Display display(screen.name());
    ASSERT_TRUE(display.open());
    const Picture expected = linuxTitle(folder);

    // Started from another folder, the game finds its resources beside itself, in a
    // folder whose name a narrow path could not hold.
    const std::string game = unpackZip(folder, playerFolder) + "/quillmoor.exe";
    fs::create_directories(folder.file("elsewhere"));
    ChildProcess::Options options;
    options.arguments = {"/usr/bin/wine", game};
    options.workingDirectory = folder.file("elsewhere");
    options.environment = wineEnvironment(screen.name());
    options.stderrPath = folder.file("game-stderr.txt");
    // The pointer stays off the window, so that no menu item lights up.
    ChildProcess::Options pointer;
    pointer.arguments = {"/usr/bin/xdotool", "mousemove", "1023", "767"};
    pointer.environment = {{"DISPLAY", screen.name()}};
    ASSERT_EQ(runToEnd(pointer, std::chrono::seconds(20)), 0);
    ChildProcess wine(options);
    ASSERT_TRUE(wine.started());

    const unsigned long window = display.waitForWindow("Quillmoor", std::chrono::seconds(90));
    ASSERT_NE(window, 0UL) << readFile(options.stderrPath);
    EXPECT_EQ(display.windowSize(window), std::make_optional(std::make_pair(800, 600)));
    // The icon is set just after the window first shows.
    auto icon = display.windowIcon(window);
    for (int attempt = 0; attempt < 100 && !icon; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        icon = display.windowIcon(window);
    }
    ASSERT_TRUE(icon.has_value());
    EXPECT_GE(icon->width, 16U);

    // The title has risen once the window shows the Linux game's settled title.
    const std::string shot = folder.file("wine-title.png");
    long differing = -1;
    for (int attempt = 0; attempt < 60; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Picture seen;
        if (!display.saveWindowImage(window, shot) || !readPicture(shot, seen) || seen.width != expected.width
            || seen.height != expected.height)
            continue;
        differing = differingPixels(seen, expected, 0, 0, 800, 600);
        if (differing < 800 * 600 / 100)
            break;
    }
    EXPECT_GE(differing, 0);
    EXPECT_LT(differing, 800 * 600 / 100) << "the window never showed the title: " << shot;

    display.requestClose(window);
    EXPECT_EQ(wine.waitFor(std::chrono::seconds(60)), std::make_optional(0));
    // No box was shown: every image, the music and the sounds were read.
    EXPECT_EQ(readFile(options.stderrPath), "");
}

// Waits until the window has the size wanted, or the timeout passes.
bool waitForSize(X11Display& display, unsigned long window, std::pair<int, int> wanted, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (display.windowSize(window) != wanted) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// On a desktop with a window manager, F11 and Alt+Enter fill the screen and bring the
// window back as it was; the choice is kept in the settings beside the progress file.
TEST_F(UnderWine, GameGoesFullScreenAndBackAndRemembersIt)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started());
    X11Display display(screen.name());
    ASSERT_TRUE(display.open());
    ChildProcess::Options managerOptions;
    managerOptions.arguments = {"/usr/bin/openbox", "--sm-disable"};
    managerOptions.environment = {{"DISPLAY", screen.name()}};
    ChildProcess manager(managerOptions);
    ASSERT_TRUE(manager.started());
    const auto managerDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!display.windowManagerRunning() && std::chrono::steady_clock::now() < managerDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(display.windowManagerRunning());

    ChildProcess::Options options;
    options.arguments = {"/usr/bin/wine", windowsBuildDir + "/quillmoor.exe"};
    options.workingDirectory = folder.path();
    options.environment = wineEnvironment(screen.name());
    options.stderrPath = folder.file("game-stderr.txt");
    ChildProcess wine(options);
    const unsigned long window = display.waitForWindow("Quillmoor", std::chrono::seconds(90));
    ASSERT_NE(window, 0UL) << readFile(options.stderrPath);
    const std::pair<int, int> windowed{800, 600};
    ASSERT_TRUE(waitForSize(display, window, windowed, std::chrono::seconds(20)));
    // The loading is over once the window has drawn a few pictures of the title.
    std::this_thread::sleep_for(std::chrono::seconds(10));

    ASSERT_TRUE(pressKey(screen.name(), window, "F11"));
    EXPECT_TRUE(waitForSize(display, window, display.screenSize(), std::chrono::seconds(20))) << "full screen";
    ASSERT_TRUE(pressKey(screen.name(), window, "alt+Return"));
    EXPECT_TRUE(waitForSize(display, window, windowed, std::chrono::seconds(20))) << "back to the window";
    ASSERT_TRUE(pressKey(screen.name(), window, "F11"));
    EXPECT_TRUE(waitForSize(display, window, display.screenSize(), std::chrono::seconds(20))) << "full screen again";

    display.requestClose(window);
    EXPECT_EQ(wine.waitFor(std::chrono::seconds(60)), std::make_optional(0));
    const std::string settings = readFile(roamingFolderOnLinux() + "/Quillmoor/settings");
    EXPECT_EQ(settings.rfind("fullscreen=1\n", 0), 0u) << settings;
}

struct GoldenRun {
    Trace linux;
    Trace windows;
    std::string errors;
};

GoldenRun playGolden(const TempFolder& folder)
{
    const VirtualDisplay screen;
    EXPECT_TRUE(screen.started());
    const X11Display keepAlive(screen.name());
    const std::string golden = sourceDir + "/tests/e2e/golden";
    const WineResult run = runUnderWine(folder,
        {{windowsBuildDir + "/quillmoor-replay.exe", "--script", golden + "/input.txt", "--trace",
             folder.file("trace.csv"), "--no-limit"},
            screen.name(), windowsBuildDir});
    EXPECT_EQ(run.status, 0) << run.errors;
    GoldenRun result;
    result.errors = run.errors;
    std::string problem;
    EXPECT_TRUE(result.linux.parse(readFile(golden + "/trace.csv"), problem)) << problem;
    EXPECT_TRUE(result.windows.parse(readFile(folder.file("trace.csv")), problem)) << problem << run.errors;
    return result;
}

// A folder in the music's place, and the font's: the music's box names it as missing, and
// both are named for what they are, and the run goes on to its end.
TEST_F(UnderWine, AFolderInAResourcesPlaceIsNamedAndTheRunGoesOn)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started());
    const X11Display keepAlive(screen.name());
    const std::string resources = folder.file("work/Resources");
    fs::create_directories(resources);
    for (const auto& entry : fs::directory_iterator(windowsBuildDir + "/Resources")) {
        const std::string name = entry.path().filename().string();
        if (name == "quil.ogg" || name == "DejaVuSans.ttf")
            fs::create_directory(resources + "/" + name);
        else
            fs::create_symlink(entry.path(), resources + "/" + name);
    }
    const WineResult run = runUnderWine(folder,
        {{windowsBuildDir + "/quillmoor-replay.exe", "--frames", "30", "--trace", folder.file("trace.csv"),
             "--no-limit"},
            screen.name(), folder.file("work")});
    EXPECT_EQ(run.status, 0) << run.errors;
    // Standard error in text mode ends its lines with a carriage return too.
    std::vector<std::string> said = linesOf(run.errors);
    for (std::string& line : said) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    for (const std::string& line : {std::string("quillmoor: Resources/quil.ogg is damaged: a folder, not a file"),
             std::string("quillmoor: Resources/DejaVuSans.ttf is damaged: a folder, not a file"),
             std::string("quillmoor: Error on install: Could not find audio / Resources/quil.ogg")})
        EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << " is not in:\n" << run.errors;
    EXPECT_EQ(linesOf(readFile(folder.file("trace.csv"))).size(), 31u);
}

// The first pass (from 1) whose row differs, with the first column that does; 0 when none.
std::string firstDifference(const std::string& linuxText, const std::string& windowsText)
{
    const std::vector<std::string> linuxRows = linesOf(linuxText);
    const std::vector<std::string> windowsRows = linesOf(windowsText);
    if (linuxRows.empty() || windowsRows.empty() || linuxRows[0] != windowsRows[0])
        return "the header";
    std::vector<std::string> names;
    std::stringstream header(linuxRows[0]);
    for (std::string name; std::getline(header, name, ',');)
        names.push_back(name);
    const std::size_t rows = std::min(linuxRows.size(), windowsRows.size());
    for (std::size_t pass = 1; pass < rows; ++pass) {
        if (linuxRows[pass] == windowsRows[pass])
            continue;
        std::stringstream linuxRow(linuxRows[pass]);
        std::stringstream windowsRow(windowsRows[pass]);
        std::string linuxValue, windowsValue;
        for (const std::string& name : names) {
            std::getline(linuxRow, linuxValue, ',');
            std::getline(windowsRow, windowsValue, ',');
            if (linuxValue != windowsValue)
                return "pass " + std::to_string(pass) + ": " + name + " " + windowsValue + " on Windows, " + linuxValue
                    + " on Linux";
        }
        return "pass " + std::to_string(pass);
    }
    if (linuxRows.size() != windowsRows.size())
        return "the number of passes: " + std::to_string(windowsRows.size() - 1) + " on Windows, "
            + std::to_string(linuxRows.size() - 1) + " on Linux";
    return "";
}

// Every pass is the same to the last bit on both systems, the rope's pulls too: the rules
// take their sines, cosines and arc tangents from the game's own correctly rounded
// functions, never from the system's C library, and the contacts from the same renderer.
TEST_F(UnderWine, ReplayMatchesTheLinuxGoldenTraceToTheLastBit)
{
    const GoldenRun run = playGolden(folder);
    ASSERT_GT(run.linux.firstFrameWhere("hookActive", "1"), 0);
    // The replay swings on the rope: the passes where the two libraries would part ways.
    long pulls = 0;
    for (long pass = 1; pass <= run.linux.lastFrame(); ++pass)
        pulls += run.linux.number(pass, "ropeLength") > 0;
    EXPECT_GT(pulls, 50);
    EXPECT_EQ(
        firstDifference(readFile(sourceDir + "/tests/e2e/golden/trace.csv"), readFile(folder.file("trace.csv"))), "");
}

// Random moves, clicks and Escapes for 5000 passes (nearly two minutes of play): menus,
// signs, flights of the hook, many pulls of the rope, crashes and bounces, played alike
// on both systems to the last bit of every column. To keep the test short, one picture a
// second is drawn (--refresh 1; no pass depends on pictures), the renderer draws on one
// thread of its own, and the Linux sessions play beside the Windows ones, which take turns
// in the Wine prefix.
TEST_F(UnderWine, RandomSessionsMatchLinuxToTheLastBit)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started());
    const X11Display keepAlive(screen.name());
    const std::vector<std::string> seeds = {"3", "11", "29"};
    const std::pair<std::string, std::string> oneThread = {"LP_NUM_THREADS", "1"};
    const auto sessionOf = [](const std::string& seed) {
        return std::vector<std::string>{"--random", seed, "--refresh", "1", "--frames", "5000"};
    };

    std::vector<std::unique_ptr<TempFolder>> linuxFolders;
    std::vector<std::future<ReplayResult>> linuxRuns;
    for (const std::string& seed : seeds) {
        linuxFolders.push_back(std::make_unique<TempFolder>());
        ReplayRequest request;
        request.extraArguments = sessionOf(seed);
        request.environment = {oneThread};
        linuxRuns.push_back(std::async(
            std::launch::async, [&folder = *linuxFolders.back(), request] { return runReplay(folder, request); }));
    }

    for (std::size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + seeds[i]);
        std::vector<std::string> arguments = {windowsBuildDir + "/quillmoor-replay.exe", "--script",
            linuxFolders[i]->file("input.txt"), "--trace", folder.file("wine-trace.csv"), "--no-limit"};
        const std::vector<std::string> session = sessionOf(seeds[i]);
        arguments.insert(arguments.end(), session.begin(), session.end());
        forgetWineProgress();
        const WineResult windows
            = runUnderWine(folder, {arguments, screen.name(), windowsBuildDir, std::chrono::minutes(3), {oneThread}});
        const ReplayResult linux = linuxRuns[i].get();
        ASSERT_EQ(linux.status, 0) << linux.errors;
        ASSERT_EQ(linux.trace.lastFrame(), 5000);
        ASSERT_EQ(windows.status, 0) << windows.errors;
        EXPECT_EQ(
            firstDifference(readFile(linuxFolders[i]->file("trace.csv")), readFile(folder.file("wine-trace.csv"))), "");
    }
}

// A best run kept on one system is verified by --run on the other, pass by pass to the bit:
// cave 1's own run played with --keep-runs on each system keeps the same bytes on both
// (Windows in the roaming folder, Linux under XDG_DATA_HOME), and each system's is played
// through the other's game and held to every pass.
TEST_F(UnderWine, ARunKeptOnEitherSystemHoldsOnTheOther)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started());
    const X11Display keepAlive(screen.name());
    const std::pair<std::string, std::string> oneThread = {"LP_NUM_THREADS", "1"};
    const std::string caveRun = buildDir + "/Resources/cave1.run";
    const std::string held = "the ship and the hook where the run has them in every pass";

    ReplayRequest keepOnLinux;
    keepOnLinux.runs = {caveRun};
    keepOnLinux.extraArguments = {"--keep-runs", "--refresh", "1"};
    keepOnLinux.environment = {oneThread};
    // The Linux game plays beside the Windows one, in a folder of its own.
    const TempFolder linuxFolder;
    auto linuxKept
        = std::async(std::launch::async, [&linuxFolder, keepOnLinux] { return runReplay(linuxFolder, keepOnLinux); });

    const WineResult keptOnWindows = runUnderWine(folder,
        {{windowsBuildDir + "/quillmoor-replay.exe", "--run", caveRun, "--no-limit", "--keep-runs", "--refresh", "1"},
            screen.name(), windowsBuildDir, std::chrono::minutes(3), {oneThread}});
    ASSERT_EQ(keptOnWindows.status, 0) << keptOnWindows.errors;
    const ReplayResult keptOnLinux = linuxKept.get();
    ASSERT_EQ(keptOnLinux.status, 0) << keptOnLinux.errors;
    const std::string windowsRun = roamingFolderOnLinux() + "/Quillmoor/runs/cave1.run";
    const std::string linuxRun = linuxFolder.file("data/Quillmoor/runs/cave1.run");
    ASSERT_TRUE(fs::exists(windowsRun)) << keptOnWindows.errors;
    ASSERT_TRUE(fs::exists(linuxRun)) << keptOnLinux.errors;
    EXPECT_EQ(readFile(windowsRun), readFile(linuxRun));
    // Copied out of the prefix, which the next test forgets.
    const std::string fromWindows = folder.file("from-windows.run");
    fs::copy_file(windowsRun, fromWindows);

    ReplayRequest verifyOnLinux;
    verifyOnLinux.runs = {fromWindows};
    verifyOnLinux.extraArguments = {"--refresh", "1"};
    verifyOnLinux.environment = {oneThread};
    const TempFolder verifyFolder;
    auto linuxVerified = std::async(
        std::launch::async, [&verifyFolder, verifyOnLinux] { return runReplay(verifyFolder, verifyOnLinux); });
    forgetWineProgress();
    const WineResult verifiedOnWindows = runUnderWine(folder,
        {{windowsBuildDir + "/quillmoor-replay.exe", "--run", linuxRun, "--no-limit", "--refresh", "1"}, screen.name(),
            windowsBuildDir, std::chrono::minutes(3), {oneThread}});
    EXPECT_EQ(verifiedOnWindows.status, 0) << verifiedOnWindows.errors;
    EXPECT_NE(verifiedOnWindows.out.find(held), std::string::npos) << verifiedOnWindows.out;
    // Without --keep-runs neither wrote a run.
    EXPECT_FALSE(fs::exists(roamingFolderOnLinux() + "/Quillmoor/runs"));
    const ReplayResult verifiedOnLinux = linuxVerified.get();
    EXPECT_EQ(verifiedOnLinux.status, 0) << verifiedOnLinux.errors;
    EXPECT_NE(verifiedOnLinux.output.find(held), std::string::npos) << verifiedOnLinux.output;
}

// Plays a script from the title to the quit sign's Yes, which saves: under Wine when
// windows, else on Linux, from the progress file given (none when empty). Returns the
// trace; the saved file is left where the system keeps it.
Trace quitAndSave(const TempFolder& folder, bool windows, const std::string& script, const std::string& before)
{
    const VirtualDisplay screen;
    EXPECT_TRUE(screen.started());
    const X11Display keepAlive(screen.name());
    Trace trace;
    std::string problem;
    if (windows) {
        forgetWineProgress();
        if (!before.empty()) {
            fs::create_directories(fs::path(wineProgressFile()).parent_path());
            writeFile(wineProgressFile(), before);
        }
        writeFile(folder.file("quit.txt"), script);
        const WineResult run = runUnderWine(folder,
            {{windowsBuildDir + "/quillmoor-replay.exe", "--script", folder.file("quit.txt"), "--trace",
                 folder.file("wine-trace.csv"), "--frames", "200", "--no-limit"},
                screen.name(), windowsBuildDir});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(trace.parse(readFile(folder.file("wine-trace.csv")), problem)) << problem;
        return trace;
    }
    std::error_code ignored;
    fs::remove_all(folder.file("data"), ignored);
    if (!before.empty())
        writeProgress(folder, before);
    ReplayRequest request;
    request.script = script;
    request.frames = 200;
    request.environment = {{"DISPLAY", screen.name()}};
    const ReplayResult run = runReplay(folder, request);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.trace;
}

TEST_F(UnderWine, ProgressFileCrossesBetweenLinuxAndWindowsByteForByte)
{
    // A first save on each system, from no file at all: the same bytes.
    quitAndSave(folder, true, toggleSound + quitFromTitle, "");
    const std::string windowsFirst = readFile(wineProgressFile());
    quitAndSave(folder, false, toggleSound + quitFromTitle, "");
    const std::string linuxFirst = readFile(progressFileIn(folder));
    EXPECT_EQ(windowsFirst, "9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n");
    EXPECT_EQ(windowsFirst, linuxFirst);

    // Progress made on one system goes on on the other, each reading what the other
    // wrote (the trace shows it from the first pass) and writing it back unchanged but
    // for the music, which each turns over.
    const std::string musicOff = "7\r\r\n4\r\r\n3\r\r\n0\r\r\n-5\r\n";
    const std::string musicOn = "7\r\r\n4\r\r\n3\r\r\n1\r\r\n-5\r\n";
    quitAndSave(folder, false, toggleSound + quitFromTitle, musicOff);
    const std::string fromLinux = readFile(progressFileIn(folder));
    ASSERT_EQ(fromLinux, musicOn);

    const Trace onWindows = quitAndSave(folder, true, toggleSound + quitFromTitle, fromLinux);
    EXPECT_EQ(onWindows.integer(1, "lives"), 7);
    EXPECT_EQ(onWindows.integer(1, "level"), 4);
    EXPECT_EQ(onWindows.integer(1, "runStartLevel"), 3);
    EXPECT_EQ(onWindows.integer(1, "musicOn"), 1);
    const std::string fromWindows = readFile(wineProgressFile());
    EXPECT_EQ(fromWindows, musicOff);

    const Trace onLinux = quitAndSave(folder, false, toggleSound + quitFromTitle, fromWindows);
    EXPECT_EQ(onLinux.integer(1, "lives"), 7);
    EXPECT_EQ(onLinux.integer(1, "level"), 4);
    EXPECT_EQ(onLinux.integer(1, "musicOn"), 0);
    EXPECT_EQ(readFile(progressFileIn(folder)), fromLinux);

    // No temporary file is left beside it.
    EXPECT_EQ(namesIn(fs::path(wineProgressFile()).parent_path().string()), std::vector<std::string>{"gameData"});
}

} // namespace
