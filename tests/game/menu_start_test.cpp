#include "level/load_level.h"
#include "render/sprite.h"
#include "support/game_states.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The menu actions that leave for play load a real cave (decoded and uploaded), so they
// run with OpenGL, on tiny caves whose only object is the ship's start.
namespace {

// Level units put the map's pixel (side / 8, side / 8) at (0, 0), one unit being the side.
constexpr int mapSide = 64;

struct Pixel {
    int col;
    int row;
};

// Where each cave's start marker sits, and the level position that gives.
struct CaveMap {
    const char* name;
    Pixel start;
    LevelPoint startPosition;
};
const CaveMap caveMaps[] = {
    {"cave1", {24, 40}, {0.25f, 0.5f}},
    {"cave2", {40, 16}, {0.5f, 0.125f}},
    {"cave3", {16, 24}, {0.125f, 0.25f}},
};

constexpr float playItemX = 300, playItemY = 390;
constexpr float newGameX = 411, newGameY = 241;
constexpr float continueX = 250, continueY = 241;

class MenuStartTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        const std::string resources = folder.file("Resources");
        std::filesystem::create_directory(resources);
        for (const CaveMap& map : caveMaps) {
            writeImage(resources + "/" + map.name + "c.png", mapSide, mapSide, mapWithStart(map.start));
            writeSolidImage(resources + "/" + map.name + "bt.png", 8, 8, {128, 128, 255, 255});
            writeSolidImage(resources + "/" + map.name + ".png", 8, 8, {40, 40, 40, 255});
        }
    }

    // Transparent rock-free cave with a run of eight start-marker pixels, and the exit's two
    // rows below it.
    static std::vector<std::uint8_t> mapWithStart(Pixel start)
    {
        std::vector<std::uint8_t> rgba(mapSide * mapSide * 4, 0);
        for (const auto& [row, code] : {std::pair{start.row, 136}, std::pair{start.row + 2, 135}}) {
            for (int i = 0; i < 8; ++i) {
                const std::size_t at = static_cast<std::size_t>((row * mapSide + start.col + i) * 4);
                rgba[at] = rgba[at + 1] = rgba[at + 2] = static_cast<std::uint8_t>(code);
                rgba[at + 3] = 255;
            }
        }
        return rgba;
    }

    void moveAndClick(float x, float y)
    {
        onMouseMove(pass, x, y);
        onMouseClick(pass, x, y);
    }

    // The caves as the game reads them, from the files of the working folder.
    class LoadedCaves : public CaveSource {
    public:
        void load(int row, Cave& cave) override { loadLevelRow(sprite, cave, row); }

        CCSprite sprite;
    };

    TempFolder folder;
    GameState s = states::onTitle();
    LoadedCaves caves;
    PassOutcome out;
    Pass pass{s, out, caves};
};

TEST_F(MenuStartTest, EachWayIntoPlayLoadsItsCaveAndPutsTheShipAtTheStart)
{
    struct Case {
        const char* name;
        bool canContinue;
        // The sign's button to press after Play, if the sign opens.
        float buttonX, buttonY;
        int cave;
        std::int32_t level, runStartLevel, lives, livesAtLevelStart, spareSetting;
    };
    // Every case starts from level 9 (cave 2), run start 8, 4 lives, 7 at the level's
    // start and a spare setting of 5.
    const Case cases[] = {
        {"new game", true, newGameX, newGameY, 0, 1, 1, 9, 9, 0},
        {"continue", true, continueX, continueY, 1, 9, 8, 4, 4, 5},
        // Quitting the level must give back the lives it was entered with, not an older
        // count (after a start-up it would be a fresh game's 9).
        {"play resumes with the lives it has", false, 0, 0, 1, 9, 8, 4, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedWorkingDirectory inFolder(folder.path());
        s = states::onTitle();
        // The ship away from every cave's start, so that each case sees it put there.
        s.shipX = 0.9f;
        s.shipY = 0.9f;
        s.canContinue = c.canContinue;
        s.level = 9;
        s.runStartLevel = 8;
        s.lives = 4;
        s.livesAtLevelStart = 7;
        s.spareSetting = 5;
        s.phase.course = Course::levelComplete;

        moveAndClick(playItemX, playItemY);
        if (c.canContinue) {
            ASSERT_TRUE(newContinueSignOpen(s.phase));
            moveAndClick(c.buttonX, c.buttonY);
        }

        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
        EXPECT_FALSE(onTitle(s.phase));
        EXPECT_FALSE(newContinueSignOpen(s.phase));
        EXPECT_EQ(s.canContinue, c.canContinue) << "a new game keeps the choice for later";
        EXPECT_EQ(s.hoveredMenuItem, 0);
        EXPECT_EQ(s.level, c.level);
        EXPECT_EQ(s.runStartLevel, c.runStartLevel);
        EXPECT_EQ(s.lives, c.lives);
        EXPECT_EQ(s.livesAtLevelStart, c.livesAtLevelStart);
        EXPECT_EQ(s.spareSetting, c.spareSetting);

        EXPECT_EQ(s.shipX, caveMaps[c.cave].startPosition.x);
        EXPECT_EQ(s.shipY, caveMaps[c.cave].startPosition.y);
        EXPECT_EQ(s.slideState, 1);
        EXPECT_EQ(s.slideOffset, -2.0f);
        EXPECT_FALSE(levelCompleted(s.phase));
    }
}

} // namespace
