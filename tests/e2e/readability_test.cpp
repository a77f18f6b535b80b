// Rock and open space must read apart at a glance in every cave: in the real lit picture
// at each cave's start, one brightness threshold tells which side of the wall nearly every
// pixel of the play square lies on, judged against the map the contacts are decided on.
#include "game_run.h"

#include "game/cues.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "level/map_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

constexpr int caveCount = 7;
constexpr double leastReadableShare = 0.95;

// Play is clicked once the title is in place, the pointer moved there first.
const std::string enterPlay = "44 move 300 210\n45 click 300 210\n";
constexpr long playClicked = 45;
// Long enough for the title to slide away and the scene to slide in.
constexpr long slideFrames = 200;

// The play square: the left part of the window, as wide as the window is high.
constexpr int square = rules::windowHeight;
constexpr float aspect = float(rules::windowHeight) / float(rules::windowWidth);

struct LevelPoint {
    double x = 0;
    double y = 0;
};

// The view's position of the first picture drawn after the pass: the ship's position the
// picture was drawn around.
bool viewAfter(const std::string& picturesPath, long pass, LevelPoint& view)
{
    std::istringstream in(readFile(picturesPath));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        long picture = 0;
        long picturePass = 0;
        double time = 0;
        double blend = 0;
        char comma = 0;
        std::istringstream cells(line);
        cells >> picture >> comma >> time >> comma >> picturePass >> comma >> blend >> comma >> view.x >> comma
            >> view.y;
        if (cells && picturePass >= pass)
            return true;
    }
    return false;
}

// Which map texels are rock to the contact tests: alpha above the solid share. Marker runs
// are opaque in the file but erased by the game as it loads the map, so they are open.
std::vector<std::uint8_t> rockOf(const Picture& map)
{
    std::vector<std::uint8_t> rock(std::size_t(map.width) * map.height);
    for (std::size_t i = 0; i < rock.size(); ++i) {
        const std::uint8_t* p = &map.pixels[i * 4];
        const bool marker = p[0] >= markerVerticalDown && p[0] <= markerPickup && p[1] == p[0] && p[2] == p[0];
        rock[i] = !marker && p[3] > rules::solidAlpha * 255.0f ? 1 : 0;
    }
    return rock;
}

// A map coordinate reflected back into the map, as the walls' mirrored wrap shows it.
int mirrored(long texel, int size)
{
    long t = texel % (2L * size);
    if (t < 0)
        t += 2L * size;
    return int(t < size ? t : 2L * size - 1 - t);
}

// Brightness as the eye weighs it.
int luma(const std::uint8_t* p)
{
    return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
}

// A box of window pixels (right and bottom exclusive) left out of the count.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Reading {
    double share = 0; // of the counted pixels, those the best threshold puts on their side
    int threshold = 0; // brighter than this is rock
    long counted = 0;
};

// The best single threshold: rock brighter than it, open space not.
Reading bestThreshold(const std::array<long, 256>& rock, const std::array<long, 256>& open)
{
    long rockTotal = 0;
    long openTotal = 0;
    for (int i = 0; i < 256; ++i) {
        rockTotal += rock[std::size_t(i)];
        openTotal += open[std::size_t(i)];
    }
    Reading best;
    best.counted = rockTotal + openTotal;
    long rockAtOrBelow = 0;
    long openAtOrBelow = 0;
    long bestRight = -1;
    for (int t = 0; t < 256; ++t) {
        rockAtOrBelow += rock[std::size_t(t)];
        openAtOrBelow += open[std::size_t(t)];
        const long right = (rockTotal - rockAtOrBelow) + openAtOrBelow;
        if (right > bestRight) {
            bestRight = right;
            best.threshold = t;
        }
    }
    best.share = best.counted > 0 ? double(bestRight) / double(best.counted) : 0.0;
    return best;
}

// The object markers of a map, whose sprites are drawn over the walls.
struct MapMarker {
    int column, row;
    std::uint8_t code;
};

std::vector<MapMarker> markersOf(const Picture& map)
{
    std::vector<MapMarker> markers;
    const std::size_t count = std::size_t(map.width) * map.height;
    for (std::size_t i = 0; i + markerRunLength <= count; ++i) {
        const std::uint8_t code = map.pixels[i * 4];
        if (code < markerVerticalDown || code > markerPickup)
            continue;
        bool run = true;
        for (int k = 0; k < markerRunLength && run; ++k) {
            const std::uint8_t* p = &map.pixels[(i + std::size_t(k)) * 4];
            run = p[0] == code && p[1] == code && p[2] == code && p[3] == 255;
        }
        if (run) {
            markers.push_back({int(i % map.width), int(i / map.width), code});
            i += markerRunLength - 1;
        }
    }
    return markers;
}

// A cave's start as the game shows it: a shot of the play picture, the view it was drawn
// around, the rock of the map, and the boxes of what is drawn over the walls.
struct CaveStart {
    Picture shot;
    LevelPoint view;
    double sceneOffsetX = 0;
    int size = 0;
    std::vector<std::uint8_t> rock;
    std::vector<Box> hidden;

    bool isHidden(int px, int py) const
    {
        return std::any_of(hidden.begin(), hidden.end(), [&](const Box& b) { return b.contains(px, py); });
    }

    // Whether the map texel under a window pixel's centre is rock.
    bool rockUnder(int px, int py) const
    {
        // The pixel's centre in device coordinates, then in level units; a level position p
        // lies at map texel p × size + size / 8 (the parser's margin).
        const double margin = double(size / 8);
        const double ndcX = (px + 0.5) / (rules::windowWidth / 2.0) - 1;
        const double ndcY = 1 - (py + 0.5) / (rules::windowHeight / 2.0);
        const double x = view.x + (ndcX - sceneOffsetX) / (aspect * layout::levelToScreen);
        const double y = view.y - ndcY / layout::levelToScreen;
        const int column = mirrored(long(std::floor(x * size + margin)), size);
        const int row = mirrored(long(std::floor(y * size + margin)), size);
        return rock[std::size_t(row) * size + column] != 0;
    }

    int brightness(int px, int py) const
    {
        return luma(&shot.pixels[(std::size_t(py) * shot.width + std::size_t(px)) * 4]);
    }
};

// Plays into the cave from the title and shoots the picture after passes more passes than
// the first with the scene in place.
bool shootCaveStart(int cave, long passes, CaveStart& start, std::string& failure)
{
    TempFolder folder;
    const std::string level = std::to_string(cave);
    writeProgress(folder, "9\r\r\n" + level + "\r\r\n" + level + "\r\r\n0\r\r\n0\r\n");

    // First the way in, to learn the pass on which the scene is in place.
    ReplayRequest request;
    request.script = enterPlay;
    request.frames = slideFrames;
    const ReplayResult firstRun = runReplay(folder, request);
    if (firstRun.status != 0) {
        failure = "the game failed: " + firstRun.errors;
        return false;
    }
    const long inPlace = firstRun.trace.firstFrameWhere("slideState", "0", playClicked);
    if (inPlace == 0 || firstRun.trace.integer(inPlace, "level") != cave) {
        failure = "the scene of level " + level + " never came into place";
        return false;
    }

    // Then the same way again, with a shot of the picture.
    const long shown = inPlace + passes;
    const std::string shotPath = folder.file("start.png");
    const std::string picturesPath = folder.file("pictures.csv");
    request.frames = shown + 1;
    request.shots = {{shown, shotPath}};
    request.extraArguments = {"--pictures", picturesPath};
    const ReplayResult run = runReplay(folder, request);
    const Trace& trace = run.trace;
    Picture map;
    const std::string mapPath = buildDir + "/Resources/cave" + level + "c.png";
    if (run.status != 0 || !viewAfter(picturesPath, shown, start.view) || !readPicture(shotPath, start.shot)
        || !readPicture(mapPath, map)) {
        failure = "no shot, picture row or map: " + run.errors;
        return false;
    }
    if (trace.integer(shown, "effectCount") != 0) {
        failure = "effects drawn over the start";
        return false;
    }
    start.rock = rockOf(map);
    start.size = int(map.width);
    const int size = start.size;
    const double margin = double(size / 8);
    const double sceneOffsetX = trace.number(shown, "sceneOffsetX");
    start.sceneOffsetX = sceneOffsetX;
    const LevelPoint view = start.view;

    // Screen positions of what is drawn over the walls, with room for their outlines: the
    // ship (and the stowed hook) in the middle, and every object of the map, a block along
    // the whole way it can have moved since the cave was loaded.
    const auto screenX
        = [&](double x) { return (sceneOffsetX + (x - view.x) * aspect * layout::levelToScreen + 1) * 400; };
    const auto screenY = [&](double y) { return (1 - (view.y - y) * layout::levelToScreen) * 300; };
    const auto hide = [&](double x0, double y0, double x1, double y1, float scale) {
        const double halfAcross = scale * aspect * rules::windowWidth / 2 + 8;
        const double halfUp = scale * rules::windowHeight / 2 + 8;
        start.hidden.push_back({int(std::floor(screenX(x0) - halfAcross)), int(std::floor(screenY(y0) - halfUp)),
            int(std::ceil(screenX(x1) + halfAcross)), int(std::ceil(screenY(y1) + halfUp))});
    };
    hide(view.x, view.y, view.x, view.y, layout::shipScale);
    const double travel = double(blockStep) * double(shown - playClicked + 1);
    for (const MapMarker& marker : markersOf(map)) {
        const double x = (marker.column - margin) / size;
        const double y = (marker.row - margin) / size;
        switch (marker.code) {
        case markerExit:
            hide(x, y, x, y, layout::exitScale);
            break;
        case markerPickup:
            hide(x, y, x, y, layout::pickupScale);
            break;
        case markerStart:
            break;
        case markerHorizontalLeft:
        case markerHorizontalRight:
            hide(x - travel, y, x + travel, y, layout::blockScale);
            break;
        default:
            hide(x, y - travel, x, y + travel, layout::blockScale);
            break;
        }
    }
    return true;
}

Reading readCave(int cave, std::string& failure)
{
    CaveStart start;
    if (!shootCaveStart(cave, 0, start, failure))
        return {};
    std::array<long, 256> rockLuma{};
    std::array<long, 256> openLuma{};
    for (int py = 0; py < square; ++py) {
        for (int px = 0; px < square; ++px) {
            if (!start.isHidden(px, py))
                (start.rockUnder(px, py) ? rockLuma : openLuma)[std::size_t(start.brightness(px, py))] += 1;
        }
    }
    return bestThreshold(rockLuma, openLuma);
}

// How well the ring of the hook's reach stands out where it crosses rock and where it
// crosses open space: of the points round it, the share at which the ring, somewhere across
// its width, is at least ringContrast brighter or darker than the picture a few pixels to
// either side of it.
struct RingReading {
    double onRock = 0;
    double inOpen = 0;
    int rockPoints = 0;
    int openPoints = 0;
};

constexpr int ringContrast = 24;
constexpr double leastRingShare = 0.9;

RingReading readRing(const CaveStart& start)
{
    // The ship, and the ring round it, at the middle of the play square: pixel corner (300, 300).
    const double radius = cues::reachRadiusPixels(aspect, 1);
    const double centre = layout::shipWindowPixel;
    constexpr int points = 720;
    constexpr double aside = 5;
    const auto pixelAt = [&](double r, double angle) {
        return std::pair<int, int>{
            int(std::floor(centre + r * std::cos(angle))), int(std::floor(centre - r * std::sin(angle)))};
    };
    int rockStandsOut = 0;
    int openStandsOut = 0;
    RingReading reading;
    for (int k = 0; k < points; ++k) {
        const double angle = 2 * 3.14159265358979 * k / points;
        const auto [x, y] = pixelAt(radius, angle);
        const auto [insideX, insideY] = pixelAt(radius - aside, angle);
        const auto [outsideX, outsideY] = pixelAt(radius + aside, angle);
        if (start.isHidden(x, y) || start.isHidden(insideX, insideY) || start.isHidden(outsideX, outsideY))
            continue;
        // Only where the same side of the wall lies under the ring and both sides of it.
        const bool rock = start.rockUnder(x, y);
        if (start.rockUnder(insideX, insideY) != rock || start.rockUnder(outsideX, outsideY) != rock)
            continue;
        const double around = 0.5 * (start.brightness(insideX, insideY) + start.brightness(outsideX, outsideY));
        int strongest = 0;
        for (double across = -2; across <= 2; across += 0.5) {
            const auto [ax, ay] = pixelAt(radius + across, angle);
            strongest = std::max(strongest, int(std::abs(start.brightness(ax, ay) - around)));
        }
        const bool standsOut = strongest >= ringContrast;
        (rock ? reading.rockPoints : reading.openPoints) += 1;
        (rock ? rockStandsOut : openStandsOut) += standsOut ? 1 : 0;
    }
    reading.onRock = reading.rockPoints > 0 ? double(rockStandsOut) / reading.rockPoints : 0;
    reading.inOpen = reading.openPoints > 0 ? double(openStandsOut) / reading.openPoints : 0;
    return reading;
}

// The seven caves at their starts; each must read at least 95 % right.
TEST(GeneratedCaves, RockAndOpenSpaceReadApartInEveryCave)
{
    std::string line = "rock and open space read apart:";
    for (int cave = 1; cave <= caveCount; ++cave) {
        std::string failure;
        const Reading reading = readCave(cave, failure);
        ASSERT_TRUE(failure.empty()) << "cave " << cave << ": " << failure;
        // Most of the square must be counted, or the figure says little.
        EXPECT_GT(reading.counted, long(square) * square * 3 / 4) << "cave " << cave;
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.2f", 100.0 * reading.share);
        RecordProperty("cave" + std::to_string(cave), figure);
        line += std::string(cave > 1 ? "," : "") + " cave " + std::to_string(cave) + " " + figure + " % (above "
            + std::to_string(reading.threshold) + ")";
        EXPECT_GE(reading.share, leastReadableShare)
            << "cave " << cave << ": only " << figure << " % of the play square read on the right side of any "
            << "one brightness threshold";
    }
    std::printf("%s\n", line.c_str());
}

// The ring of the hook's reach round the ship at each cave's start, faded in, where it
// crosses the runway's rock above and below and the open space between: it must show on
// the light rock of the ice cave as on the darkest.
TEST(GeneratedCaves, TheReachRingReadsOnEveryCavesRock)
{
    std::string line = "the reach ring stands out:";
    for (int cave = 1; cave <= caveCount; ++cave) {
        std::string failure;
        CaveStart start;
        ASSERT_TRUE(shootCaveStart(cave, cues::reachFadePasses + 1, start, failure))
            << "cave " << cave << ": " << failure;
        const RingReading reading = readRing(start);
        // The runway keeps rock within the hook's reach above and below the start.
        EXPECT_GT(reading.rockPoints, 60) << "cave " << cave;
        EXPECT_GT(reading.openPoints, 60) << "cave " << cave;
        char figure[96];
        std::snprintf(figure, sizeof figure, " cave %d %.0f %% on rock, %.0f %% in the open", cave,
            100.0 * reading.onRock, 100.0 * reading.inOpen);
        line += std::string(cave > 1 ? "," : "") + figure;
        EXPECT_GE(reading.onRock, leastRingShare) << "cave " << cave << ": the ring is lost on the rock";
        EXPECT_GE(reading.inOpen, leastRingShare) << "cave " << cave << ": the ring is lost in the open";
    }
    std::printf("%s\n", line.c_str());
}

} // namespace
