#include "platform/paths.h"
#include "save/settings_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool operator==(const WindowSettings& a, const WindowSettings& b)
{
    return a.fullScreen == b.fullScreen && a.width == b.width && a.height == b.height;
}

TEST(SettingsTextTest, SoundTextGivesItsValuesAndDamagedTextTheDefaults)
{
    struct Case {
        const char* name;
        const char* text;
        bool sound;
        WindowSettings expected;
    };
    const Case cases[] = {
        {"as written", "fullscreen=1\nwidth=1600\nheight=1200\n", true, {true, 1600, 1200}},
        {"any order, CR LF, blank lines", "height=700\r\n\r\nwidth=900\r\nfullscreen=0\r\n", true, {false, 900, 700}},
        {"empty", "", true, {}},
        {"a size of 0 lets the game choose", "width=0\nheight=0\n", true, {}},
        {"no value", "fullscreen=\n", false, {}},
        {"not a number", "width=wide\nheight=600\n", false, {}},
        {"a sign", "width=+900\nheight=600\n", false, {}},
        {"full screen neither 0 nor 1", "fullscreen=2\n", false, {}},
        {"too small", "width=50\nheight=600\n", false, {}},
        {"too large", "width=900\nheight=99999\n", false, {}},
        {"unknown name", "colour=blue\n", false, {}},
        {"no equals sign", "fullscreen\n", false, {}},
        {"a name twice", "width=900\nwidth=1000\nheight=600\n", false, {}},
        {"half a size", "width=900\n", false, {}},
        {"binary garbage", "\x89PNG\r\n\x1a\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSettings read{true, 1234, 567};
        std::string problem;
        EXPECT_EQ(parseSettings(c.text, read, problem), c.sound);
        EXPECT_TRUE(read == c.expected);
        EXPECT_EQ(problem.empty(), c.sound) << problem;
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder config;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path()};
    std::string path() const { return config.file("Quillmoor/settings"); }
};

TEST_F(SettingsFileTest, SavedSettingsLoadBackFromTheConfigFolder)
{
    EXPECT_EQ(settingsFilePath(), path());
    std::string failure;
    ASSERT_TRUE(saveSettingsFile({true, 1024, 768}, failure)) << failure;
    EXPECT_EQ(readFile(path()), "fullscreen=1\nwidth=1024\nheight=768\n");

    WindowSettings read;
    std::string problem;
    EXPECT_TRUE(loadSettingsFile(read, problem)) << problem;
    EXPECT_TRUE(read == (WindowSettings{true, 1024, 768}));

    const ScopedEnvironment noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", config.path());
    EXPECT_EQ(settingsFilePath(), config.path() + "/.config/Quillmoor/settings");
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietlyAndABadOneSaysWhy)
{
    WindowSettings read{true, 900, 700};
    std::string problem;
    EXPECT_TRUE(loadSettingsFile(read, problem));
    EXPECT_TRUE(read == WindowSettings{});
    EXPECT_EQ(problem, "");

    std::filesystem::create_directories(config.file("Quillmoor"));
    writeFile(path(), "fullscreen=yes please\n");
    read = {true, 900, 700};
    EXPECT_FALSE(loadSettingsFile(read, problem));
    EXPECT_TRUE(read == WindowSettings{});
    EXPECT_NE(problem.find(path()), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 1"), std::string::npos) << problem;

    // A folder, or a huge file, in its place is no settings file either.
    std::filesystem::remove(path());
    std::filesystem::create_directories(path());
    EXPECT_FALSE(loadSettingsFile(read, problem));
    std::filesystem::remove(path());
    writeFile(path(), std::string(1 << 20, '\n'));
    EXPECT_FALSE(loadSettingsFile(read, problem));
}

// A damaged line is quoted in the message, which goes to the player's terminal: what it
// holds is shown, never obeyed.
TEST_F(SettingsFileTest, ADamagedLineIsQuotedWithItsControlCharactersWrittenOut)
{
    std::filesystem::create_directories(config.file("Quillmoor"));
    writeFile(path(), "width=\x1b]0;owned\x07\x1b[2J\n");
    WindowSettings read;
    std::string problem;
    EXPECT_FALSE(loadSettingsFile(read, problem));
    EXPECT_NE(problem.find("width=\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << problem;
    for (const char c : problem)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << problem;
}

TEST_F(SettingsFileTest, ASaveThatCannotBeMadeSaysWhyAndLeavesTheOldFile)
{
    // A file where the folder should be.
    writeFile(config.file("Quillmoor"), "in the way");
    std::string failure;
    EXPECT_FALSE(saveSettingsFile({true, 900, 700}, failure));
    EXPECT_NE(failure.find("Quillmoor"), std::string::npos) << failure;
    EXPECT_EQ(readFile(config.file("Quillmoor")), "in the way");
}

} // namespace
