// The seven caves the build generates into build/Resources.
#include "cave_check.h"
#include "caves.h"
#include "support/temp_folder.h"

#include "level/map_parser.h"
#include "plan/planned_run_file.h"
#include "plan/planner.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/";

std::string mapFile(int cave)
{
    return resources + "cave" + std::to_string(cave) + "c.png";
}

class GeneratedCave : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(map.loadFromFile(mapFile(GetParam()))) << mapFile(GetParam()); }

    sf::Image map;
};

TEST_P(GeneratedCave, IsPlayableWithOneStartAndOneExit)
{
    const CaveReport report = checkCaveMap(map.getPixelsPtr(), int(map.getSize().x), int(map.getSize().y));
    printCaveReport(stdout, report);
    EXPECT_EQ(report.startMarkers, 1);
    EXPECT_EQ(report.exitMarkers, 1);
    EXPECT_GE(report.pickupMarkers, 1);
    EXPECT_TRUE(isPlayable(report));
}

// A newcomer must see the cave and find the hook before the first rock: the ship drifts six
// seconds from the start of the first cave with no click, and three in every other, however
// it sets off (after the start-next sign or from the title).
TEST_P(GeneratedCave, TheShipDriftsFreelyFromItsStart)
{
    const int leastPasses[] = {0, 270, 135, 135, 135, 135, 135, 135};
    const CaveReport report = checkCaveMap(map.getPixelsPtr(), int(map.getSize().x), int(map.getSize().y));
    const int drift = freeDriftPasses(report);
    std::printf("cave %d: free drift from the start %d passes\n", GetParam(), drift);
    RecordProperty("freeDriftPasses", drift);
    EXPECT_GE(drift, leastPasses[GetParam()]);
}

// Rock must stop blocks and never read as a marker; open space must be fully transparent
// black so that it is free for blocks and no wall for the contact tests.
TEST_P(GeneratedCave, RockAndOpenSpaceFollowTheMapFormat)
{
    ASSERT_EQ(map.getSize().x, 2048u);
    ASSERT_EQ(map.getSize().y, 2048u);
    const std::uint8_t* pixels = map.getPixelsPtr();
    const std::size_t count = std::size_t(2048) * 2048;
    auto blockFreeByte = [](std::uint8_t v) { return v == 0 || v == 255 || (v >= 131 && v <= 137); };
    int markerPixels = 0;
    int badRock = 0;
    int badOpen = 0;
    int translucent = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels + i * 4;
        const bool markerGrey = p[0] >= 131 && p[0] <= 137 && p[1] == p[0] && p[2] == p[0] && p[3] == 255;
        if (markerGrey) {
            ++markerPixels;
        } else if (p[3] == 255) {
            badRock += blockFreeByte(p[0]) || blockFreeByte(p[1]) ? 1 : 0;
        } else if (p[3] == 0) {
            badOpen += p[0] != 0 || p[1] != 0 || p[2] != 0 ? 1 : 0;
        } else {
            ++translucent;
        }
    }
    EXPECT_EQ(badRock, 0) << "rock pixels with R or G in {0, 131..137, 255}";
    EXPECT_EQ(badOpen, 0) << "transparent pixels that are not (0, 0, 0, 0)";
    EXPECT_EQ(translucent, 0) << "pixels neither opaque nor transparent";

    // Every marker grey belongs to a whole run: the markers account for all of them.
    const CaveReport report = checkCaveMap(pixels, 2048, 2048);
    const int markers = report.startMarkers + report.exitMarkers + report.pickupMarkers + report.blockMarkers;
    EXPECT_EQ(markerPixels, markers * markerRunLength);

    // The map's border is rock all round: the texture wraps mirrored.
    for (int i = 0; i < 2048; ++i) {
        for (const std::size_t edge :
            {std::size_t(i), std::size_t(2047) * 2048 + i, std::size_t(i) * 2048, std::size_t(i) * 2048 + 2047}) {
            ASSERT_EQ(pixels[edge * 4 + 3], 255) << "open border pixel " << edge;
        }
    }
}

TEST_P(GeneratedCave, BumpAndBackgroundCoverTheMap)
{
    const std::string base = resources + "cave" + std::to_string(GetParam());
    sf::Image bump;
    sf::Image background;
    ASSERT_TRUE(bump.loadFromFile(base + "bt.png"));
    ASSERT_TRUE(background.loadFromFile(base + ".png"));
    // Same square area at a resolution dividing the map's, so texture coordinates agree.
    for (const sf::Image* image : {&bump, &background}) {
        EXPECT_EQ(image->getSize().x, image->getSize().y);
        EXPECT_EQ(2048u % image->getSize().x, 0u);
    }
    // The normal map is opaque and holds real directions: some texels lean clearly away
    // from flat, and red and green average near the middle.
    const std::uint8_t* n = bump.getPixelsPtr();
    const std::size_t count = std::size_t(bump.getSize().x) * bump.getSize().y;
    double red = 0;
    double green = 0;
    std::size_t leaning = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(n[i * 4 + 3], 255);
        red += n[i * 4];
        green += n[i * 4 + 1];
        leaning += std::abs(int(n[i * 4]) - 128) + std::abs(int(n[i * 4 + 1]) - 128) > 60 ? 1 : 0;
    }
    EXPECT_NEAR(red / double(count), 128.0, 6.0);
    EXPECT_NEAR(green / double(count), 128.0, 6.0);
    EXPECT_GT(leaning, count / 100);
}

// The game shows the background at 1.5 times its colour and lights little of it, so a
// background painted as dark as the shadows reads as black open space. It must sit well
// below the rock, so that the walls stand out, but well above black, with visible shapes.
TEST_P(GeneratedCave, BackgroundIsDeepButNotBlack)
{
    sf::Image background;
    ASSERT_TRUE(background.loadFromFile(resources + "cave" + std::to_string(GetParam()) + ".png"));
    const unsigned size = background.getSize().x;
    const unsigned step = map.getSize().x / size;
    std::vector<int> open;
    std::vector<int> rock;
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const sf::Color wall = map.getPixel(x * step + step / 2, y * step + step / 2);
            const sf::Color far = background.getPixel(x, y);
            if (wall.a == 0) {
                open.push_back((far.r + far.g + far.b) / 3);
            } else if (wall.r < markerVerticalDown || wall.r > markerPickup) {
                rock.push_back((wall.r + wall.g + wall.b) / 3);
            }
        }
    }
    ASSERT_FALSE(open.empty());
    ASSERT_FALSE(rock.empty());
    std::sort(open.begin(), open.end());
    std::sort(rock.begin(), rock.end());
    auto share = [](const std::vector<int>& v, int percent) { return v[v.size() * std::size_t(percent) / 100]; };
    const int openMiddle = share(open, 50);
    const int rockMiddle = share(rock, 50);
    EXPECT_GE(openMiddle, 12) << "open space shows nearly black";
    EXPECT_GE(openMiddle * 100, rockMiddle * 42) << "open space is lost in the dark beside the rock";
    EXPECT_LE(openMiddle * 100, rockMiddle * 75) << "open space is nearly as bright as the rock";
    EXPECT_GE(share(open, 90) - share(open, 10), 8) << "the far wall is a flat fill";
}

// Each cave is kept with its two runs, from the title and from the Ready sign: they are the
// cave's own (its number, its map's bytes), reach its exit with no life lost and the ship
// where they say, and every click has the window the cave is held to, twelve passes or more
// after the one before.
TEST_P(GeneratedCave, ItsRunsReachTheExitWithEveryWindowWideEnough)
{
    const int cave = GetParam();
    PlanScene scene;
    std::string error;
    ASSERT_TRUE(loadPlanScene(resources, cave, scene, error)) << error;
    for (const PlanEntry entry : {PlanEntry::title, PlanEntry::sign}) {
        const std::string file = runFileName(cave, entry);
        SCOPED_TRACE(file);
        RunRecord record;
        ASSERT_TRUE(readRunFile(resources + file, record, error)) << error;
        EXPECT_EQ(record.cave, cave);
        EXPECT_EQ(record.mapSha256, fileSha256(mapFile(cave)));
        EXPECT_EQ(record.livesLost, 0);
        PlannedRun run = plannedRunOf(record);
        const std::vector<PlannedPlace> kept = run.places;
        ASSERT_TRUE(replayRun(scene, run, error)) << error;
        ASSERT_EQ(run.places.size(), kept.size());
        for (std::size_t pass = 0; pass < kept.size(); ++pass) {
            ASSERT_TRUE(run.places[pass].shipX == kept[pass].shipX && run.places[pass].shipY == kept[pass].shipY
                && run.places[pass].hookX == kept[pass].hookX && run.places[pass].hookY == kept[pass].hookY)
                << "pass " << pass;
        }
        measureWindows(scene, run);
        ASSERT_FALSE(run.clicks.empty());
        EXPECT_GE(narrowestWindow(run), gen::leastWindowOf(cave));
        for (std::size_t i = 1; i < run.clicks.size(); ++i)
            EXPECT_GE(run.clicks[i].pass - run.clicks[i - 1].pass, 12) << "click " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Caves, GeneratedCave, testing::Range(1, 8),
    [](const testing::TestParamInfo<int>& info) { return "cave" + std::to_string(info.param); });

// Later caves are harder: at least as many blocks, and narrower ways.
TEST(GeneratedCaves, DifficultyRises)
{
    int previousBlocks = -1;
    float firstClearance = 0.0f;
    float lastClearance = 0.0f;
    for (int cave = 1; cave <= 7; ++cave) {
        sf::Image map;
        ASSERT_TRUE(map.loadFromFile(mapFile(cave)));
        const CaveReport report = checkCaveMap(map.getPixelsPtr(), 2048, 2048);
        EXPECT_GE(report.blockMarkers, previousBlocks) << "cave " << cave;
        previousBlocks = report.blockMarkers;
        (cave == 1 ? firstClearance : lastClearance) = report.narrowestClearance;
    }
    EXPECT_LT(lastClearance, firstClearance);
}

// The first cave teaches: along the whole of its six-second drift rock lies within the
// hook's reach straight above and straight below, so the first click, up or down, finds it;
// its way is the shortest of the seven, and passes a pickup within a rope's length.
TEST(GeneratedCaves, TheFirstCaveIsTheLesson)
{
    std::vector<CaveReport> reports;
    for (int cave = 1; cave <= 7; ++cave) {
        sf::Image map;
        ASSERT_TRUE(map.loadFromFile(mapFile(cave)));
        reports.push_back(checkCaveMap(map.getPixelsPtr(), 2048, 2048));
    }
    const CaveReport& lesson = reports.front();
    EXPECT_GE(lesson.afterSign.rockAboveAndBelowPasses, 270);
    EXPECT_GE(lesson.fromTitle.rockAboveAndBelowPasses, 270);
    ASSERT_GE(lesson.pickupFromWay, 0.0f);
    EXPECT_LE(lesson.pickupFromWay, 0.05f);
    for (std::size_t cave = 1; cave < reports.size(); ++cave) {
        EXPECT_LT(lesson.wayLength, reports[cave].wayLength) << "cave " << cave + 1;
    }
}

// The same source makes the same bytes: a cave made again, its runs played again against
// the same artwork, matches the built one.
TEST(GeneratedCaves, AreReproducible)
{
    TempFolder folder;
    for (const char* art : {"ship6t", "ship5t", "ship2t", "ship3at", "oneup", "exit"}) {
        const std::string name = std::string(art) + ".png";
        std::filesystem::copy_file(resources + name, folder.file(name));
    }
    ASSERT_TRUE(gen::writeCave(folder.path(), 3));
    for (const char* suffix : {"c.png", "bt.png", ".png", ".run", "-sign.run"}) {
        const std::string name = std::string("cave3") + suffix;
        EXPECT_TRUE(readFile(folder.file(name)) == readFile(resources + name)) << name;
    }
    EXPECT_FALSE(gen::writeCave(folder.path(), 8));
}

} // namespace
