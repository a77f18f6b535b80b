#include "install_tree.h"

#include "support/process.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;
const std::string appId = "net.quillmoor.Quillmoor";
const std::string desktopEntry = "share/applications/" + appId + ".desktop";
const std::string metainfo = "share/metainfo/" + appId + ".metainfo.xml";

// One install shared by the tests of this program, made when the first one needs it.
const InstallTree& install()
{
    static const InstallTree tree;
    return tree;
}

class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install().installed()) << install().output(); }
};

// Every regular file under folder, by its path relative to folder.
std::set<std::string> filesUnder(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            files.insert(std::filesystem::relative(it->path(), folder).string());
    }
    return files;
}

TEST_F(InstallLayoutTest, PutsEachFileWhereTheDesktopLooksForIt)
{
    const std::string game = install().path("bin/quillmoor");
    struct stat info {};
    ASSERT_EQ(stat(game.c_str(), &info), 0) << game;
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH)) << "the game is not executable by everyone";
    EXPECT_TRUE(fileExists(install().path(desktopEntry)));
    EXPECT_TRUE(fileExists(install().path(metainfo)));
    EXPECT_TRUE(fileExists(install().path("share/man/man6/quillmoor.6.gz")));

    // What only the Debian package carries stays out of a plain install: its game in
    // games/, its documents, and its font, a link into the system's fonts where a plain
    // install that may move to another machine carries a copy.
    EXPECT_FALSE(std::filesystem::exists(install().path("games")));
    EXPECT_FALSE(std::filesystem::exists(install().path("share/doc")));
    EXPECT_FALSE(std::filesystem::is_symlink(install().path("share/games/quillmoor/Resources/DejaVuSans.ttf")));

    for (const unsigned size : {48u, 256u}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = install().path("share/icons/hicolor/" + folder + "/apps/" + appId + ".png");
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(icon)) << icon;
        EXPECT_EQ(image.getSize(), sf::Vector2u(size, size)) << "an icon theme folder holds icons of its size only";
        EXPECT_EQ(readFile(icon), readFile(buildDir + "/Resources/icon" + std::to_string(size) + ".png"));
    }
}

TEST_F(InstallLayoutTest, CarriesEveryResourceAndNothingElse)
{
    std::set<std::string> expected = filesUnder(buildDir + "/Resources");
    // The generator's own bookkeeping is no resource.
    expected.erase(".generated");
    ASSERT_FALSE(expected.empty());
    const std::string installed = install().path("share/games/quillmoor/Resources");
    EXPECT_EQ(filesUnder(installed), expected);
    for (const std::string& file : expected)
        EXPECT_EQ(readFile(installed + "/" + file), readFile(buildDir + "/Resources/" + file)) << file;
}

// Uninstalling removes the files the manifest lists; that must be every file installed.
TEST_F(InstallLayoutTest, ManifestListsEveryInstalledFile)
{
    std::set<std::string> listed;
    for (const std::string& path : install().manifest()) {
        ASSERT_EQ(path.rfind(install().prefix() + "/", 0), 0u) << "outside the prefix: " << path;
        listed.insert(path.substr(install().prefix().size() + 1));
    }
    EXPECT_EQ(listed, filesUnder(install().prefix()));
}

TEST_F(InstallLayoutTest, DesktopEntryIsValidAndNamesWhatWasInstalled)
{
    const ToolRun validation = validateDesktopEntry(install().path(desktopEntry));
    EXPECT_EQ(validation.status, 0) << validation.output();
    EXPECT_EQ(validation.output(), "") << "hints and warnings count too";

    auto keys = desktopEntryKeys(install().path(desktopEntry));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Quillmoor");
    EXPECT_EQ(keys["Categories"], "Game;ArcadeGame;");
    // The game by its full path in the prefix installed to, which holds a space here.
    EXPECT_EQ(execProgram(keys["Exec"]), std::optional<std::string>(install().path("bin/quillmoor"))) << keys["Exec"];
    EXPECT_EQ(keys["Icon"], appId);
    // Ties the running window to this entry, so a dock shows the entry's name and icon;
    // the window's own class is checked against it when the game runs.
    EXPECT_EQ(keys["StartupWMClass"], "Quillmoor");
}

TEST_F(InstallLayoutTest, AppStreamDescriptionIsValidAndNamesTheDesktopEntry)
{
    const std::string path = install().path(metainfo);
    for (const ToolRun& validation : validateMetainfo(path))
        EXPECT_EQ(validation.status, 0) << validation.output();

    const std::string text = readFile(path);
    EXPECT_NE(text.find("<id>" + appId + "</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + appId + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(text.find("<binary>quillmoor</binary>"), std::string::npos);
}

} // namespace
