#include "install_tree.h"
#include "support/game_driver.h"
#include "support/virtual_display.h"

#include "save/progress_file.h"
#include "support/temp_folder.h"
#include "support/x11_window.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;

const InstallTree& install()
{
    static const InstallTree tree;
    return tree;
}

const std::string desktopEntry = "share/applications/net.quillmoor.Quillmoor.desktop";

// The generated icon as _NET_WM_ICON carries it: 0xAARRGGBB per pixel.
std::vector<std::uint32_t> iconAsArgb(const std::string& path)
{
    sf::Image image;
    std::vector<std::uint32_t> argb;
    if (!image.loadFromFile(path))
        return argb;
    const sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            argb.push_back(std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    }
    return argb;
}

struct GameCase {
    const char* name;
    bool installed; // the installed game as its desktop entry starts it, else the build tree's
};

void PrintTo(const GameCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartFromElsewhereTest : public ::testing::TestWithParam<GameCase> {};

// Started from a folder that has no resources, as a desktop launcher starts it, the game
// finds its own (the installed ones, or those beside it in the build tree), shows the title with its icon and window
// class, and quits from the menu with status 0, having saved the progress.
TEST_P(StartFromElsewhereTest, ReachesTheTitleAndQuitsFromTheMenu)
{
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started()) << "no X server for the test";
    X11Display display(screen.name());
    ASSERT_TRUE(display.open());
    ASSERT_TRUE(install().installed()) << install().output();
    auto entry = desktopEntryKeys(install().path(desktopEntry));
    std::string program = buildDir + "/quillmoor";
    if (GetParam().installed) {
        const auto exec = execProgram(entry["Exec"]);
        ASSERT_TRUE(exec.has_value()) << entry["Exec"];
        program = *exec;
    }
    TempFolder elsewhere;
    TempFolder home;
    const std::string errors = home.file("stderr.txt");
    ChildProcess game(gameOptions(screen.name(), program, elsewhere.path(), home.path(), errors));
    ASSERT_TRUE(game.started());

    const unsigned long window = display.waitForWindow(gameWindowTitle, 30s);
    ASSERT_NE(window, 0u) << "the game window never appeared: " << readFile(errors);
    ASSERT_TRUE(waitForTitle(display, window, home.file("title.png"), 30s))
        << "the title was not drawn: " << readFile(errors);
    ASSERT_TRUE(game.running()) << readFile(errors);
    const auto icon = display.windowIcon(window);
    ASSERT_TRUE(icon.has_value()) << "the window has no icon";
    EXPECT_EQ(icon->width, 48u);
    EXPECT_EQ(icon->height, 48u);
    EXPECT_TRUE(icon->argb == iconAsArgb(buildDir + "/Resources/icon48.png")) << "the icon is not the game's";
    // What ties the window to its menu entry, so that a dock shows the entry's name and icon.
    EXPECT_EQ(display.windowClass(window), entry["StartupWMClass"]);

    ASSERT_TRUE(quitFromTitle(screen.name(), window));
    const auto status = game.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "Quit and Yes did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readFile(errors), "") << "a clean start and quit has nothing to complain about";
    EXPECT_EQ(readFile(home.file("Quillmoor/gameData")), formatProgress({9, 1, 1, false, 0}));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "the game wrote into the folder it was started from";
}

INSTANTIATE_TEST_SUITE_P(Games, StartFromElsewhereTest,
    ::testing::Values(GameCase{"InstalledIntoAnotherPrefix", true}, GameCase{"InTheBuildTree", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
