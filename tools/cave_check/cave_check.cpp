/*
 * Measures a cave map and decides whether it can be played. checkCave turns the pixels into a wall
 * mask without the markers, then into the distance of each pixel to the nearest wall; the checks
 * of the way, the objects, the blocks and the first drift work from these and the parsed level.
 * Each check writes its measurements into one CaveReport and only ever adds bits to its problems,
 * so one pass can list several faults of a map. A map of the wrong size ends the work at once,
 * because nothing later could index it properly. The verdict and the printed text come from the
 * report alone.
 */
#include "cave_check.h"

#include "cave_route.h"
#include "distance_transform.h"
#include "level/map_parser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The smallest whole number at or above a positive value.
constexpr int ceiling(float value)
{
    // The cast cuts off the fraction, so one is added only when something was cut: 127.5 becomes
    // 127 and then 128, while 2.0 stays 2. Comparing a whole alpha with the result is then the
    // same as comparing it with the fractional limit.
    const int whole = int(value);
    return float(whole) < value ? whole + 1 : whole;
}

// A texel is wall where its alpha reaches the contact tests' solid alpha.
constexpr int wallAlpha = ceiling(rules::solidAlpha * 255.0f);
// Half-widths of the squares of a block, the exit and a pickup, in level units.
constexpr float blockHalfWidth = layout::halfSideInLevel(layout::blockScale);
constexpr float exitHalfWidth = layout::halfSideInLevel(layout::exitScale);
constexpr float pickupHalfWidth = layout::halfSideInLevel(layout::pickupScale);
// A block overshoots each end of its span by less than one step.
constexpr float blockOvershoot = 0.001f;
// The map is searched on cells of this many pixels per 2048 pixels of side.
constexpr int cellsPerSide = 512;

// The code of the marker run starting at pixel index i, or 0 when none does.
int markerAt(const std::uint8_t* rgba, std::size_t pixelCount, std::size_t i)
{
    // The run must fit into the pixels that are left, which also keeps the loop below from reading
    // past the buffer. Pixels are counted as one sequence, row after row, so the end of a row does
    // not end a run.
    if (i + markerRunLength > pixelCount) {
        return 0;
    }
    const std::uint8_t* p = rgba + i * 4;
    const std::uint8_t c = p[0];
    if (c < markerVerticalDown || c > markerPickup) {
        return 0;
    }
    // A marker is markerRunLength fully opaque pixels of one grey whose value is the code itself.
    // One differing channel or alpha rejects the run.
    for (int k = 0; k < markerRunLength; ++k) {
        const std::uint8_t* q = p + k * 4;
        if (q[0] != c || q[1] != c || q[2] != c || q[3] != 255) {
            return 0;
        }
    }
    return c;
}

// Counts the markers the way the parser finds them (each erased run is skipped), and
// marks the wall texels, markers excluded.
void readMarkersAndWalls(
    const std::uint8_t* rgba, int width, int height, CaveReport& report, std::vector<std::uint8_t>& wall)
{
    // Widened before multiplying, so that the product is not computed in int.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    wall.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Marker pixels are opaque and can pass for rock here. The second loop clears them again,
        // so it has to come after this one.
        wall[i] = rgba[i * 4 + 3] >= wallAlpha ? 1 : 0;
    }
    for (std::size_t i = 0; i < count;) {
        const int code = markerAt(rgba, count, i);
        if (code == 0) {
            ++i;
            continue;
        }
        if (code == markerStart) {
            ++report.startMarkers;
        } else if (code == markerExit) {
            ++report.exitMarkers;
        } else if (code == markerPickup) {
            ++report.pickupMarkers;
        } else {
            // Any code in the marker range that is not a start, an exit or a pickup counts as a
            // block, whichever way it moves.
            ++report.blockMarkers;
        }
        std::fill(wall.begin() + std::ptrdiff_t(i), wall.begin() + std::ptrdiff_t(i + markerRunLength), 0);
        // Jumping over the whole run keeps its later pixels from starting another marker. Twice
        // the run length in one grey counts as two markers, one pixel less as one, with the rest
        // left as wall.
        i += markerRunLength;
    }
}

struct MapFrame {
    int size;
    int k; // pixel offset of level position 0

    int column(float x) const { return int(std::lround(x * float(size))) + k; }
    int row(float y) const { return int(std::lround(y * float(size))) + k; }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < size && r < size; }
};

// Distance from p to the nearest wall, converted from pixels to level units. A position off the
// map yields 0, as if it touched rock, and so falls short of any positive limit it is compared
// with.
float clearanceAt(const std::vector<float>& clearance, const MapFrame& frame, LevelPoint p)
{
    const int c = frame.column(p.x);
    const int r = frame.row(p.y);
    if (!frame.inside(c, r)) {
        return 0.0f;
    }
    return clearance[std::size_t(r) * frame.size + c] / float(frame.size);
}

// Gap between two axis-aligned squares (half-widths a and b) centred at p and anywhere on
// an axis-aligned segment from s0 to s1; negative when they overlap.
float squareGap(LevelPoint p, LevelPoint s0, LevelPoint s1, float a, float b)
{
    // On each axis the distance is 0 while p lies between the segment's ends, which may come in
    // either order. The larger of the two axes decides, as these are squares and not circles. With
    // p at (0.5, 0.5), a segment from (0.6, 0.5) to (0.8, 0.5) and half-widths 0.02 and 0.03, dx
    // is 0.1, dy is 0 and the gap is 0.05.
    const float dx = std::max({0.0f, std::min(s0.x, s1.x) - p.x, p.x - std::max(s0.x, s1.x)});
    const float dy = std::max({0.0f, std::min(s0.y, s1.y) - p.y, p.y - std::max(s0.y, s1.y)});
    return std::max(dx, dy) - a - b;
}

void checkBlocks(const Cave& level, const std::vector<std::uint8_t>& wall, const MapFrame& frame, CaveReport& report)
{
    // Added back to the rooms below to recover the pixel counts of the scans, so it must equal the
    // margin that the rooms in the level were reduced by.
    const float margin = 0.005f;
    // Both level.blocks and report.blocks are indexed up to this count, so it is held between 0
    // and maxBlocks.
    report.blockCount = std::clamp(level.blockCount, 0, maxBlocks);
    for (int i = 0; i < report.blockCount; ++i) {
        CaveBlockReport& block = report.blocks[i];
        block.x = level.blocks[i].x;
        block.y = level.blocks[i].y;
        block.vertical = level.blocks[i].vertical();
        block.roomNeg = level.blocks[i].roomNeg;
        block.roomPos = level.blocks[i].roomPos;
        // The parser's scans: free pixels beside the marker (a and b), where the left and
        // right scans count the pixel that stops them as well.
        const int a = int(std::lround((block.roomNeg + margin) * float(frame.size)));
        const int b = int(std::lround((block.roomPos + margin) * float(frame.size)));
        // On a map 1000 pixels wide, rooms of 0.095 and 0.045 give a = 100 and b = 50. A vertical
        // block then has a track of 100 + 50 + 1 = 151 pixels, or 0.151; a horizontal one loses a
        // pixel at each end and has 99 + 49 + 1 = 149, or 0.149. The extra one is the block's own
        // pixel.
        const int low = block.vertical ? a : a - 1;
        const int high = block.vertical ? b : b - 1;
        block.track = float(low + high + 1) / float(frame.size);

        // Every pixel the block was found free to travel through must be open space.
        const int c = frame.column(block.x);
        const int r = frame.row(block.y);
        // Walks from the negative end through the block's own pixel to the positive end and stops
        // at the first rock. Pixels off the map are not counted as rock.
        for (int d = -low; d <= high && !block.passesRock; ++d) {
            const int pc = block.vertical ? c : c + d;
            const int pr = block.vertical ? r + d : r;
            block.passesRock = frame.inside(pc, pr) && wall[std::size_t(pr) * frame.size + pc] != 0;
        }

        // A negative room is raised to 0 so that the segment cannot turn inside out; the value
        // itself is still reported as a bad track below. The segment from s0 to s1 is the path of
        // the block's centre.
        const float reachNeg = std::max(0.0f, block.roomNeg) + blockOvershoot;
        const float reachPos = std::max(0.0f, block.roomPos) + blockOvershoot;
        const LevelPoint s0
            = block.vertical ? LevelPoint{block.x, block.y - reachNeg} : LevelPoint{block.x - reachNeg, block.y};
        const LevelPoint s1
            = block.vertical ? LevelPoint{block.x, block.y + reachPos} : LevelPoint{block.x + reachPos, block.y};
        // The gap is taken at the nearest point of the whole sweep, no matter when the block gets
        // there. The start has a limit of its own, while the exit and the pickups share one.
        block.reachesStart = squareGap(level.start, s0, s1, shipHalfWidth, blockHalfWidth) < blockStartGap;
        block.reachesExit = squareGap(level.exit, s0, s1, exitHalfWidth, blockHalfWidth) < blockObjectGap;
        for (int p = 0; p < std::clamp(level.pickupCount, 0, maxPickups); ++p) {
            const LevelPoint pickup = level.pickups[p];
            if (squareGap(pickup, s0, s1, pickupHalfWidth, blockHalfWidth) < blockObjectGap) {
                block.reachesPickup = true;
            }
        }

        // A room below zero means less free space beside the marker than the margin. Tracks
        // exactly at the shortest or longest length are accepted.
        if (block.track < shortestBlockTrack || block.track > longestBlockTrack || block.roomNeg < 0.0f
            || block.roomPos < 0.0f) {
            report.problems |= caveBadTrack;
        }
        if (block.reachesStart || block.reachesExit || block.reachesPickup) {
            report.problems |= caveBlockOnObject;
        }
        if (block.passesRock) {
            report.problems |= caveBlockInRock;
        }
    }
}

// Searches a coarser grid for a way from start to exit, then looks at all the space the ship can
// reach from the start. Distances in the grid are in pixels, so limits in level units are
// multiplied by size before they are compared with it, and results are divided by size before they
// go into the report.
void checkWay(const std::vector<float>& clearance, const MapFrame& frame, const Cave& level, CaveReport& report)
{
    const int size = frame.size;
    // A side of 2048 gives cells of 4 pixels. Below 512 the division gives 0, and the lower bound
    // of 1 keeps the cell size usable.
    const int cell = std::max(1, size / cellsPerSide);
    const ClearanceGrid grid = coarseClearance(clearance, size, size, cell);
    const float fits = shipHalfWidth * float(size);
    const int sx = frame.column(level.start.x);
    const int sy = frame.row(level.start.y);
    const int ex = frame.column(level.exit.x);
    const int ey = frame.row(level.exit.y);

    const WidestRoute way = findWidestRoute(grid, sx, sy, ex, ey, fits);
    report.wayFound = way.found;
    report.wayLength = way.length / float(size);
    report.narrowestClearance = way.narrowest / float(size);
    if (!way.found) {
        // The search accepts any way the ship's half-width fits through; steering needs the larger
        // playableClearance. At most one of these two bits is set.
        report.problems |= caveNoWay;
    } else if (report.narrowestClearance < playableClearance) {
        report.problems |= caveNarrowWay;
    }
    // How close the way passes the nearest pickup, from the middles of its cells.
    const int pickups = std::clamp(level.pickupCount, 0, maxPickups);
    for (int p = 0; p < pickups && way.found; ++p) {
        const float px = float(frame.column(level.pickups[p].x));
        const float py = float(frame.row(level.pickups[p].y));
        for (const int c : way.cells) {
            // Cells are numbered row by row. With 512 columns and cells of 4 pixels, cell 1030 is
            // column 6 of row 2, and its middle lies at pixel (26, 10).
            const float cx = (float(c % grid.columns) + 0.5f) * float(cell);
            const float cy = (float(c / grid.columns) + 0.5f) * float(cell);
            const float distance = std::hypot(cx - px, cy - py) / float(size);
            // A negative value stands for not measured, so the first distance replaces it and
            // later ones only lower it. Without a way or a pickup it keeps its initial value.
            if (report.pickupFromWay < 0.0f || distance < report.pickupFromWay) {
                report.pickupFromWay = distance;
            }
        }
    }

    // Only cells reached from the start count for the hook share and the open edge, so closed-off
    // hollows elsewhere do not affect either.
    const std::vector<std::uint8_t> reached = reachableCells(grid, sx, sy, fits);
    const float hook = rules::hookRange * float(size);
    std::size_t reachable = 0;
    std::size_t hookable = 0;
    for (std::size_t c = 0; c < reached.size(); ++c) {
        if (!reached[c]) {
            continue;
        }
        ++reachable;
        hookable += grid.clearance[c] <= hook ? 1 : 0;
        const int column = int(c % std::size_t(grid.columns));
        const int row = int(c / std::size_t(grid.columns));
        // A reached cell on the grid's border means that the ship could fly to the edge of the
        // map.
        if (column == 0 || row == 0 || column == grid.columns - 1 || row == grid.rows - 1) {
            report.openToEdge = true;
        }
    }
    report.hookShare = reachable > 0 ? float(hookable) / float(reachable) : 0.0f;
    // With no reachable cell the share is set to 0 to avoid dividing by zero, and that 0 is not
    // judged as being far from walls.
    if (reachable > 0 && report.hookShare < playableHookShare) {
        report.problems |= caveFarFromWalls;
    }
    if (report.openToEdge) {
        report.problems |= caveOpenEdge;
    }
}

void checkObjects(const std::vector<std::uint8_t>& wall, const std::vector<float>& clearance, const MapFrame& frame,
    const Cave& level, CaveReport& report)
{
    report.startClearance = clearanceAt(clearance, frame, level.start);
    const int sx = frame.column(level.start.x);
    const int sy = frame.row(level.start.y);
    int run = 0;
    if (frame.inside(sx, sy)) {
        // Counts the free pixels to the right of the start, along its own row, up to the first
        // wall or the edge of the map. A start off the map skips the loop, as its index would lie
        // outside the mask.
        while (sx + run + 1 < frame.size && !wall[std::size_t(sy) * frame.size + sx + run + 1]) {
            ++run;
        }
    }
    // The run is measured from the ship's centre, so half its width is taken off: 200 free pixels
    // of 1000 and a half-width of 0.02 would leave 0.18. The result is negative when the run is
    // shorter than that half-width.
    report.startDrift = float(run) / float(frame.size) - shipHalfWidth;
    if (report.startClearance < playableStartClearance || report.startDrift < playableStartDrift) {
        report.problems |= caveCrampedStart;
    }

    report.exitClearance = clearanceAt(clearance, frame, level.exit);
    if (report.exitClearance < playableExitClearance) {
        report.problems |= caveExitOnRock;
    }

    const int pickups = std::clamp(level.pickupCount, 0, maxPickups);
    for (int p = 0; p < pickups; ++p) {
        const float room = clearanceAt(clearance, frame, level.pickups[p]);
        // The first pickup sets the value and later ones can only lower it, so the report holds
        // the tightest of them. Starting from the field's initial value could hide the real
        // minimum.
        report.pickupClearance = p == 0 ? room : std::min(report.pickupClearance, room);
    }
    if (pickups > 0 && report.pickupClearance < playablePickupClearance) {
        report.problems |= cavePickupOnRock;
    }
}

// Follows the ship's drift without a click for both ways a level can begin, and judges each on its
// own. A fault in either one is enough to set the bit, and both bits can be set together.
void checkFirstDrift(const std::vector<std::uint8_t>& wall, int size, const Cave& level, CaveReport& report)
{
    const WallMask mask(wall, size);
    report.afterSign = checkStartDrift(mask, level.start, level.exit, StartKind::afterSign);
    report.fromTitle = checkStartDrift(mask, level.start, level.exit, StartKind::fromTitle);
    for (const StartDriftReport* drift : {&report.afterSign, &report.fromTitle}) {
        // A negative pass means that the drift met no rock within the passes followed. Nothing has
        // to save the ship then, so a missing hookable wall or rescue is no problem.
        if (drift->contactPass < 0) {
            continue;
        }
        if (drift->hookablePass < 0) {
            report.problems |= caveStartOutOfReach;
        }
        if (!drift->rescue.found) {
            report.problems |= caveForcedCrash;
        }
    }
}

void printFirstDrift(std::FILE* out, const char* how, const StartDriftReport& drift)
{
    // Without a contact there is no lead and no rescue to print, so the report of this drift ends
    // here.
    if (drift.contactPass < 0) {
        std::fprintf(out, "first drift %s: no rock within %d passes\n", how, driftHorizon);
        return;
    }
    std::fprintf(out, "first drift %s: touches rock after %d passes\n", how, drift.contactPass);
    std::fprintf(out, "  rock within hook reach straight above and below: for the first %d passes\n",
        drift.rockAboveAndBelowPasses);
    if (drift.hookablePass >= 0) {
        std::fprintf(out,
            "  first hookable wall along the drift: after %d passes, %d passes before the first contact\n",
            drift.hookablePass, drift.hookableLead);
    } else {
        std::fprintf(out, "  first hookable wall along the drift: none before the first contact\n");
    }
    const StartRescue& rescue = drift.rescue;
    // The click, the rope and the next contact describe a rescue that was found, so they are
    // printed only after this test.
    if (!rescue.found) {
        std::fprintf(out, "  no single click saves the ship\n");
        return;
    }
    std::fprintf(out, "  one click saves it: at pass %d towards window pixel (%d, %d), the hook holds at pass %d",
        rescue.clickPass, rescue.pointerX, rescue.pointerY, rescue.anchorPass);
    std::fprintf(out, " on a rope of %.4f, the rope pulls from pass %d", double(rescue.rope), rescue.pullPass);
    if (rescue.nextContact >= 0) {
        std::fprintf(out, ", next contact after %d passes\n", rescue.nextContact);
    } else {
        std::fprintf(out, ", no contact within the passes followed\n");
    }
}

} // namespace

int freeDriftPasses(const CaveReport& report)
{
    // The start with the earlier contact decides: 40 and 55 free passes give 40. The raw contact
    // passes must not be compared directly, because a negative one, which means no contact, would
    // win the minimum.
    return std::min(
        passesBeforeContact(report.afterSign.contactPass), passesBeforeContact(report.fromTitle.contactPass));
}

// Expects a single problem bit. A mask with several bits matches no case and yields the default
// text, so callers have to split it first, as printCaveReport does.
const char* caveProblemText(unsigned problem)
{
    switch (problem) {
    case caveBadSize:
        return "the map is not a square of at least 64 pixels";
    case caveStartCount:
        return "the map needs exactly one start marker";
    case caveExitCount:
        return "the map needs exactly one exit marker";
    case caveNoWay:
        return "no way from the start to the exit is wide enough for the ship";
    case caveNarrowWay:
        return "the way from the start to the exit is too narrow to steer through";
    case caveOpenEdge:
        return "the open space the ship can reach touches the edge of the map";
    case caveFarFromWalls:
        return "too much of the open space is beyond hook range of any wall";
    case caveCrampedStart:
        return "the start is too close to rock or has no room to drift right";
    case caveExitOnRock:
        return "the exit is so close to rock that the rock would reach it";
    case cavePickupOnRock:
        return "a pickup is so close to rock that the rock would take it";
    case caveBadTrack:
        return "a block's track is too short, too long or starts against rock";
    case caveBlockOnObject:
        return "a block sweeps over the start, the exit or a pickup";
    case caveBlockInRock:
        return "a block's track passes through rock";
    case caveStartOutOfReach:
        return "the ship's first drift meets rock with no wall within hook reach on the way";
    case caveForcedCrash:
        return "no single click of the hook saves the ship from the first drift's crash";
    default:
        return "unknown problem";
    }
}

// The level must be the one parsed from these same pixels, and the pixels must still hold their
// markers, since the marker counts are taken from them and not from the level.
CaveReport checkCave(const std::uint8_t* rgba, int width, int height, const Cave& level)
{
    CaveReport report;
    report.width = width;
    report.height = height;
    // Has to come before any pixel is read. The map must be square because MapFrame uses one size
    // for both axes. The level is not looked at on this path.
    if (rgba == nullptr || width != height || width < 64) {
        report.problems |= caveBadSize;
        return report;
    }
    std::vector<std::uint8_t> wall;
    readMarkersAndWalls(rgba, width, height, report, wall);
    // A wrong marker count does not end the work: the remaining checks use whatever positions the
    // level holds, so the report also covers the rest of the map.
    if (report.startMarkers != 1) {
        report.problems |= caveStartCount;
    }
    if (report.exitMarkers != 1) {
        report.problems |= caveExitCount;
    }

    // Position 0 lies an eighth of the side in from the edge: 256 pixels on a map of 2048, 128 on
    // one of 1024.
    const MapFrame frame{width, width * 256 / 2048};
    std::vector<float> clearance = squaredDistanceTo(wall, width, height, 1);
    for (float& d : clearance) {
        // Takes the root once for the whole map, because the checks compare plain distances in
        // pixels.
        d = std::sqrt(d);
    }
    // From here on no check reads what another one wrote into the report, so their order does not
    // matter. All of them need the finished wall mask or the distances made from it.
    checkWay(clearance, frame, level, report);
    checkObjects(wall, clearance, frame, level, report);
    checkBlocks(level, wall, frame, report);
    checkFirstDrift(wall, width, level, report);
    return report;
}

CaveReport checkCaveMap(const std::uint8_t* rgba, int width, int height)
{
    if (rgba == nullptr || width <= 0 || height <= 0) {
        // Such input fails the size test in checkCave, so the empty level is never read. Returning
        // here also keeps a null pointer or a negative size away from the copy below.
        return checkCave(rgba, width, height, Cave());
    }
    // The parser erases the markers it finds, so it works on a copy; checkCave below gets the
    // caller's pixels, where the markers can still be counted.
    std::vector<std::uint8_t> copy(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    // The level record is large; keep it off the stack.
    auto level = std::make_unique<Cave>();
    parseLevelMap(copy.data(), width, height, *level);
    return checkCave(rgba, width, height, *level);
}

bool isPlayable(const CaveReport& report)
{
    return report.problems == 0;
}

// Prints every measurement before the problems and the verdict. For a map refused for its size,
// the measurements are just the report's initial values.
void printCaveReport(std::FILE* out, const CaveReport& report)
{
    std::fprintf(out, "map: %d x %d\n", report.width, report.height);
    std::fprintf(out, "markers: %d start, %d exit, %d pickups, %d blocks\n", report.startMarkers, report.exitMarkers,
        report.pickupMarkers, report.blockMarkers);
    if (report.wayFound) {
        std::fprintf(out, "way from start to exit: %.3f long, narrowest clearance %.4f (playable from %.4f)\n",
            double(report.wayLength), double(report.narrowestClearance), double(playableClearance));
    } else {
        std::fprintf(out, "way from start to exit: none the ship fits through\n");
    }
    std::fprintf(out, "open space within hook range of a wall: %.1f%% (playable from %.0f%%)\n",
        double(report.hookShare) * 100.0, double(playableHookShare) * 100.0);
    std::fprintf(out, "start: clearance %.4f, room to drift right %.4f\n", double(report.startClearance),
        double(report.startDrift));
    printFirstDrift(out, "after the start-next sign", report.afterSign);
    printFirstDrift(out, "from the title", report.fromTitle);
    const int freeDrift = freeDriftPasses(report);
    std::fprintf(out, "free drift from the start: %d passes (%.1f s) before the first rock, with no click\n", freeDrift,
        double(freeDrift) / double(rules::passesPerSecond));
    std::fprintf(out, "exit: clearance %.4f\n", double(report.exitClearance));
    std::fprintf(out, "pickups: least clearance %.4f", double(report.pickupClearance));
    // Negative means that no distance was measured, so the part about the way is left out.
    if (report.pickupFromWay >= 0.0f) {
        std::fprintf(out, ", the nearest %.4f from the way", double(report.pickupFromWay));
    }
    std::fprintf(out, "\n");
    for (int i = 0; i < report.blockCount; ++i) {
        const CaveBlockReport& block = report.blocks[i];
        // Blocks are numbered from 1 in the text but from 0 in the report.
        std::fprintf(out, "block %d at (%.4f, %.4f) %s: track %.4f, rooms %.4f and %.4f%s%s%s%s\n", i + 1,
            double(block.x), double(block.y), block.vertical ? "vertical" : "horizontal", double(block.track),
            double(block.roomNeg), double(block.roomPos), block.passesRock ? ", passes through rock" : "",
            block.reachesStart ? ", reaches the start" : "", block.reachesExit ? ", reaches the exit" : "",
            block.reachesPickup ? ", reaches a pickup" : "");
    }
    // Tests one bit at a time, lowest first, and prints a line for each one set; bit 3 is the mask
    // 8. A new problem kind needs caveProblemKinds raised and a text in caveProblemText, or it
    // would spoil the verdict without being named.
    for (int bit = 0; bit < caveProblemKinds; ++bit) {
        const unsigned problem = 1u << bit;
        if (report.problems & problem) {
            std::fprintf(out, "problem: %s\n", caveProblemText(problem));
        }
    }
    std::fprintf(out, "verdict: %s\n", isPlayable(report) ? "playable" : "not playable");
}
