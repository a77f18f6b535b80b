#include "level/cave.h"
#include "level/game_data.h"
#include "level/load_level.h"
#include "level/map_parser.h"
#include "render/render_test.h"
#include "render/slots.h"
#include "render/status_text.h"

#include <filesystem>
#include <ostream>
#include <utility>

namespace {

// Every image the loading sequence reads, each in a colour of its own so a slot shows
// which file it holds.
const char* const imageNames[] = {
    "empty",
    "cave1c",
    "cave1bt",
    "cave1",
    "ship6t",
    "ship6_bmp",
    "exit",
    "ship5t",
    "ship5_bmp",
    "ship2t",
    "ship2_bmp",
    "ship3at",
    "ship3a_bmp",
    "ship4t",
    "ship4_bmp",
    "levelcomplete",
    "startnext",
    "gameover",
    "quillmoorTitle",
    "quillmoorBorder",
    "playFaded",
    "soundFaded",
    "quitFaded",
    "soundDisabled",
    "quitSign",
    "newcontinue",
    "newgame",
    "continue",
    "oneup",
    "explosion1",
    "paused",
    "oneupEffect",
    "livesFigures",
    "clockFigures",
    "optionsPanel",
    "optionsLit",
    "optionsLine",
    "optionsKnob",
    "optionsFigures",
    "optionsGear",
};

// Turns the position in imageNames into a colour: exit, at index 6, gives 52, 202, 77, 255. Steps
// of 8 keep the colours distinct for up to 32 names; at index 32 red and green would both wrap
// round to those of index 0. A name not in the list gives Rgba{}, which is also what the tests
// expect of an image that failed to load.
Rgba colourOf(const std::string& name)
{
    for (std::size_t i = 0; i < std::size(imageNames); ++i) {
        if (name == imageNames[i])
            return {std::uint8_t(8 * i + 4), std::uint8_t(250 - 8 * i), 77, 255};
    }
    return {};
}

// What each slot holds once the sequence has run: the colour image and the second one
// (nullptr: the shared empty texture).
struct SlotContents {
    int slot;
    const char* colour;
    const char* second;
};

const SlotContents catalogue[] = {
    {slotShip, "ship6t", "ship6_bmp"},
    {slotExit, "exit", nullptr},
    {slotHook, "ship5t", "ship5_bmp"},
    {slotBlockHorizontal, "ship2t", "ship2_bmp"},
    {slotBlockVertical, "ship3at", "ship3a_bmp"},
    {slotBlockSpare, "ship3at", "ship3a_bmp"},
    {slotShipSpare, "ship4t", "ship4_bmp"},
    {slotLevelComplete, "levelcomplete", nullptr},
    {slotStartNext, "startnext", nullptr},
    {slotGameOver, "gameover", nullptr},
    {slotTitle, "quillmoorTitle", nullptr},
    {slotBorder, "quillmoorBorder", nullptr},
    {slotPlayHighlight, "playFaded", nullptr},
    {slotSoundHighlight, "soundFaded", nullptr},
    {slotQuitHighlight, "quitFaded", nullptr},
    {slotSoundOff, "soundDisabled", nullptr},
    {slotQuitSign, "quitSign", nullptr},
    {slotNewContinue, "newcontinue", nullptr},
    {slotNewGameHighlight, "newgame", nullptr},
    {slotContinueHighlight, "continue", nullptr},
    {slotPickup, "oneup", nullptr},
    {slotExplosion, "explosion1", nullptr},
    // After the 23 steps, without a line.
    {slotPaused, "paused", nullptr},
    {slotPickupEffect, "oneupEffect", nullptr},
    {slotLivesFigures, "livesFigures", nullptr},
    {slotClockFigures, "clockFigures", nullptr},
    {slotOptionsPanel, "optionsPanel", nullptr},
    {slotOptionsLit, "optionsLit", nullptr},
    {slotOptionsLine, "optionsLine", nullptr},
    {slotOptionsKnob, "optionsKnob", nullptr},
    {slotOptionsFigures, "optionsFigures", nullptr},
    {slotOptionsGear, "optionsGear", nullptr},
};

std::string progressLine(int step)
{
    return "line: Loading game data " + std::to_string(step) + "(23)";
}

// The box for an image that did not load, naming its file.
std::string loadFailureBox(const std::string& name)
{
    return "box: Img load failure / Failed to load file\nResources/" + name + ".png";
}

// The loading sequence run on the test window, with the progress lines and the message
// boxes written into one log in the order they happen.
class LoadingSequence : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        for (const char* name : imageNames)
            writeResource(std::string(name) + ".png", 8, 8, colourOf(name));
        writeFirstCaveMap(true);
        sprite.nativeWindow = &window();
        previousObserver
            = setStatusLineObserver([this](const std::string& text) { events.push_back("line: " + text); });
        previousPresenter = setMessagePresenter([this](const std::string& caption, const std::string& text) {
            events.push_back("box: " + caption + " / " + text);
        });
    }

    void TearDown() override
    {
        setMessagePresenter(previousPresenter);
        setStatusLineObserver(previousObserver);
    }

    // Cave 1's map in its colour, with a start and an exit marked unless left out.
    void writeFirstCaveMap(bool marked)
    {
        std::vector<std::uint8_t> pixels;
        const Rgba colour = colourOf("cave1c");
        for (int row = 0; row < 8; ++row) {
            const std::uint8_t code = row == 3 ? markerStart : row == 5 ? markerExit : 0;
            for (int column = 0; column < 8; ++column) {
                if (code && marked)
                    pixels.insert(pixels.end(), {code, code, code, 255});
                else
                    pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
        }
        writeImage(resources + "/cave1c.png", 8, 8, pixels);
    }

    // Line n stands at index n - 1, so inserting at begin() + n puts an entry right after line n,
    // and n = 23 appends it at the end.
    static std::vector<std::string> allProgressLines()
    {
        std::vector<std::string> lines;
        for (int step = 1; step <= 23; ++step)
            lines.push_back(progressLine(step));
        return lines;
    }

    std::vector<std::string> events;
    Cave firstCave;
    StatusLineObserver previousObserver;
    MessagePresenter previousPresenter;
};

TEST_F(LoadingSequence, paintsTheTwentyThreeLinesAndFillsTheCatalogue)
{
    CCSprite loaded(&window());
    loadGameData(loaded, firstCave, 800, 600);

    EXPECT_EQ(events, allProgressLines());
    EXPECT_NE(loaded.positionBuffer, 0u);
    EXPECT_NE(loaded.indexBuffer, 0u);
    EXPECT_EQ(firstTexel(loaded.emptyTexture), colourOf("empty"));
    for (const SlotContents& entry : catalogue) {
        EXPECT_EQ(firstTexel(loaded.textures[entry.slot]), colourOf(entry.colour)) << "slot " << entry.slot;
        if (entry.second)
            EXPECT_EQ(firstTexel(loaded.bumpTextures[entry.slot]), colourOf(entry.second)) << "slot " << entry.slot;
        else
            EXPECT_EQ(loaded.bumpTextures[entry.slot], loaded.emptyTexture) << "slot " << entry.slot;
    }
    EXPECT_NE(loaded.textures[slotBlockVertical], loaded.textures[slotBlockSpare]) << "separate textures";
    EXPECT_NE(loaded.bumpTextures[slotBlockVertical], loaded.bumpTextures[slotBlockSpare]);

    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(LoadingSequence, stepOneReadsTheFirstCaveIntoTheWallAndBackgroundSlots)
{
    CCSprite loaded(&window());
    loadGameData(loaded, firstCave, 800, 600);

    for (int slot = 0; slot < textureSlotCount; ++slot) {
        EXPECT_NE(loaded.textures[slot], 0u) << "slot " << slot;
        EXPECT_NE(loaded.bumpTextures[slot], 0u) << "slot " << slot;
    }
    EXPECT_EQ(firstTexel(loaded.textures[slotLevelWalls]), colourOf("cave1c"));
    EXPECT_EQ(firstTexel(loaded.bumpTextures[slotLevelWalls]), colourOf("cave1bt"));
    EXPECT_EQ(firstTexel(loaded.textures[slotLevelBackground]), colourOf("cave1"));
    EXPECT_EQ(firstTexel(loaded.bumpTextures[slotLevelBackground]), colourOf("cave1bt"));
}

// The start-up's way: the first cave's images handed over instead of uploaded, the title
// drawn without them, and put in their slots afterwards, the same textures as the slots get
// at once, wrap and erased markers alike, with the same boxes in the same places (a missing
// bump map is reported twice at step 1 either way).
TEST_F(LoadingSequence, theFirstCaveHandedOverGoesIntoItsSlotsAsIfUploadedAtItsStep)
{
    std::filesystem::remove(resources + "/cave1bt.png");
    auto texture = [](std::uint32_t name, GLint& wrap) {
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (!bytes.empty())
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    };
    CCSprite atOnce(&window());
    Cave atOnceCave;
    EXPECT_FALSE(loadGameData(atOnce, atOnceCave, 800, 600));
    const std::vector<std::string> atOnceEvents = events;
    events.clear();

    CCSprite later(&window());
    CaveImages images;
    EXPECT_FALSE(loadGameData(later, firstCave, 800, 600, nullptr, nullptr, &images));
    EXPECT_EQ(events, atOnceEvents);
    ASSERT_TRUE(images.held());
    EXPECT_EQ(later.textures[slotLevelWalls], 0u) << "not uploaded at its step";
    EXPECT_EQ(later.textures[slotLevelBackground], 0u);
    EXPECT_EQ(firstCave.start.x, atOnceCave.start.x);
    EXPECT_EQ(firstCave.exit.y, atOnceCave.exit.y);

    uploadCaveImages(later, images);
    EXPECT_FALSE(images.held()) << "let go once in their slots";
    for (const auto& [field, name] :
        {std::pair{&CCSprite::textures, "walls"}, std::pair{&CCSprite::bumpTextures, "bump"}}) {
        for (const int slot : {slotLevelWalls, slotLevelBackground}) {
            GLint wrapAtOnce = 0, wrapLater = 0;
            const std::vector<std::uint8_t> expected = texture((atOnce.*field)[slot], wrapAtOnce);
            EXPECT_EQ(texture((later.*field)[slot], wrapLater), expected) << name << " of slot " << slot;
            EXPECT_EQ(wrapLater, wrapAtOnce) << name << " of slot " << slot;
        }
    }
    EXPECT_EQ(firstTexel(later.textures[slotLevelWalls]), colourOf("cave1c"));
    EXPECT_EQ(firstTexel(later.textures[slotLevelBackground]), colourOf("cave1"));
}

// Decoded before there is any context to ask for the largest texture, as the game starts
// them; an image there only as a .tga is still read, without a box, and a missing one is
// still reported at its own step.
TEST_F(LoadingSequence, imagesDecodedAheadKeepTheStepsAndTheirBoxes)
{
    std::filesystem::remove(resources + "/exit.png");
    writeResource("exit.tga", 8, 8, colourOf("exit"));
    std::filesystem::remove(resources + "/ship5_bmp.png");
    std::shared_ptr<GameDataImages> ahead = startDecodingGameData();

    CCSprite loaded(&window());
    EXPECT_TRUE(loadGameData(loaded, firstCave, 800, 600, std::move(ahead)));

    std::vector<std::string> expected = allProgressLines();
    expected.insert(expected.begin() + 4, loadFailureBox("ship5_bmp"));
    EXPECT_EQ(events, expected);
    EXPECT_EQ(firstTexel(loaded.textures[slotExit]), colourOf("exit"));
    EXPECT_EQ(firstTexel(loaded.bumpTextures[slotHook]), Rgba{});
    EXPECT_EQ(firstTexel(loaded.textures[slotLevelWalls]), colourOf("cave1c"));
    EXPECT_EQ(firstTexel(loaded.textures[slotExplosion]), colourOf("explosion1"));
}

TEST_F(LoadingSequence, tellsWhetherTheFirstCaveWasReadWhole)
{
    CCSprite whole(&window());
    EXPECT_TRUE(loadGameData(whole, firstCave, 800, 600));
    std::filesystem::remove(resources + "/cave1bt.png");
    CCSprite damaged(&window());
    EXPECT_FALSE(loadGameData(damaged, firstCave, 800, 600));

    // A map without its markers is reported at its step, and the cave is not whole either.
    writeResource("cave1bt.png", 8, 8, colourOf("cave1bt"));
    writeFirstCaveMap(false);
    events.clear();
    CCSprite unmarked(&window());
    EXPECT_FALSE(loadGameData(unmarked, firstCave, 800, 600));
    std::vector<std::string> expected = allProgressLines();
    expected.insert(expected.begin() + 1,
        "box: Img load failure / No start and no exit marker in the cave map\nResources/cave1c.png");
    EXPECT_EQ(events, expected);
}

struct MissingImage {
    const char* name;
    // The progress line after which its box shows; 0: before the first.
    int step;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing row instead
// of the struct's bytes.
void PrintTo(const MissingImage& row, std::ostream* out)
{
    *out << row.name;
}

class OneImageMissing : public LoadingSequence, public ::testing::WithParamInterface<MissingImage> {};

TEST_P(OneImageMissing, showsOneBoxAtItsStepAndRunsEveryLaterStep)
{
    const MissingImage& row = GetParam();
    std::filesystem::remove(resources + "/" + row.name + ".png");

    CCSprite loaded(&window());
    loadGameData(loaded, firstCave, 800, 600);

    std::vector<std::string> expected = allProgressLines();
    expected.insert(expected.begin() + row.step, loadFailureBox(row.name));
    EXPECT_EQ(events, expected);
    for (const SlotContents& entry : catalogue) {
        EXPECT_NE(loaded.textures[entry.slot], 0u) << "slot " << entry.slot;
        EXPECT_NE(loaded.bumpTextures[entry.slot], 0u) << "slot " << entry.slot;
    }
    EXPECT_EQ(firstTexel(loaded.textures[slotExplosion]), row.step == 23 ? Rgba{} : colourOf("explosion1"));
}

// The rows put the box before the first line, between lines and after the last. The generated name
// becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Images, OneImageMissing,
    ::testing::Values(MissingImage{"empty", 0}, MissingImage{"cave1", 1}, MissingImage{"exit", 3},
        MissingImage{"ship5_bmp", 4}, MissingImage{"explosion1", 23}),
    [](const ::testing::TestParamInfo<MissingImage>& info) { return info.param.name; });

// The images drawn smoothly at sizes of their own and the options panel's come last,
// without lines. One that is missing is reported after the last line and leaves its slot
// empty, so that the drawing does without it; every other slot is filled.
TEST_F(LoadingSequence, aMissingSmoothImageIsReportedAndLeavesItsSlotEmpty)
{
    const std::pair<int, const char*> lastImages[]
        = {{slotPickupEffect, "oneupEffect"}, {slotLivesFigures, "livesFigures"}, {slotClockFigures, "clockFigures"},
            {slotOptionsPanel, "optionsPanel"}, {slotOptionsLit, "optionsLit"}, {slotOptionsLine, "optionsLine"},
            {slotOptionsKnob, "optionsKnob"}, {slotOptionsFigures, "optionsFigures"}, {slotOptionsGear, "optionsGear"}};
    for (const auto& [slot, name] : lastImages) {
        SCOPED_TRACE(name);
        events.clear();
        for (const auto& [unused, image] : lastImages)
            writeResource(std::string(image) + ".png", 8, 8, colourOf(image));
        std::filesystem::remove(resources + "/" + name + ".png");

        CCSprite loaded(&window());
        loadGameData(loaded, firstCave, 800, 600);

        std::vector<std::string> expected = allProgressLines();
        expected.push_back(loadFailureBox(name));
        EXPECT_EQ(events, expected);
        EXPECT_EQ(loaded.textures[slot], 0u);
        for (const SlotContents& entry : catalogue) {
            if (entry.slot != slot) {
                EXPECT_EQ(firstTexel(loaded.textures[entry.slot]), colourOf(entry.colour)) << "slot " << entry.slot;
            }
        }
    }
}

} // namespace
