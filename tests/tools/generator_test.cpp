// The resource generator: the same source must give the same bytes, and the artwork must
// put its words, highlights and solid pixels where the game's hit boxes, placements and
// contact tests expect them. The checks read the Resources folder the build generated.
#include "game/hit_boxes.h"
#include "game/options_layout.h"
#include "game/sound_names.h"
#include "support/temp_folder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources";

int runGenerator(const std::string& arguments)
{
    std::string command = std::string("'") + QUILLMOOR_GENERATOR + "' " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sf::Image loadResource(const std::string& name)
{
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(resources + "/" + name + ".png")) << name;
    return image;
}

// A box in window pointer coordinates (x from the left, y up from the bottom), strict
// bounds, as the game tests the pointer.
struct PointerBox {
    const char* name;
    float x0, x1, y0, y1;
};

// Image rectangle [left, right) x [top, bottom) of a pointer box for a picture whose
// top-left corner is at window (originX, originTop), y measured from the bottom.
struct PixelBox {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    PixelBox grownBy(int margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }
};

PixelBox toPixels(const PointerBox& box, float originX, float originTop)
{
    // Pointer y is the window height minus the pixel row, so row r is inside when
    // y0 < originTop - r < y1 (for the title, originTop is the window's 600).
    return {static_cast<int>(std::floor(box.x0 - originX)) + 1, static_cast<int>(std::floor(originTop - box.y1)) + 1,
        static_cast<int>(std::ceil(box.x1 - originX)), static_cast<int>(std::ceil(originTop - box.y0))};
}

bool isLetterPixel(const sf::Color& c)
{
    // The cream and gold of the lettering; the panels and plates beneath are dark.
    return c.a > 200 && (c.r + c.g + c.b) / 3 > 185;
}

// Counts letter pixels inside box, and those near it (within margin) but outside.
void countLetters(const sf::Image& image, const PixelBox& box, int margin, int& inside, int& straying)
{
    inside = straying = 0;
    PixelBox near = box.grownBy(margin);
    for (int y = std::max(0, near.top); y < std::min<int>(image.getSize().y, near.bottom); ++y)
        for (int x = std::max(0, near.left); x < std::min<int>(image.getSize().x, near.right); ++x) {
            if (!isLetterPixel(image.getPixel(x, y)))
                continue;
            if (box.contains(x, y))
                ++inside;
            else
                ++straying;
        }
}

PointerBox pointerBox(const char* name, const HitBox& box)
{
    return {name, box.left, box.right, box.bottom, box.top};
}

const PointerBox menuItems[] = {
    pointerBox("Play", hitBoxes::playItem),
    pointerBox("Sound", hitBoxes::soundItem),
    pointerBox("Quit", hitBoxes::quitItem),
};

// A row of cells side by side, cell pixels wide: each has its edge columns clear and more
// than leastInked pixels of ink.
void expectEachGlyphInItsCell(const sf::Image& figures, unsigned cells, unsigned cell, int leastInked)
{
    for (unsigned k = 0; k < cells; ++k) {
        int inked = 0;
        for (unsigned y = 0; y < figures.getSize().y; ++y) {
            EXPECT_EQ(figures.getPixel(k * cell, y).a, 0) << "cell " << k << ", row " << y;
            EXPECT_EQ(figures.getPixel(k * cell + cell - 1, y).a, 0) << "cell " << k << ", row " << y;
            for (unsigned x = k * cell; x < (k + 1) * cell; ++x)
                inked += figures.getPixel(x, y).a > 200;
        }
        EXPECT_GT(inked, leastInked) << "cell " << k;
    }
}

} // namespace

TEST(GeneratorTest, sameSourceGivesIdenticalFiles)
{
    TempFolder first, second;
    ASSERT_EQ(runGenerator("--only artwork,music,sounds '" + first.path() + "'"), 0);
    ASSERT_EQ(runGenerator("--only artwork,music,sounds '" + second.path() + "'"), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(first.path()))
        names.push_back(entry.path().filename().string());
    ASSERT_GE(names.size(), 30u);
    for (const std::string& name : names) {
        std::string a = readFile(first.file(name));
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == readFile(second.file(name))) << name << " differs between two runs";
        // The build's own copy was made in another folder at another time.
        if (fileExists(resources + "/" + name)) {
            EXPECT_TRUE(a == readFile(resources + "/" + name)) << name << " differs from the build's";
        }
    }
}

TEST(GeneratorTest, rejectsBadArgumentsAndUnwritableFolders)
{
    TempFolder folder;
    EXPECT_EQ(runGenerator(""), 2);
    EXPECT_EQ(runGenerator("--only sparkles '" + folder.path() + "'"), 2);
    EXPECT_EQ(runGenerator("--only '" + folder.path() + "'"), 2);
    writeFile(folder.file("taken"), "a file, not a folder");
    EXPECT_EQ(runGenerator("--only artwork '" + folder.file("taken") + "'"), 1);
}

TEST(GeneratorTest, picturesHaveTheSizeTheyAreDrawnAt)
{
    // Screens and signs map one texel to one window pixel; sprites hold between one and two
    // texels per pixel of their on-screen size, so nearest sampling stays crisp.
    struct Case {
        const char* name;
        unsigned minWidth, maxWidth, minHeight, maxHeight;
    };
    const Case cases[] = {
        {"quillmoorTitle", 600, 600, 600, 600},
        {"playFaded", 600, 600, 600, 600},
        {"soundFaded", 600, 600, 600, 600},
        {"quitFaded", 600, 600, 600, 600},
        {"soundDisabled", 600, 600, 600, 600},
        {"quillmoorBorder", 210, 210, 600, 600},
        {"quitSign", 300, 300, 180, 180},
        {"newcontinue", 300, 300, 180, 180},
        {"newgame", 300, 300, 180, 180},
        {"continue", 300, 300, 180, 180},
        {"startnext", 480, 480, 360, 360},
        {"gameover", 300, 300, 120, 120},
        {"levelcomplete", 300, 900, 180, 540},
        {"ship6t", 48, 96, 48, 96},
        {"ship6_bmp", 48, 96, 48, 96},
        {"ship5t", 18, 36, 18, 36},
        {"ship5_bmp", 18, 36, 18, 36},
        {"ship2t", 48, 96, 48, 96},
        {"ship2_bmp", 48, 96, 48, 96},
        {"ship3at", 48, 96, 48, 96},
        {"ship3a_bmp", 48, 96, 48, 96},
        {"ship4t", 48, 96, 48, 96},
        {"ship4_bmp", 48, 96, 48, 96},
        {"oneup", 30, 120, 30, 120},
        // A picked-up life swells to 600 pixels of the picture, 1080 of a 1920 by 1080
        // window, while it can still be seen.
        {"oneupEffect", 1000, 2048, 1000, 2048},
        // Eleven glyphs, two texels to a picture pixel.
        {"livesFigures", 11 * 16 * 2, 11 * 16 * 2, 22 * 2, 22 * 2},
        // The clock's nineteen glyphs the same way, in three tones.
        {"clockFigures", 19 * 16 * 2, 19 * 16 * 2, 3 * 22 * 2, 3 * 22 * 2},
        {"exit", 48, 96, 48, 96},
        {"explosion1", 90, 180, 90, 180},
        {"icon48", 48, 48, 48, 48},
        {"icon256", 256, 256, 256, 256},
    };
    for (const Case& c : cases) {
        sf::Image image = loadResource(c.name);
        EXPECT_GE(image.getSize().x, c.minWidth) << c.name;
        EXPECT_LE(image.getSize().x, c.maxWidth) << c.name;
        EXPECT_GE(image.getSize().y, c.minHeight) << c.name;
        EXPECT_LE(image.getSize().y, c.maxHeight) << c.name;
    }
    sf::Image empty = loadResource("empty");
    ASSERT_GT(empty.getSize().x, 0u);
    for (unsigned y = 0; y < empty.getSize().y; ++y)
        for (unsigned x = 0; x < empty.getSize().x; ++x)
            EXPECT_EQ(empty.getPixel(x, y), sf::Color(128, 128, 255, 255));
}

TEST(GeneratorTest, spritesAreSolidOrClearAndCentred)
{
    // Contact counts texels with alpha of at least 0.1: a sprite is either clearly solid or
    // fully clear, its frame is clear, and its solid part sits round the quad's centre.
    for (const char* name : {"ship6t", "ship5t", "ship2t", "ship3at", "ship4t", "oneup", "exit", "explosion1"}) {
        sf::Image image = loadResource(name);
        unsigned w = image.getSize().x, h = image.getSize().y;
        int faint = 0, solid = 0;
        double sumX = 0, sumY = 0;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                sf::Uint8 a = image.getPixel(x, y).a;
                if (a > 0 && a < 26)
                    ++faint;
                if (a > 0) {
                    ++solid;
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                }
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    EXPECT_EQ(a, 0) << name << " touches its edge at " << x << "," << y;
                }
            }
        EXPECT_EQ(faint, 0) << name;
        ASSERT_GT(solid, static_cast<int>(w * h / 5)) << name;
        EXPECT_NEAR(sumX / solid, w * 0.5, w * 0.06) << name;
        EXPECT_NEAR(sumY / solid, h * 0.5, h * 0.08) << name;
    }
}

// The image a picked-up life swells in is the pickup's own artwork, larger: averaged over
// the texels that make one of the pickup's, it shows the same colours. Its halo fades out
// to nothing, with none of the cut the contact artwork has, which would show as a ring.
TEST(GeneratorTest, pickupEffectIsThePickupDrawnLarge)
{
    const sf::Image pickup = loadResource("oneup");
    const sf::Image effect = loadResource("oneupEffect");
    const unsigned small = pickup.getSize().x;
    const unsigned large = effect.getSize().x;
    ASSERT_GT(large, 10 * small);
    double difference = 0;
    int compared = 0;
    for (unsigned y = 0; y < small; ++y) {
        for (unsigned x = 0; x < small; ++x) {
            const sf::Color texel = pickup.getPixel(x, y);
            if (texel.a < 200)
                continue;
            double sum[3] = {};
            int count = 0;
            for (unsigned ly = y * large / small; ly < (y + 1) * large / small; ++ly) {
                for (unsigned lx = x * large / small; lx < (x + 1) * large / small; ++lx) {
                    const sf::Color c = effect.getPixel(lx, ly);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++count;
                }
            }
            difference += (std::abs(sum[0] / count - texel.r) + std::abs(sum[1] / count - texel.g)
                              + std::abs(sum[2] / count - texel.b))
                / 3;
            ++compared;
        }
    }
    ASSERT_GT(compared, 400);
    EXPECT_LT(difference / compared, 12) << "mean difference per channel";
    int faint = 0;
    for (unsigned y = 0; y < large; ++y)
        for (unsigned x = 0; x < large; ++x)
            faint += effect.getPixel(x, y).a > 0 && effect.getPixel(x, y).a < 26;
    EXPECT_GT(faint, 1000) << "the halo fades out";
}

// The options panel's images are drawn one texel to a pixel of the picture, on the boxes
// the game draws them on, pieces of them by those boxes' numbers: each has that size.
TEST(GeneratorTest, optionsImagesHaveTheSizesOfTheirBoxes)
{
    namespace ol = optionsLayout;
    struct Case {
        const char* name;
        float width, height;
    };
    const Case cases[] = {
        {"optionsPanel", ol::panelImageWidth, ol::panelImageHeight},
        {"optionsLit", ol::panelImageWidth, ol::panelImageHeight},
        {"optionsLine", ol::lineImageWidth, ol::lineImageHeight},
        {"optionsKnob", ol::knobImageWidth, ol::knobImageHeight},
        {"optionsFigures", ol::figureCellWidth * ol::figureCells, ol::figureCellHeight},
        {"optionsGear", ol::gearImageSide, ol::gearImageSide},
    };
    for (const Case& c : cases) {
        const sf::Image image = loadResource(c.name);
        EXPECT_EQ(image.getSize(), sf::Vector2u(static_cast<unsigned>(c.width), static_cast<unsigned>(c.height)))
            << c.name;
    }
    // The border strip has its gear below the compass, in the gear's box: some texels there
    // are the gear's bronze, the strip's slate is dark. The strip starts at window x 595.
    const sf::Image border = loadResource("quillmoorBorder");
    int bronze = 0;
    for (float y = ol::gear.bottom; y < ol::gear.top; ++y) {
        for (float x = ol::gear.left; x < ol::gear.right; ++x) {
            const sf::Color c = border.getPixel(static_cast<unsigned>(x - 595), static_cast<unsigned>(600 - y - 1));
            bronze += c.r > 150 && c.r > c.b + 60;
        }
    }
    EXPECT_GT(bronze, 60);
}

// The volumes' figures, "0 %" to "100 %", each in a cell of its own whose edge columns are
// clear, so that the game's drawing of one shows nothing of its neighbours.
TEST(GeneratorTest, volumeFiguresKeepEachInItsCell)
{
    namespace ol = optionsLayout;
    const sf::Image figures = loadResource("optionsFigures");
    expectEachGlyphInItsCell(
        figures, static_cast<unsigned>(ol::figureCells), static_cast<unsigned>(ol::figureCellWidth), 60);
}

// The figures the lives are counted in: each glyph lettered in the middle of its own cell,
// its edge columns clear so that a smooth sampling of one cell shows nothing of the next.
TEST(GeneratorTest, livesFiguresKeepEachGlyphInItsCell)
{
    const sf::Image figures = loadResource("livesFigures");
    expectEachGlyphInItsCell(figures, 11, figures.getSize().x / 11, 100);
}

TEST(GeneratorTest, clockFiguresKeepEachGlyphInItsCell)
{
    const sf::Image figures = loadResource("clockFigures");
    // The point is the smallest: a dot two texels to a pixel.
    expectEachGlyphInItsCell(figures, 19, figures.getSize().x / 19, 20);
}

TEST(GeneratorTest, normalMapsAreSolidWithTheSpriteAndTiltOutwards)
{
    // The lit program reads red as the slope to the right and green as the slope downwards,
    // both around 0.5: a raised sprite's left rim leans left, its bottom rim down.
    struct Pair {
        const char* colour;
        const char* normal;
    };
    for (const Pair& pair : {Pair{"ship6t", "ship6_bmp"}, Pair{"ship5t", "ship5_bmp"}, Pair{"ship2t", "ship2_bmp"},
             Pair{"ship3at", "ship3a_bmp"}, Pair{"ship4t", "ship4_bmp"}}) {
        sf::Image colour = loadResource(pair.colour), normal = loadResource(pair.normal);
        ASSERT_EQ(colour.getSize(), normal.getSize()) << pair.normal;
        unsigned w = colour.getSize().x, h = colour.getSize().y;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                EXPECT_EQ(normal.getPixel(x, y).a, colour.getPixel(x, y).a > 0 ? 255 : 0)
                    << pair.normal << " " << x << "," << y;
        // Scan across the middle row and down the middle column to the first and last
        // solid texel.
        auto firstSolid = [&](int x, int y, int dx, int dy) {
            while (colour.getPixel(x, y).a == 0)
                x += dx, y += dy;
            // One texel in, where the slope is whole.
            return normal.getPixel(x + dx, y + dy);
        };
        int cx = static_cast<int>(w / 2), cy = static_cast<int>(h / 2);
        EXPECT_LT(firstSolid(0, cy, 1, 0).r, 118) << pair.normal << " left rim";
        EXPECT_GT(firstSolid(static_cast<int>(w) - 1, cy, -1, 0).r, 138) << pair.normal << " right rim";
        EXPECT_LT(firstSolid(cx, 0, 0, 1).g, 118) << pair.normal << " top rim";
        EXPECT_GT(firstSolid(cx, static_cast<int>(h) - 1, 0, -1).g, 138) << pair.normal << " bottom rim";
    }
}

TEST(GeneratorTest, titleLettersItsMenuItemsOnTheirHitBoxes)
{
    // The title covers window x 0 to 600 and y 0 to 600: image row = 600 - y.
    sf::Image title = loadResource("quillmoorTitle");
    for (const PointerBox& item : menuItems) {
        int inside, straying;
        countLetters(title, toPixels(item, 0, 600), 14, inside, straying);
        EXPECT_GT(inside, 250) << item.name << " is not lettered in its box";
        EXPECT_EQ(straying, 0) << item.name << " spills out of its box";
    }
}

TEST(GeneratorTest, menuHighlightsLieOverTheirOwnItemOnly)
{
    const char* overlays[] = {"playFaded", "soundFaded", "quitFaded"};
    for (int i = 0; i < 3; ++i) {
        sf::Image overlay = loadResource(overlays[i]);
        PixelBox own = toPixels(menuItems[i], 0, 600);
        int covered = 0, area = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                sf::Uint8 a = overlay.getPixel(x, y).a;
                if (own.contains(x, y)) {
                    ++area;
                    covered += a >= 77;
                    continue;
                }
                // A soft glow may reach a little beyond the box, never onto another item.
                EXPECT_LT(a, 128) << overlays[i] << " solid outside its item at " << x << "," << y;
                for (int j = 0; j < 3; ++j) {
                    if (j != i && toPixels(menuItems[j], 0, 600).contains(x, y)) {
                        EXPECT_EQ(a, 0) << overlays[i] << " reaches " << menuItems[j].name;
                    }
                }
            }
        EXPECT_GT(covered, area / 2) << overlays[i] << " does not cover its item";
        int inside, straying;
        countLetters(overlay, own, 14, inside, straying);
        EXPECT_GT(inside, 250) << overlays[i] << " does not re-letter its item";
        EXPECT_EQ(straying, 0) << overlays[i];
    }
    // The sound-off mark lies on the Sound item's row and marks nothing else.
    sf::Image off = loadResource("soundDisabled");
    PixelBox sound = toPixels(menuItems[1], 0, 600);
    int marked = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            if (off.getPixel(x, y).a == 0)
                continue;
            ++marked;
            EXPECT_TRUE(sound.grownBy(6).contains(x, y)) << "soundDisabled marks " << x << "," << y;
        }
    EXPECT_GT(marked, 200);
}

TEST(GeneratorTest, signsLetterTheirButtonsOnTheirHitBoxes)
{
    // The quit sign and the New game / Continue sign cover window x 175 to 475, y 210 to 390.
    struct Case {
        const char* image;
        PointerBox button;
    };
    const Case cases[] = {
        {"quitSign", {"Yes", 189, 322, 221, 276}},
        {"newcontinue", {"Continue", 212, 287, 231, 251}},
        {"newcontinue", {"New game", 367, 455, 231, 251}},
        {"continue", {"Continue", 212, 287, 231, 251}},
        {"newgame", {"New game", 367, 455, 231, 251}},
    };
    for (const Case& c : cases) {
        sf::Image sign = loadResource(c.image);
        int inside, straying;
        countLetters(sign, toPixels(c.button, 175, 390), 8, inside, straying);
        EXPECT_GT(inside, 40) << c.image << ": " << c.button.name << " is not lettered in its box";
        EXPECT_EQ(straying, 0) << c.image << ": " << c.button.name << " spills out of its box";
    }
    // Each button highlight is solid only over its own button.
    for (const Case& c : {cases[3], cases[4]}) {
        sf::Image overlay = loadResource(c.image);
        PixelBox own = toPixels(c.button, 175, 390);
        for (unsigned y = 0; y < overlay.getSize().y; ++y)
            for (unsigned x = 0; x < overlay.getSize().x; ++x) {
                if (!own.contains(x, y)) {
                    EXPECT_LT(overlay.getPixel(x, y).a, 200) << c.image << " at " << x << "," << y;
                }
            }
    }
    // The signs are solid panels where they are drawn.
    for (const char* name : {"quitSign", "newcontinue", "gameover"}) {
        sf::Image sign = loadResource(name);
        sf::Vector2u size = sign.getSize();
        EXPECT_EQ(sign.getPixel(size.x / 2, size.y / 2).a, 255) << name;
        EXPECT_EQ(sign.getPixel(20, size.y / 2).a, 255) << name;
    }
}

TEST(GeneratorTest, startNextSignLeavesTheShipInView)
{
    // The sign covers window x 85 to 565 and y 120 to 480; the ship waits at window
    // (300, 300), 25 pixels left of the sign's middle, and must show through.
    sf::Image sign = loadResource("startnext");
    sf::Vector2u size = sign.getSize();
    const unsigned shipX = 300 - 85, shipY = 480 - 300;
    for (unsigned y = shipY - 24; y < shipY + 24; ++y)
        for (unsigned x = shipX - 24; x < shipX + 24; ++x)
            EXPECT_EQ(sign.getPixel(x, y).a, 0) << x << "," << y;
    int lettered = 0;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
            lettered += isLetterPixel(sign.getPixel(x, y));
    EXPECT_GT(lettered, 500);
}

TEST(GeneratorTest, levelCompleteLetteringStaysOnScreenAtTheWidestPulse)
{
    // The sign is centred at window x 325 (x = -0.1875 in device coordinates) and pulses to
    // one and a half times its width: each texel is then 1.5 window pixels wide, and the
    // sign spans far past both sides of the 600 pixel play square. Every letter and sparkle
    // must lie in the columns that map inside the square there.
    sf::Image sign = loadResource("levelcomplete");
    const float centre = sign.getSize().x * 0.5f, scale = 1.5f, signX = 325;
    const float safeLeft = centre - signX / scale, safeRight = centre + (600 - signX) / scale;
    // Opaque texels: the letters with their outlines and shadows, and the sparkles.
    int lettered = 0, leftmost = static_cast<int>(sign.getSize().x), rightmost = -1;
    for (unsigned y = 0; y < sign.getSize().y; ++y)
        for (unsigned x = 0; x < sign.getSize().x; ++x) {
            const sf::Color c = sign.getPixel(x, y);
            lettered += isLetterPixel(c);
            if (c.a < 200)
                continue;
            leftmost = std::min(leftmost, static_cast<int>(x));
            rightmost = std::max(rightmost, static_cast<int>(x));
        }
    EXPECT_GT(lettered, 3000) << "the sign is hardly lettered";
    EXPECT_GE(leftmost, safeLeft) << "the sign is cut off at the left of the window";
    EXPECT_LT(rightmost + 1, safeRight) << "the sign runs past the play square";
    // And it is not squeezed into a corner of that band: the words span most of it.
    EXPECT_GT(rightmost - leftmost, (safeRight - safeLeft) * 0.75f);
}

TEST(GeneratorTest, borderKeepsItsIconPlacesFreeOfLettering)
{
    // Icons are 48 pixels square at window x 654, 702 and 750 (the strip starts at 595),
    // lives from 60 pixels below the top and levels from 360, rows 48 apart.
    sf::Image border = loadResource("quillmoorBorder");
    ASSERT_EQ(border.getSize(), sf::Vector2u(210, 600));
    auto inIconPlace = [](int x, int y) {
        for (int column : {654 - 595, 702 - 595, 750 - 595})
            for (int firstRow : {60, 360})
                for (int row = 0; row < 3; ++row) {
                    int cy = firstRow + 48 * row;
                    if (std::abs(x + 0.5 - column) < 24 && std::abs(y + 0.5 - cy) < 24)
                        return true;
                }
        return false;
    };
    int labelAboveLives = 0, labelAboveLevels = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 5; x < 205; ++x) {
            sf::Color c = border.getPixel(x, y);
            EXPECT_EQ(c.a, 255) << "the strip must be opaque at " << x << "," << y;
            if (!isLetterPixel(c) || x < 20 || x > 190)
                continue;
            EXPECT_FALSE(inIconPlace(x, y)) << "lettering under an icon at " << x << "," << y;
            labelAboveLives += y >= 8 && y < 36;
            labelAboveLevels += y > 300 && y < 336;
        }
    EXPECT_GT(labelAboveLives, 40);
    EXPECT_GT(labelAboveLevels, 40);
}

TEST(GeneratorTest, iconsAreRoundTilesWithTheShip)
{
    for (const char* name : {"icon48", "icon256"}) {
        sf::Image icon = loadResource(name);
        unsigned s = icon.getSize().x;
        EXPECT_EQ(icon.getPixel(0, 0).a, 0) << name;
        EXPECT_EQ(icon.getPixel(s - 1, s - 1).a, 0) << name;
        EXPECT_EQ(icon.getPixel(s / 2, s / 2).a, 255) << name;
    }
}

TEST(GeneratorTest, musicLoopsSeamlesslyAtAPleasantLevel)
{
    std::string path = resources + "/quil.ogg";
    ASSERT_TRUE(fileExists(path));
    EXPECT_LT(std::filesystem::file_size(path), 3u * 1024 * 1024);
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(path));
    EXPECT_EQ(file.getSampleRate(), 44100u);
    ASSERT_EQ(file.getChannelCount(), 2u);
    std::vector<sf::Int16> samples(file.getSampleCount());
    ASSERT_EQ(file.read(samples.data(), samples.size()), samples.size());
    const long frames = static_cast<long>(samples.size() / 2);
    EXPECT_GE(frames, 60L * 44100);

    double energy = 0;
    int clipped = 0;
    for (sf::Int16 s : samples) {
        energy += static_cast<double>(s) * s;
        clipped += s == 32767 || s == -32768;
    }
    EXPECT_EQ(clipped, 0);
    double rmsDb = 10 * std::log10(energy / samples.size() / (32768.0 * 32768.0));
    EXPECT_GT(rmsDb, -24.0);
    EXPECT_LT(rmsDb, -10.0);

    // Played in a loop, the last frame is followed by the first: the step across the seam
    // must be no bigger than the steps around it, and the high-frequency energy of a window
    // across the seam no higher than that of the windows beside it (a click would be both).
    auto at = [&](long i, int channel) {
        return static_cast<double>(samples[static_cast<size_t>(((i % frames) + frames) % frames) * 2 + channel]);
    };
    for (int channel = 0; channel < 2; ++channel) {
        double largestStep = 0;
        for (long i = -2000; i < 2000; ++i)
            if (i != 0)
                largestStep = std::max(largestStep, std::fabs(at(i, channel) - at(i - 1, channel)));
        EXPECT_LE(std::fabs(at(0, channel) - at(-1, channel)), largestStep) << "channel " << channel;
    }
    auto roughness = [&](long centre) {
        double sum = 0;
        for (long i = centre - 256; i < centre + 256; ++i)
            for (int channel = 0; channel < 2; ++channel) {
                double d = at(i + 1, channel) - 2 * at(i, channel) + at(i - 1, channel);
                sum += d * d;
            }
        return sum;
    };
    double beside = std::max(roughness(-512), roughness(512));
    EXPECT_LT(roughness(0), 2.0 * beside);

    // Nor does the level jump: the loudness of the 4096 frames before the seam and of the
    // 4096 after it differ no more than at 99 in 100 other points of the track (a note cut
    // off at the end instead of ringing on into the start shows as a sudden drop).
    auto levelChange = [&](long point) {
        double before = 0, after = 0;
        for (long i = 0; i < 4096; ++i)
            for (int channel = 0; channel < 2; ++channel) {
                before += at(point - 1 - i, channel) * at(point - 1 - i, channel);
                after += at(point + i, channel) * at(point + i, channel);
            }
        return std::sqrt(std::max(before, after) / std::max(1.0, std::min(before, after)));
    };
    std::vector<double> changes;
    for (long point = 8192; point < frames - 8192; point += 4410)
        changes.push_back(levelChange(point));
    std::sort(changes.begin(), changes.end());
    EXPECT_LE(levelChange(0), changes[changes.size() * 99 / 100]);
}

namespace {

struct Samples {
    unsigned channels = 0;
    unsigned rate = 0;
    std::vector<double> values; // -1 to 1
};

Samples readSound(const std::string& path)
{
    Samples sound;
    sf::InputSoundFile file;
    EXPECT_TRUE(file.openFromFile(path)) << path;
    sound.channels = file.getChannelCount();
    sound.rate = file.getSampleRate();
    std::vector<sf::Int16> raw(file.getSampleCount());
    EXPECT_EQ(file.read(raw.data(), raw.size()), raw.size()) << path;
    for (sf::Int16 s : raw)
        sound.values.push_back(s / 32768.0);
    return sound;
}

double toDb(double amplitude)
{
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

// The loudest 50 ms of a sound, as its RMS: how loud it seems beside the music.
double loudestRmsDb(const std::vector<double>& values, unsigned channels, unsigned rate)
{
    const std::size_t window = rate / 20 * channels;
    double loudest = 0;
    for (std::size_t start = 0; start + window <= values.size() || start == 0; start += window / 8) {
        double energy = 0;
        const std::size_t end = std::min(values.size(), start + window);
        for (std::size_t i = start; i < end; ++i)
            energy += values[i] * values[i];
        loudest = std::max(loudest, std::sqrt(energy / static_cast<double>(window)));
        if (end == values.size())
            break;
    }
    return toDb(loudest);
}

} // namespace

// Every sound effect: mono (the game places it in the stereo field), short, never near full
// scale, centred on zero, silent at both ends so that starting and ending make no click,
// and loud enough to be heard over the music without standing far above it. The menu's
// tick is the quietest of them.
TEST(GeneratorTest, soundEffectsAreShortCleanAndSitWithTheMusic)
{
    const Samples music = readSound(resources + "/quil.ogg");
    ASSERT_FALSE(music.values.empty());
    double musicEnergy = 0;
    for (double v : music.values)
        musicEnergy += v * v;
    const double musicRmsDb = toDb(std::sqrt(musicEnergy / static_cast<double>(music.values.size())));

    double quietest = 0;
    std::string quietestName;
    for (const char* name : soundNames) {
        SCOPED_TRACE(name);
        const Samples sound = readSound(resources + "/" + name + ".wav");
        ASSERT_EQ(sound.channels, 1u);
        ASSERT_EQ(sound.rate, 44100u);
        ASSERT_GT(sound.values.size(), 441u);
        const std::vector<double>& v = sound.values;

        const double seconds = static_cast<double>(v.size()) / sound.rate;
        const bool fanfare = std::string(name) == soundName(Sound::complete);
        EXPECT_LT(seconds, fanfare ? soundLimits::longestFanfare : soundLimits::longestEffect);

        double peak = 0, sum = 0;
        for (double s : v) {
            peak = std::max(peak, std::fabs(s));
            sum += s;
        }
        EXPECT_LE(toDb(peak), soundLimits::peakDb);
        EXPECT_LT(std::fabs(sum / static_cast<double>(v.size())), 0.001) << "offset from zero";

        // Silent at the edges, and faded into and out of: the first and last quarter
        // millisecond stay far below the sound's peak, even for a tick that is all attack.
        EXPECT_LE(std::fabs(v.front()), 2 / 32768.0);
        EXPECT_LE(std::fabs(v.back()), 2 / 32768.0);
        const std::size_t edge = sound.rate / 4000;
        for (std::size_t i = 0; i < edge; ++i) {
            EXPECT_LT(std::fabs(v[i]), 0.1 * peak) << "sample " << i;
            EXPECT_LT(std::fabs(v[v.size() - 1 - i]), 0.1 * peak) << "sample " << i << " from the end";
        }

        const double loudest = loudestRmsDb(v, 1, sound.rate);
        EXPECT_LT(loudest, musicRmsDb + 6) << "stands far above the music";
        if (std::string(name) != soundName(Sound::hover)) {
            EXPECT_GT(loudest, musicRmsDb - 12) << "lost under the music";
        }
        if (quietestName.empty() || loudest < quietest) {
            quietest = loudest;
            quietestName = name;
        }
    }
    EXPECT_EQ(quietestName, soundName(Sound::hover));
}
