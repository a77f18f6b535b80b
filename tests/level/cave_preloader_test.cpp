// The next cave read ahead, against reading it at its moment with loadLevelRow, on the real
// OpenGL of the machine: the same objects, the same textures, the same boxes in the same
// order, and nothing of the new cave in the game before its load.
#include "level/cave.h"
#include "level/cave_preloader.h"
#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "level/map_parser.h"
#include "map_fixture.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <thread>

namespace {

struct TextureState {
    int width = 0;
    int height = 0;
    GLint wrapS = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const TextureState& other) const
    {
        return width == other.width && height == other.height && wrapS == other.wrapS && pixels == other.pixels;
    }
};

TextureState readTexture(std::uint32_t name)
{
    TextureState state;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &state.wrapS);
    state.pixels.resize(static_cast<std::size_t>(state.width) * static_cast<std::size_t>(state.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!state.pixels.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, state.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return state;
}

// A cave map of 300 rows, so that a pass's strip of rows covers only part of it: rock
// rows, a start and an exit unless left out, pickups and blocks.
TestMap caveMap(bool marksStart)
{
    TestMap map(40, 300);
    for (int column = 0; column < 40; ++column) {
        map.set(column, 0, wallPixel);
        map.set(column, 299, {120, 80, 40, 255});
    }
    if (marksStart)
        map.run(2, 30, markerStart);
    map.run(4, 60, markerExit);
    map.run(36, 90, markerPickup);
    map.run(10, 200, markerPickup);
    map.set(1, 120, wallPixel);
    map.run(2, 120, markerHorizontalLeft);
    map.run(20, 150, markerVerticalDown);
    return map;
}

std::vector<std::uint8_t> patterned(int width, int height, std::uint8_t seed)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i + seed), seed, static_cast<std::uint8_t>(i / 7), 255});
    return pixels;
}

// A cave as a load leaves it: its objects, and its textures in slots 0 and 21.
struct LoadedCave {
    CCSprite sprite;
    Cave cave;
};

// Everything a load decides: the cave's objects and the four textures of slots 0 and 21.
void expectSameCave(const LoadedCave& actualCave, const LoadedCave& expectedCave)
{
    const Cave& actual = actualCave.cave;
    const Cave& expected = expectedCave.cave;
    EXPECT_EQ(actual.start.x, expected.start.x);
    EXPECT_EQ(actual.start.y, expected.start.y);
    EXPECT_EQ(actual.exit.x, expected.exit.x);
    EXPECT_EQ(actual.exit.y, expected.exit.y);
    ASSERT_EQ(actual.blockCount, expected.blockCount);
    for (int i = 0; i < expected.blockCount; ++i) {
        EXPECT_EQ(actual.blocks[i].x, expected.blocks[i].x) << "block " << i;
        EXPECT_EQ(actual.blocks[i].y, expected.blocks[i].y) << "block " << i;
        EXPECT_EQ(actual.blocks[i].velX, expected.blocks[i].velX) << "block " << i;
        EXPECT_EQ(actual.blocks[i].velY, expected.blocks[i].velY) << "block " << i;
        EXPECT_EQ(actual.blocks[i].roomNeg, expected.blocks[i].roomNeg) << "block " << i;
        EXPECT_EQ(actual.blocks[i].roomPos, expected.blocks[i].roomPos) << "block " << i;
    }
    ASSERT_EQ(actual.pickupCount, expected.pickupCount);
    for (int i = 0; i < expected.pickupCount; ++i) {
        EXPECT_EQ(actual.pickups[i].x, expected.pickups[i].x) << "pickup " << i;
        EXPECT_EQ(actual.pickups[i].y, expected.pickups[i].y) << "pickup " << i;
    }
    for (const int slot : {slotLevelWalls, slotLevelBackground}) {
        EXPECT_TRUE(readTexture(actualCave.sprite.textures[slot]) == readTexture(expectedCave.sprite.textures[slot]))
            << "slot " << slot;
        EXPECT_TRUE(
            readTexture(actualCave.sprite.bumpTextures[slot]) == readTexture(expectedCave.sprite.bumpTextures[slot]))
            << "slot " << slot;
    }
}

// The resources of two caves of the table: row 2 marks every object, row 4 marks no start.
class CavePreloaderTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        std::filesystem::create_directory(folder.file("Resources"));
        writeCave(2, true);
        writeCave(4, false);
    }

    void writeCave(int row, bool marksStart)
    {
        const LevelImageNames& names = levelImages[row];
        const TestMap map = caveMap(marksStart);
        writeImage(resource(names.map, ".png"), map.width, map.height, map.pixels);
        writeImage(resource(names.bump, ".png"), 20, 300, patterned(20, 300, 3));
        writeImage(resource(names.background, ".png"), 30, 260, patterned(30, 260, 9));
    }

    std::string resource(const std::string& name, const char* extension) const
    {
        return folder.file("Resources/" + name + extension);
    }

    // A cave that has already been played: its start and exit are those the next cave keeps
    // when its map marks none.
    static LoadedCave playedCave()
    {
        LoadedCave played;
        played.cave.start = {0.25f, 0.75f};
        played.cave.exit = {0.5f, 0.125f};
        played.cave.blockCount = 3;
        played.cave.pickupCount = 4;
        return played;
    }

    // The load the preloader stands in for, its boxes recorded apart.
    LoadedCave loadedAtItsMoment(int row, std::vector<RecordedMessage>& boxes)
    {
        LoadedCave loaded = playedCave();
        const std::size_t before = recorder.messages.size();
        loadLevelRow(loaded.sprite, loaded.cave, row);
        boxes.assign(recorder.messages.begin() + static_cast<long>(before), recorder.messages.end());
        recorder.messages.resize(before);
        return loaded;
    }

    TempFolder folder;
    ScopedWorkingDirectory workingDirectory{folder.path()};
};

// How far the reading has come when the level's course loads the cave.
enum class Reading { notAdvanced, partlyUploaded, ready };

struct PreloadCase {
    const char* name;
    int row;
    Reading reading;
    // An image of the cave left out (nullptr: none): the map, the bump map or the
    // background, by its place in levelImages.
    const char* LevelImageNames::*missing;
};

void PrintTo(const PreloadCase& row, std::ostream* out)
{
    *out << row.name;
}

const PreloadCase preloadCases[] = {
    {"ready", 2, Reading::ready, nullptr},
    {"partly_uploaded", 2, Reading::partlyUploaded, nullptr},
    {"not_advanced", 2, Reading::notAdvanced, nullptr},
    {"no_start_marked", 4, Reading::ready, nullptr},
    {"map_missing", 2, Reading::ready, &LevelImageNames::map},
    {"bump_missing", 2, Reading::partlyUploaded, &LevelImageNames::bump},
    {"background_missing", 2, Reading::ready, &LevelImageNames::background},
};

class Preload : public CavePreloaderTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(Preload, LoadsWhatLoadLevelRowWouldWithItsBoxesAtTheLoad)
{
    const PreloadCase& c = GetParam();
    if (c.missing)
        std::filesystem::remove(resource(levelImages[c.row].*c.missing, ".png"));
    std::vector<RecordedMessage> expectedBoxes;
    const LoadedCave expected = loadedAtItsMoment(c.row, expectedBoxes);

    LoadedCave loaded = playedCave();
    const LoadedCave before = loaded;
    CavePreloader preloader(maxTextureSide());
    preloader.prepare(c.row);
    // Strips of 100 rows a pass: a partly uploaded cave gets three passes (its map's 300 rows
    // at most), a ready one as many as it takes.
    const int passes = c.reading == Reading::ready ? 10000 : c.reading == Reading::partlyUploaded ? 3 : 0;
    for (int pass = 0; pass < passes && !preloader.ready(); ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        preloader.advance(100);
    }
    if (c.reading == Reading::ready) {
        EXPECT_TRUE(preloader.ready() || c.missing);
    }
    EXPECT_TRUE(recorder.messages.empty()) << "a box before the load";
    EXPECT_EQ(loaded.cave.blockCount, before.cave.blockCount) << "objects before the load";
    EXPECT_EQ(loaded.cave.start.x, before.cave.start.x);
    EXPECT_EQ(loaded.sprite.textures[slotLevelWalls], 0u) << "a texture before the load";

    preloader.load(loaded.sprite, loaded.cave, c.row);

    EXPECT_EQ(recorder.messages, expectedBoxes);
    expectSameCave(loaded, expected);
}

INSTANTIATE_TEST_SUITE_P(Caves, Preload, ::testing::ValuesIn(preloadCases),
    [](const ::testing::TestParamInfo<PreloadCase>& info) { return info.param.name; });

// A cave read before there was a context to ask for the driver's largest texture side (as
// the start-up reads the one Continue enters) loads as loadLevelRow would, once told the
// side: read ahead when its images fit, read again at its load when they turn out larger,
// with no texture made beyond the limit.
struct LimitCase {
    const char* name;
    // The side told, against the driver's own (0: the driver's).
    std::int32_t side;
    bool readAtTheLoad;
};

void PrintTo(const LimitCase& row, std::ostream* out)
{
    *out << row.name;
}

class LimitToldLater : public CavePreloaderTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitToldLater, LoadsWhatLoadLevelRowWould)
{
    const LimitCase& c = GetParam();
    std::vector<RecordedMessage> boxes;
    const LoadedCave expected = loadedAtItsMoment(2, boxes);
    CavePreloader preloader(0);
    preloader.prepare(2);
    preloader.setMaxSide(c.side ? c.side : maxTextureSide());
    for (int pass = 0; pass < 10000 && !preloader.ready(); ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        preloader.advance(100);
    }
    LoadedCave loaded = playedCave();
    preloader.load(loaded.sprite, loaded.cave, 2);
    expectSameCave(loaded, expected);
    EXPECT_EQ(recorder.messages, boxes);
    EXPECT_EQ(preloader.loadsFinishedInPass(), c.readAtTheLoad ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, LimitToldLater,
    ::testing::Values(LimitCase{"theDriversOwn", 0, false}, LimitCase{"belowTheImages", 32, true}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST_F(CavePreloaderTest, AnotherCaveThanThePreparedOneIsReadAtItsLoad)
{
    std::vector<RecordedMessage> boxes;
    const LoadedCave expected = loadedAtItsMoment(4, boxes);
    CavePreloader preloader(maxTextureSide());
    preloader.prepare(2);
    LoadedCave loaded = playedCave();
    preloader.load(loaded.sprite, loaded.cave, 4);
    expectSameCave(loaded, expected);
    EXPECT_EQ(preloader.loadsUnprepared(), 1);
    EXPECT_FALSE(preloader.holds(2));
}

// Loaded again, the cave in the slots gets back the objects its map gave (play moved and
// collected them) and keeps its textures, which a new read would make the same.
TEST_F(CavePreloaderTest, TheCaveInTheSlotsLoadedAgainGetsItsObjectsBack)
{
    CavePreloader preloader(maxTextureSide());
    preloader.prepare(2);
    LoadedCave loaded = playedCave();
    preloader.load(loaded.sprite, loaded.cave, 2);
    std::vector<RecordedMessage> boxes;
    const LoadedCave expected = loadedAtItsMoment(2, boxes);
    const std::uint32_t walls = loaded.sprite.textures[slotLevelWalls];

    loaded.cave.blocks[0].x += 0.25f;
    loaded.cave.takePickup(1);
    preloader.prepare(2);
    EXPECT_FALSE(preloader.holds(2)) << "nothing to read";
    preloader.load(loaded.sprite, loaded.cave, 2);

    expectSameCave(loaded, expected);
    EXPECT_EQ(loaded.sprite.textures[slotLevelWalls], walls);
    EXPECT_EQ(preloader.loadsUnprepared(), 0);
}

// A cave dropped while its images are being decoded, and the preloader let go while it
// reads another: no worker is left behind, and the next load is still right.
TEST_F(CavePreloaderTest, DroppingACaveWhileItIsReadLeavesNothingBehind)
{
    std::vector<RecordedMessage> boxes;
    const LoadedCave expected = loadedAtItsMoment(4, boxes);
    LoadedCave loaded = playedCave();
    {
        CavePreloader preloader(maxTextureSide());
        preloader.prepare(2);
        preloader.prepare(4);
        preloader.load(loaded.sprite, loaded.cave, 4);
        preloader.prepare(2);
    }
    expectSameCave(loaded, expected);
    EXPECT_EQ(recorder.messages, boxes) << "the boxes of its load, and no others";
}

// The map handed on to the cave's shape is the one the load parses, its markers erased, with
// the start and exit it marks (none: not a number), and it stays whole after the upload
// frees the reading's own pixels; a cave not being read, or read past its upload, has none.
TEST_F(CavePreloaderTest, TheParsedMapIsHandedOnAndOutlivesItsUpload)
{
    for (const int row : {2, 4}) {
        SCOPED_TRACE("row " + std::to_string(row));
        DecodedImage expected;
        ASSERT_TRUE(decodePngFile(resource(levelImages[row].map, ".png"), INT32_MAX, expected));
        Cave marked;
        const float unmarked = std::numeric_limits<float>::quiet_NaN();
        marked.start = {unmarked, unmarked};
        marked.exit = {unmarked, unmarked};
        parseLevelMap(expected.pixels.data(), expected.width, expected.height, marked);

        CavePreloader preloader(maxTextureSide());
        LevelPoint start{};
        LevelPoint exit{};
        EXPECT_FALSE(preloader.parsedMap(row, start, exit)) << "not being read";
        preloader.prepare(row);
        while (!preloader.mapRead(row))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(preloader.parsedMap(row == 2 ? 4 : 2, start, exit)) << "another cave";
        const std::shared_ptr<const DecodedImage> map = preloader.parsedMap(row, start, exit);
        ASSERT_TRUE(map);
        EXPECT_EQ(std::isnan(start.x), row == 4) << "row 4 marks no start";
        if (row == 2) {
            EXPECT_EQ(start.x, marked.start.x);
            EXPECT_EQ(start.y, marked.start.y);
        }
        EXPECT_EQ(exit.x, marked.exit.x);
        EXPECT_EQ(exit.y, marked.exit.y);
        while (!preloader.ready()) {
            preloader.advance(64);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(preloader.parsedMap(row, start, exit)) << "its pixels let go with the upload";
        EXPECT_EQ(map->width, expected.width);
        EXPECT_EQ(map->height, expected.height);
        EXPECT_TRUE(std::equal(map->pixels.begin(), map->pixels.end(), expected.pixels.begin(), expected.pixels.end()))
            << "the parsed map, whole";
    }
}

// A map without its start is reported at its load, read ahead or not, and again at each
// later load of the cave: the slots holding it are not taken for a cave read whole.
TEST_F(CavePreloaderTest, ACaveWithoutItsStartIsReportedAtEveryLoad)
{
    const RecordedMessage noStart{"Img load failure", "No start marker in the cave map\nResources/cave5c.png"};
    CavePreloader preloader(maxTextureSide());
    LoadedCave loaded = playedCave();
    for (const bool readAhead : {true, false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "not read ahead");
        recorder.messages.clear();
        if (readAhead)
            preloader.prepare(4);
        preloader.load(loaded.sprite, loaded.cave, 4);
        EXPECT_EQ(recorder.messages, std::vector<RecordedMessage>{noStart});
        EXPECT_EQ(loaded.cave.start.x, playedCave().cave.start.x) << "the start of the cave before is kept";
    }
}

} // namespace
