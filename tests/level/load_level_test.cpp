// loadLevel against the real OpenGL of the machine: what ends up in the textures of slots 0
// and 21, and what a missing map leaves behind.
#include "level/cave.h"
#include "level/load_level.h"
#include "map_fixture.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <GL/glew.h>

#include <filesystem>

namespace {

// Loads small caves through loadLevel and loadLevelRow in a real OpenGL context and reads the
// resulting textures back from the driver. The fixture writes the images below a temporary folder
// and makes that the working directory, because the loader names its files relative to it, as
// "Resources/...". Expected values come from parsing the same fixture map in the test, and the
// boxes a load raises are collected in recorder.messages. Tests about failed loads first load a
// good cave, so that there is a previous start and exit to keep.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Returns the base level as tightly packed RGBA bytes and leaves the texture bound. A texture that
// has no image yet reports 0 by 0, which gives an empty pixel vector instead of an error.
TextureImage readTexture(std::uint32_t name)
{
    TextureImage image;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // Pack settings belong to the context, not to the texture. A row length left over from other
    // code would make glGetTexImage space the rows further apart and write past the end of the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (!image.pixels.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// Gives the S mode first, then T, and leaves the texture bound.
std::pair<GLint, GLint> wrapModes(std::uint32_t name)
{
    GLint s = 0;
    GLint t = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    return {s, t};
}

// Rock with a start, an exit, a pickup that wraps across a row end and a horizontal block.
TestMap caveMap()
{
    TestMap map(16, 16);
    // The first and last rows differ in colour, so an image uploaded upside down would not compare
    // equal.
    for (int column = 0; column < 16; ++column) {
        map.set(column, 0, wallPixel);
        map.set(column, 15, {120, 80, 40, 255});
    }
    map.run(2, 3, markerStart);
    map.run(4, 6, markerExit);
    // Eight pixels from column 12 fill columns 12 to 15 of row 8 and 0 to 3 of row 9.
    map.run(12, 8, markerPickup);
    // The wall touches the marker's left end, so the leftward room is one pixel: 1/16 - 0.005 =
    // 0.0575.
    map.set(1, 11, wallPixel);
    map.run(2, 11, markerHorizontalLeft);
    return map;
}

// Red is the pixel's index, 0 to 255, so no two pixels are equal and a shifted or flipped upload
// shows. Pixel 1, for example, is {1, 128, 254, 255}.
std::vector<std::uint8_t> bumpPixels()
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        const auto value = static_cast<std::uint8_t>(i);
        pixels.insert(pixels.end(), {value, 128, static_cast<std::uint8_t>(255 - value), 255});
    }
    return pixels;
}

class LoadLevelTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        std::filesystem::create_directory(folder.file("Resources"));
    }

    // Writes the three images of a cave into the resources folder.
    void writeCave(const std::string& map, const std::string& bump, const std::string& background)
    {
        const TestMap cave = caveMap();
        writeImage(folder.file("Resources/" + map + ".png"), cave.width, cave.height, cave.pixels);
        writeImage(folder.file("Resources/" + bump + ".png"), 16, 16, bumpPixels());
        // At 8 by 4 the background cannot be mistaken for the 16 by 16 map or bump image.
        writeSolidImage(folder.file("Resources/" + background + ".tga"), 8, 4, {10, 20, 30, 255});
    }

    // The folder must stay declared before workingDirectory, whose initialiser uses its path.
    // Members are destroyed in reverse order, so the working directory object goes first.
    TempFolder folder;
    ScopedWorkingDirectory workingDirectory{folder.path()};
};

TEST_F(LoadLevelTest, RecordsTheObjectsAndUploadsTheMapWithoutMarkers)
{
    writeCave("rockc", "rockbt", "rock");
    TestMap expected = caveMap();
    // Parsing erases the markers in expected.pixels itself, which turns it into the image the wall
    // texture should hold.
    const Cave parsed = expected.parse();
    // Without an erased marker the pixel comparison below would also accept a map uploaded with
    // its markers.
    ASSERT_NE(expected.pixels, caveMap().pixels);

    CCSprite sprite;
    Cave cave;
    loadLevel("rockc", sprite, cave, "rockbt", "rock");

    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(cave.start.x, parsed.start.x);
    EXPECT_EQ(cave.start.y, parsed.start.y);
    EXPECT_EQ(cave.exit.x, parsed.exit.x);
    EXPECT_EQ(cave.exit.y, parsed.exit.y);
    ASSERT_EQ(cave.pickupCount, 1);
    EXPECT_EQ(cave.pickups[0].x, parsed.pickups[0].x);
    ASSERT_EQ(cave.blockCount, 1);
    EXPECT_EQ(cave.blocks[0].roomNeg, parsed.blocks[0].roomNeg);

    const TextureImage walls = readTexture(sprite.textures[slotLevelWalls]);
    EXPECT_EQ(walls.width, 16);
    EXPECT_EQ(walls.height, 16);
    EXPECT_EQ(walls.pixels, expected.pixels);
}

TEST_F(LoadLevelTest, MapWrapsMirroredAndTheBackgroundClamps)
{
    writeCave("rockc", "rockbt", "rock");
    CCSprite sprite;
    Cave cave;
    loadLevel("rockc", sprite, cave, "rockbt", "rock");

    const std::pair<GLint, GLint> mirrored{GL_MIRRORED_REPEAT, GL_MIRRORED_REPEAT};
    const std::pair<GLint, GLint> clamped{GL_CLAMP, GL_CLAMP};
    EXPECT_EQ(wrapModes(sprite.textures[slotLevelWalls]), mirrored);
    EXPECT_EQ(wrapModes(sprite.bumpTextures[slotLevelWalls]), mirrored);
    EXPECT_EQ(wrapModes(sprite.textures[slotLevelBackground]), clamped);
    EXPECT_EQ(wrapModes(sprite.bumpTextures[slotLevelBackground]), clamped);

    // The bump map twice, as two textures of its own; the background in slot 21.
    EXPECT_NE(sprite.bumpTextures[slotLevelWalls], sprite.bumpTextures[slotLevelBackground]);
    EXPECT_EQ(readTexture(sprite.bumpTextures[slotLevelWalls]).pixels, bumpPixels());
    EXPECT_EQ(readTexture(sprite.bumpTextures[slotLevelBackground]).pixels, bumpPixels());
    const TextureImage background = readTexture(sprite.textures[slotLevelBackground]);
    // The size is asserted, not just expected, because the first pixel is read through begin() + 4
    // below.
    ASSERT_EQ(background.width, 8);
    ASSERT_EQ(background.height, 4);
    EXPECT_EQ((std::vector<std::uint8_t>(background.pixels.begin(), background.pixels.begin() + 4)),
        (std::vector<std::uint8_t>{10, 20, 30, 255}));
}

TEST_F(LoadLevelTest, MissingMapKeepsThePreviousStartAndExit)
{
    writeCave("rockc", "rockbt", "rock");
    CCSprite sprite;
    Cave cave;
    loadLevel("rockc", sprite, cave, "rockbt", "rock");
    const LevelPoint start = cave.start;
    const LevelPoint exit = cave.exit;

    // Only the map is missing; the bump and background files exist, so exactly one box is due.
    loadLevel("nosuchc", sprite, cave, "rockbt", "rock");

    const std::vector<RecordedMessage> oneBox = {{"Img load failure", "Failed to load file\nResources/nosuchc.png"}};
    EXPECT_EQ(recorder.messages, oneBox);
    // The first load recorded one block and one pickup, so zero shows that the counts were reset.
    EXPECT_EQ(cave.blockCount, 0);
    EXPECT_EQ(cave.pickupCount, 0);
    EXPECT_EQ(cave.start.x, start.x);
    EXPECT_EQ(cave.start.y, start.y);
    EXPECT_EQ(cave.exit.x, exit.x);
    EXPECT_EQ(cave.exit.y, exit.y);
    // An empty texture takes the old cave's place.
    EXPECT_NE(sprite.textures[slotLevelWalls], 0u);
    // The name is valid but its base level has no image, hence width 0.
    EXPECT_EQ(readTexture(sprite.textures[slotLevelWalls]).width, 0);
}

// A map that reads well but lacks a marker keeps the previous cave's start or exit, as one
// without markers at all does, and says so in a box naming the map and what it lacks.
TEST_F(LoadLevelTest, MapWithoutItsStartOrExitIsReportedAndKeepsThePreviousOne)
{
    // start and exit tell which markers the damaged map is given.
    struct Case {
        const char* name;
        bool start;
        bool exit;
        const char* text;
    };
    const Case cases[] = {
        {"no start", false, true, "No start marker in the cave map\nResources/damagedc.png"},
        {"no exit", true, false, "No exit marker in the cave map\nResources/damagedc.png"},
        {"neither", false, false, "No start and no exit marker in the cave map\nResources/damagedc.png"},
    };
    writeCave("rockc", "rockbt", "rock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCSprite sprite;
        Cave cave;
        loadLevel("rockc", sprite, cave, "rockbt", "rock");
        const Cave before = cave;
        TestMap damaged(16, 16, wallPixel);
        // The markers give points other than the good cave's: the start moves from (0, 1/16) to
        // (3/16, 7/16), the exit below from (2/16, 4/16) to (3/16, 10/16). A kept point and a
        // replaced one therefore cannot look alike.
        if (c.start)
            damaged.run(5, 9, markerStart);
        if (c.exit)
            damaged.run(5, 12, markerExit);
        writeImage(folder.file("Resources/damagedc.png"), 16, 16, damaged.pixels);
        // The recorder outlives each case, so boxes from the previous one have to go before the
        // load under test.
        recorder.messages.clear();

        loadLevel("damagedc", sprite, cave, "rockbt", "rock");

        EXPECT_EQ(recorder.messages, (std::vector<RecordedMessage>{{"Img load failure", c.text}}));
        // A point equals the earlier one exactly when its marker was left out.
        EXPECT_EQ(cave.start.x == before.start.x && cave.start.y == before.start.y, !c.start);
        EXPECT_EQ(cave.exit.x == before.exit.x && cave.exit.y == before.exit.y, !c.exit);
    }
}

// Rows count from 0, so row 2 is cave3, the only cave written here; another row would find no
// files.
TEST_F(LoadLevelTest, RowLoadsTheCaveOfTheTable)
{
    writeCave("cave3c", "cave3bt", "cave3");
    CCSprite sprite;
    Cave cave;
    loadLevelRow(sprite, cave, 2);
    EXPECT_TRUE(recorder.messages.empty());
    // The fixture's start has y = (3 - 2) / 16 = 0.0625, which a fresh Cave, starting at 0, cannot
    // match by chance.
    EXPECT_EQ(cave.start.y, caveMap().parse().start.y);
    EXPECT_EQ(cave.blockCount, 1);
}

} // namespace
