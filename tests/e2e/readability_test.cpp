// Rock and open space must read apart at a glance in every cave: in the real lit picture
// at each cave's start, one brightness threshold tells which side of the wall nearly every
// pixel of the play square lies on, judged against the map the contacts are decided on.
#include "game_run.h"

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

Reading readCave(int cave, std::string& failure)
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
        return {};
    }
    const long inPlace = firstRun.trace.firstFrameWhere("slideState", "0", playClicked);
    if (inPlace == 0 || firstRun.trace.integer(inPlace, "level") != cave) {
        failure = "the scene of level " + level + " never came into place";
        return {};
    }

    // Then the same way again, with a shot of the first picture in place.
    const std::string shotPath = folder.file("start.png");
    const std::string picturesPath = folder.file("pictures.csv");
    request.frames = inPlace + 1;
    request.shots = {{inPlace, shotPath}};
    request.extraArguments = {"--pictures", picturesPath};
    const ReplayResult run = runReplay(folder, request);
    const Trace& trace = run.trace;
    LevelPoint view;
    Picture shot;
    Picture map;
    const std::string mapPath = buildDir + "/Resources/cave" + level + "c.png";
    if (run.status != 0 || !viewAfter(picturesPath, inPlace, view) || !readPicture(shotPath, shot)
        || !readPicture(mapPath, map)) {
        failure = "no shot, picture row or map: " + run.errors;
        return {};
    }
    if (trace.integer(inPlace, "effectCount") != 0) {
        failure = "effects drawn over the start";
        return {};
    }
    const std::vector<std::uint8_t> rock = rockOf(map);
    const int size = int(map.width);
    // A level position p lies at map texel p × size + size / 8 (the parser's margin).
    const double margin = double(size / 8);
    const double sceneOffsetX = trace.number(inPlace, "sceneOffsetX");

    // Screen positions of what is drawn over the walls, with room for their outlines: the
    // ship (and the stowed hook) in the middle, and every object of the map, a block along
    // the whole way it can have moved since the cave was loaded.
    const auto screenX
        = [&](double x) { return (sceneOffsetX + (x - view.x) * aspect * layout::levelToScreen + 1) * 400; };
    const auto screenY = [&](double y) { return (1 - (view.y - y) * layout::levelToScreen) * 300; };
    std::vector<Box> hidden;
    const auto hide = [&](double x0, double y0, double x1, double y1, float scale) {
        const double halfAcross = scale * aspect * rules::windowWidth / 2 + 8;
        const double halfUp = scale * rules::windowHeight / 2 + 8;
        hidden.push_back({int(std::floor(screenX(x0) - halfAcross)), int(std::floor(screenY(y0) - halfUp)),
            int(std::ceil(screenX(x1) + halfAcross)), int(std::ceil(screenY(y1) + halfUp))});
    };
    hide(view.x, view.y, view.x, view.y, layout::shipScale);
    const double travel = double(blockStep) * double(inPlace - playClicked + 1);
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

    std::array<long, 256> rockLuma{};
    std::array<long, 256> openLuma{};
    for (int py = 0; py < square; ++py) {
        for (int px = 0; px < square; ++px) {
            if (std::any_of(hidden.begin(), hidden.end(), [&](const Box& b) { return b.contains(px, py); }))
                continue;
            // The pixel's centre in device coordinates, then in level units.
            const double ndcX = (px + 0.5) / (rules::windowWidth / 2.0) - 1;
            const double ndcY = 1 - (py + 0.5) / (rules::windowHeight / 2.0);
            const double x = view.x + (ndcX - sceneOffsetX) / (aspect * layout::levelToScreen);
            const double y = view.y - ndcY / layout::levelToScreen;
            const int column = mirrored(long(std::floor(x * size + margin)), size);
            const int row = mirrored(long(std::floor(y * size + margin)), size);
            const int brightness = luma(&shot.pixels[(std::size_t(py) * shot.width + std::size_t(px)) * 4]);
            (rock[std::size_t(row) * size + column] ? rockLuma : openLuma)[std::size_t(brightness)] += 1;
        }
    }
    return bestThreshold(rockLuma, openLuma);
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

} // namespace
