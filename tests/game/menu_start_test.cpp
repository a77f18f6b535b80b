#include "game/game.h"
#include "render/sprite.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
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
struct Cave {
    const char* name;
    Pixel start;
    LevelPoint startPosition;
};
const Cave caves[] = {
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
        for (const Cave& cave : caves) {
            writeImage(resources + "/" + cave.name + "c.png", mapSide, mapSide, mapWithStart(cave.start));
            writeSolidImage(resources + "/" + cave.name + "bt.png", 8, 8, {128, 128, 255, 255});
            writeSolidImage(resources + "/" + cave.name + ".png", 8, 8, {40, 40, 40, 255});
        }

        game.sprite = std::make_shared<CCSprite>();
        game.aspect = 0.75f;
        game.inMenu = true;
        game.shipX = 0.9f;
        game.shipY = 0.9f;
    }

    // Transparent rock-free cave with a run of eight start-marker pixels.
    static std::vector<std::uint8_t> mapWithStart(Pixel start)
    {
        std::vector<std::uint8_t> rgba(mapSide * mapSide * 4, 0);
        for (int i = 0; i < 8; ++i) {
            const std::size_t at = static_cast<std::size_t>((start.row * mapSide + start.col + i) * 4);
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 136;
            rgba[at + 3] = 255;
        }
        return rgba;
    }

    void moveAndClick(float x, float y)
    {
        game.onMouseMove(x, y);
        game.onMouseClick(x, y);
    }

    TempFolder folder;
    CCGame game{nullptr, 800, 600};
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
        game.inMenu = true;
        game.canContinue = c.canContinue;
        game.level = 9;
        game.runStartLevel = 8;
        game.lives = 4;
        game.livesAtLevelStart = 7;
        game.spareSetting = 5;
        game.slideState = 0;
        game.slideOffset = 0;
        game.levelComplete = true;

        moveAndClick(playItemX, playItemY);
        if (c.canContinue) {
            ASSERT_TRUE(game.newContinueOpen);
            moveAndClick(c.buttonX, c.buttonY);
        }

        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
        EXPECT_FALSE(game.inMenu);
        EXPECT_FALSE(game.newContinueOpen);
        EXPECT_EQ(game.canContinue, c.canContinue) << "a new game keeps the choice for later";
        EXPECT_EQ(game.hoveredMenuItem, 0);
        EXPECT_EQ(game.level, c.level);
        EXPECT_EQ(game.runStartLevel, c.runStartLevel);
        EXPECT_EQ(game.lives, c.lives);
        EXPECT_EQ(game.livesAtLevelStart, c.livesAtLevelStart);
        EXPECT_EQ(game.spareSetting, c.spareSetting);

        EXPECT_EQ(game.shipX, caves[c.cave].startPosition.x);
        EXPECT_EQ(game.shipY, caves[c.cave].startPosition.y);
        EXPECT_EQ(game.slideState, 1);
        EXPECT_EQ(game.slideOffset, -2.0f);
        EXPECT_FALSE(game.levelComplete);
    }
}

} // namespace
