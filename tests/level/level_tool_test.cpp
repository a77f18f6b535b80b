// quillmoor-level, run as the cave authors run it.
#include "map_fixture.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun runTool(const TempFolder& folder, const std::string& arguments)
{
    const std::string command = std::string("timeout 60 '") + QUILLMOOR_BUILD_DIR + "/quillmoor-level' " + arguments
        + " >'" + folder.file("out") + "' 2>'" + folder.file("err") + "'";
    const int result = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(result)) << command;
    return {WEXITSTATUS(result), readFile(folder.file("out")), readFile(folder.file("err"))};
}

// 16 by 16, so k = 2 and one pixel is 1/16: a start, two pickups and two blocks, no exit.
TestMap fixtureMap()
{
    TestMap map(16, 16);
    map.run(2, 3, markerStart);
    map.run(6, 8, markerPickup);
    map.run(10, 9, markerPickup);
    map.set(1, 12, wallPixel);
    map.run(3, 12, markerHorizontalRight);
    map.set(14, 12, wallPixel);
    map.set(8, 1, wallPixel);
    map.run(8, 4, markerVerticalUp);
    map.set(8, 14, wallPixel);
    return map;
}

void saveMap(const TestMap& map, const std::string& path)
{
    sf::Image image;
    image.create(static_cast<unsigned>(map.width), static_cast<unsigned>(map.height), map.pixels.data());
    ASSERT_TRUE(image.saveToFile(path)) << path;
}

TEST(LevelTool, PrintsWhatTheGameFindsInAMap)
{
    // Rooms: the horizontal block has 1 free pixel, plus 1, on its left and columns 4 to
    // 13, plus 1, on its right; the vertical one rows 3 and 2 above and 5 to 13 below. Each
    // is n / 16 - 0.005 in single precision. No exit: 0 0, as a fresh render context has.
    const std::string expected = "map 16 16\n"
                                 "start 0 0.0625\n"
                                 "exit 0 0\n"
                                 "pickup 0.25 0.375\n"
                                 "pickup 0.5 0.4375\n"
                                 "block 0.375 0.125 0 -0.00100000005 0.119999997 0.557500005\n"
                                 "block 0.0625 0.625 0.00100000005 0 0.119999997 0.682500005\n";
    TempFolder folder;
    for (const char* file : {"cave.png", "cave.tga"}) {
        SCOPED_TRACE(file);
        saveMap(fixtureMap(), folder.file(file));
        const ToolRun run = runTool(folder, "'" + folder.file(file) + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

// Missing, not an image, or no file at all: a folder, or a named pipe, which held the tool
// for ever waiting for a writer.
TEST(LevelTool, UnreadableImageIsOneLineAndStatusOne)
{
    TempFolder folder;
    writeFile(folder.file("notes.png"), "not an image at all");
    ASSERT_TRUE(std::filesystem::create_directory(folder.file("folder.png")));
    ASSERT_EQ(mkfifo(folder.file("pipe.png").c_str(), 0600), 0);
    for (const std::string& path :
        {folder.file("missing.png"), folder.file("notes.png"), folder.file("folder.png"), folder.file("pipe.png")}) {
        SCOPED_TRACE(path);
        const ToolRun run = runTool(folder, "'" + path + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    }
}

TEST(LevelTool, WrongUsageIsStatusTwo)
{
    TempFolder folder;
    for (const std::string& arguments :
        {std::string(), std::string("one two"), std::string("--check"), std::string("--verbose map.png")}) {
        SCOPED_TRACE("arguments: '" + arguments + "'");
        const ToolRun run = runTool(folder, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: quillmoor-level [--check] MAP_IMAGE", 0), 0u) << run.err;
    }
}

// The check prints the level, then its judgement, and fails the cave that cannot be played.
TEST(LevelTool, CheckJudgesWhetherACaveCanBePlayed)
{
    TempFolder folder;
    saveMap(fixtureMap(), folder.file("tiny.png"));
    const ToolRun tiny = runTool(folder, "--check '" + folder.file("tiny.png") + "'");
    EXPECT_EQ(tiny.status, 3) << tiny.out;
    EXPECT_EQ(tiny.out.rfind("map 16 16\nstart 0 0.0625\n", 0), 0u) << tiny.out;
    EXPECT_NE(tiny.out.find("verdict: not playable"), std::string::npos) << tiny.out;

    const ToolRun cave = runTool(folder, std::string("--check '") + QUILLMOOR_BUILD_DIR + "/Resources/cave1c.png'");
    EXPECT_EQ(cave.status, 0) << cave.out;
    EXPECT_NE(cave.out.find("verdict: playable"), std::string::npos) << cave.out;
    EXPECT_EQ(cave.err, "");
}

} // namespace
