// The way's runs as the game reads them: their marks, their places by the cave's pass, the
// runs of a cave read and checked beside its map, and read ahead on the shapes' worker so
// that entering the cave reads nothing.
#include "game/cave_shapes.h"
#include "game/cues.h"
#include "game/way.h"
#include "level/level_table.h"
#include "platform/sha256.h"
#include "save/run_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

bool operator==(const LevelPoint& a, const LevelPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

namespace {

namespace fs = std::filesystem;

// A run whose hook flies for two passes, holds for three, is let go (trailing the ship) for
// two, and holds again to the end.
RunRecord markedRun()
{
    RunRecord run;
    run.version = "1.0.0";
    run.cave = 2;
    run.mapSha256 = std::string(64, 'a');
    run.entered = RunEntry::sign;
    run.inputs = {{0, RunInput::Kind::click, 400, 300}, {5, RunInput::Kind::click, 500, 300}};
    run.places = {
        {0.0f, 0.5f, 0.0f, 0.5f}, // stowed with the ship
        {0.01f, 0.5f, 0.02f, 0.49f}, // flying
        {0.02f, 0.5f, 0.04f, 0.48f}, // anchors
        {0.03f, 0.5f, 0.04f, 0.48f},
        {0.04f, 0.51f, 0.04f, 0.48f},
        {0.05f, 0.52f, 0.05f, 0.52f}, // let go: trails the ship
        {0.06f, 0.53f, 0.08f, 0.5f}, // flying again
        {0.07f, 0.54f, 0.09f, 0.5f}, // anchors
        {0.08f, 0.55f, 0.09f, 0.5f},
    };
    run.passes = static_cast<std::int32_t>(run.places.size()) - 1;
    return run;
}

TEST(WayRun, MarksWhereItsHookHeldAndWhereTheShipLetGo)
{
    const WayRun way = wayRunOf(markedRun());
    ASSERT_EQ(way.places.size(), markedRun().places.size());
    EXPECT_EQ(way.anchors, (std::vector<LevelPoint>{{0.04f, 0.48f}, {0.09f, 0.5f}}));
    EXPECT_EQ(way.letGoes, (std::vector<LevelPoint>{{0.04f, 0.51f}})) << "the last pass it held; the run ends holding";
    EXPECT_TRUE(wayRunOf(RunRecord{}).anchors.empty());
}

TEST(WayRun, GivesItsPlaceInEachOfTheCavesPassesAndNoneOutsideThem)
{
    const WayRun way = wayRunOf(markedRun());
    for (std::int32_t pass = 0; pass <= 8; ++pass) {
        const RunPlace* place = wayPlaceAt(way, pass);
        ASSERT_NE(place, nullptr) << pass;
        EXPECT_EQ(place, &way.places[static_cast<std::size_t>(pass)]);
    }
    for (const std::int32_t pass : {-1, -82, 9, 100000})
        EXPECT_EQ(wayPlaceAt(way, pass), nullptr) << pass;
}

// The runs of cave 2 and its map, written into a folder.
class CaveWayTest : public ::testing::Test {
public:
    TempFolder folder;
    const std::string map = folder.file("cave2c.png");
    const std::string title = folder.file("cave2.run");
    const std::string sign = folder.file("cave2-sign.run");

    void SetUp() override
    {
        writeFile(map, "the map's bytes");
        ASSERT_TRUE(writeRun(title, runAs(RunEntry::title)));
        ASSERT_TRUE(writeRun(sign, runAs(RunEntry::sign)));
    }

    RunRecord runAs(RunEntry entry) const
    {
        RunRecord run = markedRun();
        run.mapSha256 = sha256Hex("the map's bytes");
        run.entered = entry;
        if (entry == RunEntry::title)
            run.inputs.insert(run.inputs.begin(), {-11, RunInput::Kind::click, 300, 210});
        return run;
    }

    static bool writeRun(const std::string& path, const RunRecord& run)
    {
        std::string error;
        const bool written = writeRunFile(path, run, error);
        EXPECT_TRUE(written) << error;
        return written;
    }
};

TEST_F(CaveWayTest, ReadsBothRunsOfItsCave)
{
    const CaveWay way = readCaveWay(2, title, sign, map);
    EXPECT_EQ(way.fromTitleProblem + way.atSignProblem, "");
    ASSERT_NE(way.fromTitle, nullptr);
    ASSERT_NE(way.atSign, nullptr);
    EXPECT_EQ(way.fromTitle->places.size(), 9u);
    EXPECT_EQ(way.atSign->anchors.size(), 2u);
}

TEST_F(CaveWayTest, ARunItCannotFollowIsNoneAndNamed)
{
    struct Case {
        const char* name;
        void (*spoil)(CaveWayTest&);
        const char* named;
    };
    const Case cases[] = {
        {"missing", [](CaveWayTest& t) { fs::remove(t.sign); }, "no such file"},
        {"damaged", [](CaveWayTest& t) { writeFile(t.sign, "quillmoor-run 1\nversion\n"); }, "line 2"},
        {"another cave's",
            [](CaveWayTest& t) {
                RunRecord run = t.runAs(RunEntry::sign);
                run.cave = 3;
                writeRun(t.sign, run);
            },
            "a run of cave 3"},
        {"entered the other way", [](CaveWayTest& t) { writeRun(t.sign, t.runAs(RunEntry::title)); }, "from the title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.spoil(*this);
        const CaveWay way = readCaveWay(2, title, sign, map);
        EXPECT_EQ(way.atSign, nullptr);
        EXPECT_NE(way.fromTitle, nullptr) << "the other run is the cave's still";
        EXPECT_EQ(way.fromTitleProblem, "");
        EXPECT_NE(way.atSignProblem.find("cave2-sign.run"), std::string::npos) << way.atSignProblem;
        EXPECT_NE(way.atSignProblem.find(c.named), std::string::npos) << way.atSignProblem;
    }
    // Played in another map, or without the map, neither run is the cave's; that is no damage
    // to them, only a cave changed since.
    for (const bool mapLeft : {true, false}) {
        SetUp();
        if (mapLeft)
            writeFile(map, "another map");
        else
            fs::remove(map);
        const CaveWay way = readCaveWay(2, title, sign, map);
        EXPECT_EQ(way.fromTitle, nullptr);
        EXPECT_EQ(way.atSign, nullptr);
        EXPECT_EQ(way.fromTitleProblem + way.atSignProblem, "");
    }
}

// A Resources folder holding cave 2's map and runs, as the build made them.
class ReadAheadTest : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string resources = folder.file("Resources");

    void SetUp() override
    {
        fs::create_directories(resources);
        for (const char* name : {"cave2c.png", "cave2.run", "cave2-sign.run"})
            fs::copy_file(std::string(QUILLMOOR_BUILD_DIR) + "/Resources/" + name, resources + "/" + name);
    }
};

TEST_F(ReadAheadTest, TheRunsAreReadWithTheCaveSoThatEnteringItReadsNothing)
{
    const ScopedWorkingDirectory workingDirectory{folder.path()};
    CaveShapes shapes(0, cues::wayRules);
    shapes.prepare(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shapes.ready(1) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(shapes.ready(1));
    // Gone by the time the cave is entered: what entering takes was read before.
    fs::remove(resources + "/cave2.run");
    fs::remove(resources + "/cave2-sign.run");
    ASSERT_NE(shapes.take(1), nullptr);
    const std::shared_ptr<const CaveWay> way = shapes.takeWay(1);
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->fromTitleProblem + way->atSignProblem, "");
    ASSERT_NE(way->fromTitle, nullptr);
    ASSERT_NE(way->atSign, nullptr);
    RunRecord kept;
    std::string error;
    ASSERT_TRUE(readRunFile(std::string(QUILLMOOR_BUILD_DIR) + "/Resources/cave2.run", kept, error)) << error;
    ASSERT_EQ(way->fromTitle->places.size(), kept.places.size());
    EXPECT_EQ(way->fromTitle->places.back().shipX, kept.places.back().shipX);

    // Read again now, it has none: each is named, and the cave's shape is still whole.
    CaveShapes again(0, cues::wayRules);
    again.prepare(1);
    EXPECT_NE(again.take(1), nullptr);
    const std::shared_ptr<const CaveWay> none = again.takeWay(1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->fromTitle, nullptr);
    EXPECT_EQ(none->atSign, nullptr);
    EXPECT_NE(none->fromTitleProblem.find("cave2.run"), std::string::npos) << none->fromTitleProblem;
    EXPECT_NE(none->atSignProblem.find("cave2-sign.run"), std::string::npos) << none->atSignProblem;
}

} // namespace
