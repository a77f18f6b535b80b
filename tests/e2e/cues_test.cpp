// The cues in the real game's pictures: the ring of the hook's reach around the ship and
// its flash when a hook flies out of it, the compass needle on the border pointing to the
// exit, and the tether over dark and light rock. Each plays a small fixture cave as cave 1,
// so the pictures do not hang on the generated caves' layout.
#include "game_run.h"

#include "game/cues.h"
#include "game/numbers.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Play is clicked once the title is in place; the scene is in place about pass 127, and
// the ring has faded in a few passes later.
const std::string enterPlay = "44 move 300 210\n45 click 300 210\n";
constexpr long playClicked = 45;
constexpr long ringShown = 145;
// A click at the right edge of the play square, level with the ship.
constexpr long fired = 150;
const std::string fireRight = std::to_string(fired) + " click 590 300\n";

// A level unit spans 2400 pixels of the 800 by 600 picture, across and up.
constexpr float reachPixels = rules::hookRange * 2400;

constexpr int mapSize = 512;
constexpr int startPixel = 256;

// Open all round the start; the exit far off to the lower left unless a case moves it.
FixtureCave openCave()
{
    FixtureCave cave;
    cave.size = mapSize;
    cave.startColumn = startPixel;
    cave.startRow = startPixel;
    cave.exitColumn = 90;
    cave.exitRow = 420;
    return cave;
}

// A pixel's brightness, the sum of its channels; x and y window pixels from the top left.
int brightness(const Picture& picture, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)) * 4;
    return picture.pixels[at] + picture.pixels[at + 1] + picture.pixels[at + 2];
}

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const Picture& picture, float x, float y)
{
    const std::size_t at
        = (static_cast<std::size_t>(std::floor(y)) * picture.width + static_cast<std::size_t>(std::floor(x))) * 4;
    return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

constexpr int circleSamples = 360;

// The point r pixels from (cx, cy) at a screen angle (anticlockwise, y up).
float circleX(float cx, float r, int k)
{
    return cx + r * std::cos(6.2831853f * static_cast<float>(k) / circleSamples);
}
float circleY(float cy, float r, int k)
{
    return cy - r * std::sin(6.2831853f * static_cast<float>(k) / circleSamples);
}

double meanBrightnessAround(const Picture& picture, float cx, float cy, float r)
{
    double sum = 0;
    for (int k = 0; k < circleSamples; ++k) {
        const auto x = static_cast<int>(std::floor(circleX(cx, r, k)));
        const auto y = static_cast<int>(std::floor(circleY(cy, r, k)));
        sum += brightness(picture, x, y);
    }
    return sum / circleSamples;
}

// The radius, among those from low to high, whose circle is brightest.
float brightestRadius(const Picture& picture, float cx, float cy, float low, float high)
{
    float best = low;
    double bestMean = -1;
    for (float r = low; r <= high; r += 0.5f) {
        const double mean = meanBrightnessAround(picture, cx, cy, r);
        if (mean > bestMean) {
            bestMean = mean;
            best = r;
        }
    }
    return best;
}

// How much brighter the circle of radius r is than circles a few pixels inside and outside.
double ringContrast(const Picture& picture, float cx, float cy, float r, float apart)
{
    return meanBrightnessAround(picture, cx, cy, r)
        - 0.5 * (meanBrightnessAround(picture, cx, cy, r - apart) + meanBrightnessAround(picture, cx, cy, r + apart));
}

// The share of the circle's points brighter than both their neighbours inside and outside.
double shareLit(const Picture& picture, float cx, float cy, float r, float apart)
{
    int lit = 0;
    for (int k = 0; k < circleSamples; ++k) {
        const auto at = [&](float radius) {
            return brightness(picture, static_cast<int>(std::floor(circleX(cx, radius, k))),
                static_cast<int>(std::floor(circleY(cy, radius, k))));
        };
        if (at(r) > at(r - apart) && at(r) > at(r + apart))
            ++lit;
    }
    return static_cast<double>(lit) / circleSamples;
}

Picture readShot(const std::string& path)
{
    Picture picture;
    EXPECT_TRUE(readPicture(path, picture)) << path;
    return picture;
}

// Resources in folder with the cave as cave 1.
void placeCave(const TempFolder& folder, const FixtureCave& cave)
{
    linkResources(folder);
    EXPECT_TRUE(writeFixtureCave(replaceResource(folder, "cave1c.png"), cave));
}

// Plays the game from folder's Resources with the script and the shots.
ReplayResult play(const TempFolder& folder, const std::string& script, long frames,
    const std::vector<std::pair<long, std::string>>& shots, const std::vector<std::string>& arguments = {})
{
    ReplayRequest request;
    request.script = script;
    request.frames = frames;
    request.shots = shots;
    request.extraArguments = arguments;
    request.workingDirectory = folder.path();
    return runReplay(folder, request);
}

// The first pass from fired on where the hook is no longer out.
long recallAfterFiring(const Trace& trace)
{
    return trace.firstFrameWhere("hookActive", "0", fired + 1);
}

TEST(Cues, TheRingStandsAtTheHooksReachAndFlashesWhenAHookFliesOutOfIt)
{
    TempFolder folder;
    placeCave(folder, openCave());
    const std::string script = enterPlay + fireRight;
    const ReplayResult first = play(folder, script, 200, {});
    ASSERT_EQ(first.status, 0) << first.errors;
    const long recalled = recallAfterFiring(first.trace);
    ASSERT_GT(recalled, fired) << "the hook flew out of reach in open space";
    EXPECT_EQ(first.trace.text(recalled, "ropeLength"), "0") << "never anchored";
    const long faded = recalled + cues::recallFlashPasses + 2;

    const std::string steadyShot = folder.file("steady.png");
    const std::string flashShot = folder.file("flash.png");
    const std::string fadedShot = folder.file("faded.png");
    const ReplayResult run
        = play(folder, script, faded, {{ringShown, steadyShot}, {recalled, flashShot}, {faded, fadedShot}});
    ASSERT_EQ(run.status, 0) << run.errors;

    // The ship is at pixel (300, 300) of the 800 by 600 picture; the ring the hook's range
    // round it.
    const float radius = reachPixels;
    const Picture steady = readShot(steadyShot);
    EXPECT_NEAR(brightestRadius(steady, 300, 300, radius - 14, radius + 14), radius, 1);
    const double steadyContrast = ringContrast(steady, 300, 300, radius, 6);
    EXPECT_GT(steadyContrast, 40) << "findable";
    EXPECT_LT(steadyContrast, 200) << "faint";
    EXPECT_GT(shareLit(steady, 300, 300, radius, 6), 0.95) << "all the way round";

    const Picture flash = readShot(flashShot);
    EXPECT_GT(ringContrast(flash, 300, 300, radius, 6), 2 * steadyContrast) << "the recall lights it";
    const Picture after = readShot(fadedShot);
    EXPECT_NEAR(ringContrast(after, 300, 300, radius, 6), steadyContrast, steadyContrast * 0.25)
        << "the light has died away";
}

TEST(Cues, TheRingGrowsWithTheWindow)
{
    TempFolder folder;
    placeCave(folder, openCave());
    // The ring alone: with the guide on, the mark of the hook the pointer would fire, lost at
    // the end of its reach, lies on it.
    writeSettings(folder, "guide=0\n");
    const std::string shot = folder.file("large.png");
    // The script's pointer is in window pixels, twice the picture's here.
    const std::string enterPlayLarge = "44 move 600 420\n45 click 600 420\n";
    const ReplayResult run = play(folder, enterPlayLarge, ringShown, {{ringShown, shot}}, {"--size", "1600x1200"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const Picture large = readShot(shot);
    ASSERT_EQ(large.width, 1600u);
    const float radius = 2 * reachPixels;
    EXPECT_NEAR(brightestRadius(large, 600, 600, radius - 20, radius + 20), radius, 1.5);
    EXPECT_GT(shareLit(large, 600, 600, radius, 8), 0.95);
}

// In play the pointer is drawn as a sight, a ring round the window pixel it is at, as
// large at twice the size (the script's pointer in window pixels, y downwards).
TEST(Cues, TheSightStandsWhereThePointerIs)
{
    struct Case {
        const char* name;
        std::string enter;
        const char* size;
        float x;
        float y;
        float scale;
    };
    const Case cases[] = {
        {"800 by 600", enterPlay, "800x600", 450, 150, 1},
        {"1600 by 1200", "44 move 600 420\n45 click 600 420\n", "1600x1200", 900, 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        placeCave(folder, openCave());
        const std::string shot = folder.file("sight.png");
        const std::string moved = std::to_string(ringShown - 5) + " move " + std::to_string(static_cast<int>(c.x)) + " "
            + std::to_string(static_cast<int>(c.y)) + "\n";
        const ReplayResult run = play(folder, c.enter + moved, ringShown, {{ringShown, shot}}, {"--size", c.size});
        ASSERT_EQ(run.status, 0) << run.errors;
        const Picture picture = readShot(shot);
        const float r = 6 * c.scale;
        const auto lit = [&](float x, float y) {
            const Pixel p = pixelAt(picture, x, y);
            return p.r + p.g + p.b;
        };
        // The ring across and up and down from the pointer, the same place mirrored dark.
        const float mirroredY = static_cast<float>(picture.height) - c.y;
        for (const auto& [dx, dy] :
            {std::pair{r, 0.0f}, std::pair{-r, 0.0f}, std::pair{0.0f, r}, std::pair{0.0f, -r}}) {
            EXPECT_GT(lit(c.x + dx, c.y + dy), 450) << dx << ", " << dy;
            EXPECT_LT(lit(c.x + dx, mirroredY + dy), lit(c.x + dx, c.y + dy) - 200) << "mirrored " << dx << ", " << dy;
        }
    }
}

TEST(Cues, TheCompassNeedlePointsFromTheShipToTheExit)
{
    struct Case {
        const char* name;
        int exitColumn;
        int exitRow;
    };
    const Case cases[] = {
        {"down and left", 90, 420},
        {"up and right", 420, 120},
        {"right", 460, startPixel},
        {"straight up", startPixel + 1, 70},
    };
    // The compass's centre in window pixels from the top left.
    const float cx = 595 + cues::compassImageX;
    const float cy = cues::compassImageY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        FixtureCave cave = openCave();
        cave.exitColumn = c.exitColumn;
        cave.exitRow = c.exitRow;
        placeCave(folder, cave);
        const std::string titleShot = folder.file("title.png");
        const std::string playShot = folder.file("play.png");
        const ReplayResult run = play(folder, enterPlay, ringShown, {{40, titleShot}, {ringShown, playShot}});
        ASSERT_EQ(run.status, 0) << run.errors;

        // Up the screen is towards smaller level y.
        const double across = levelCoordinate(c.exitColumn, mapSize) - run.trace.number(ringShown, "shipX");
        const double up = run.trace.number(ringShown, "shipY") - levelCoordinate(c.exitRow, mapSize);
        const auto angle = static_cast<float>(std::atan2(up, across));
        const auto along = [&](float turn, float r) {
            return std::pair<float, float>{cx + r * std::cos(angle + turn), cy - r * std::sin(angle + turn)};
        };
        const Picture picture = readShot(playShot);
        const auto [tipX, tipY] = along(0, 12);
        const Pixel tip = pixelAt(picture, tipX, tipY);
        EXPECT_GT(tip.r, 150);
        EXPECT_GT(tip.r, tip.g);
        EXPECT_GT(tip.g, tip.b);
        // The tail dark steel, far darker than the point, and short.
        const auto [tailX, tailY] = along(3.1415927f, 7);
        const Pixel tail = pixelAt(picture, tailX, tailY);
        EXPECT_GT(tail.b, 40);
        EXPECT_GT(tail.b, tail.r);
        EXPECT_LT(tail.r + tail.g + tail.b, 300) << "darker than either half of the point, both brighter";
        EXPECT_GT(tip.r + tip.g + tip.b, 300);
        const auto [pastX, pastY] = along(3.1415927f, 14);
        const Pixel pastTail = pixelAt(picture, pastX, pastY);
        EXPECT_LT(pastTail.r + pastTail.g + pastTail.b, 200) << "the bare face beyond the tail";
        for (const float side : {-1.5707963f, 1.5707963f}) {
            const auto [x, y] = along(side, 12);
            const Pixel face = pixelAt(picture, x, y);
            EXPECT_LT(face.r + face.g + face.b, 200) << "the bare face across the needle";
        }

        // On the title the face is bare: nothing warm anywhere round it.
        const Picture title = readShot(titleShot);
        for (int k = 0; k < 16; ++k) {
            const float a = 3.1415927f * static_cast<float>(k) / 8;
            const Pixel face = pixelAt(title, cx + 12 * std::cos(a), cy - 12 * std::sin(a));
            EXPECT_FALSE(face.r > 150 && face.r > face.b + 60) << "step " << k;
        }
    }
}

// A wall to the right of the start, within reach: the hook fired right as soon as the
// scene is in place anchors on it, and the tether runs level from the ship while the ship
// drifts towards the wall, over the cave's back wall, dark as generated or made light here.
TEST(Cues, TheTetherReadsOverDarkAndLightRock)
{
    FixtureCave cave = openCave();
    cave.walls.push_back({startPixel + 26, startPixel - 60, startPixel + 66, startPixel + 60});
    constexpr long firedAtOnce = 130;
    constexpr long shown = firedAtOnce + 8;
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light rock" : "dark rock");
        TempFolder folder;
        placeCave(folder, cave);
        if (light) {
            sf::Image rock;
            rock.create(256, 256, sf::Color(225, 215, 195));
            ASSERT_TRUE(rock.saveToFile(replaceResource(folder, "cave1.png")));
        }
        const std::string shot = folder.file("tether.png");
        const std::string script = enterPlay + std::to_string(firedAtOnce) + " click 590 300\n";
        const ReplayResult run = play(folder, script, shown, {{shown, shot}});
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_NE(run.trace.text(shown, "ropeLength"), "0") << "the hook holds on the wall";
        ASSERT_EQ(run.trace.text(shown, "hookY"), run.trace.text(shown, "shipY")) << "level with the ship";
        ASSERT_GT(run.trace.number(shown, "hookX") - run.trace.number(shown, "shipX"), 0.015)
            << "the hook clear of the ship";

        // Down through the tether just right of the ship's hull: the line lies between rows
        // 299 and 300. Its core is lighter than the rock, its edges darker.
        const Picture picture = readShot(shot);
        const int x = 330;
        const int rock = (brightness(picture, x, 293) + brightness(picture, x, 306)) / 2;
        for (const int row : {299, 300}) {
            const Pixel core = pixelAt(picture, x, row);
            EXPECT_GT(core.r, 130) << "row " << row;
            EXPECT_EQ(core.r, core.g) << "grey, row " << row;
            EXPECT_EQ(core.g, core.b) << "grey, row " << row;
        }
        const int core = (brightness(picture, x, 299) + brightness(picture, x, 300)) / 2;
        for (const int row : {298, 301}) {
            const int edge = brightness(picture, x, row);
            EXPECT_LT(edge, core - 300) << "row " << row;
            if (light) {
                EXPECT_LT(edge, rock - 200) << "the edge shows on light rock, row " << row;
            }
        }
        if (!light) {
            EXPECT_GT(core, rock + 300) << "the core shows on dark rock";
        }
    }
}

} // namespace
