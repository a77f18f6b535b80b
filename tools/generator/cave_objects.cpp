#include "cave_objects.h"

#include "level/map_parser.h"
#include "maths.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Objects stay this far from every block's sweep, in pixels (a block and the ship are each
// 0.02 level units, about 41 pixels, wide), so that no block takes a pickup, reaches the
// exit or strikes the ship where it starts.
constexpr float objectBlockGap = 90.0f;
// A block's track, in pixels: long enough for the ship to slip past a block at one end
// (the block comes within 0.005 units of the rock), short of a third of the map.
constexpr int shortestTrack = 120;
constexpr int longestTrack = 600;
// A block never starts closer than this to either end of its track.
constexpr int trackEndMargin = 24;
// Gates keep this far apart, in pixels, so that each block is a hazard of its own.
constexpr float gateSpacing = 180.0f;
// No block crosses the way this close to the start, along the way, in pixels.
constexpr float calmStart = 420.0f;
// Nor this close to the exit.
constexpr float calmExit = 260.0f;

bool runIsOpen(const CaveLayout& layout, int x, int y)
{
    if (x < 0 || y < 0 || x + markerRunLength > layout.size || y >= layout.size) {
        return false;
    }
    const std::uint8_t* row = layout.open.data() + std::size_t(y) * layout.size;
    return std::all_of(row + x, row + x + markerRunLength, [](std::uint8_t v) { return v != 0; });
}

struct Track {
    int low; // the first free pixel towards decreasing coordinate
    int high; // the last free pixel towards increasing coordinate
};

Track freeTrack(const std::vector<std::uint8_t>& open, int x, int y, bool vertical)
{
    const int size = caveMapSize;
    auto openAt = [&](int px, int py) { return open[std::size_t(py) * size + px] != 0; };
    Track track{vertical ? y : x, vertical ? y : x};
    if (vertical) {
        while (track.low > 0 && openAt(x, track.low - 1)) {
            --track.low;
        }
        while (track.high + 1 < size && openAt(x, track.high + 1)) {
            ++track.high;
        }
    } else {
        while (track.low > 0 && openAt(track.low - 1, y)) {
            --track.low;
        }
        while (track.high + 1 < size && openAt(track.high + 1, y)) {
            ++track.high;
        }
    }
    return track;
}

float distanceToSegment(Vec p, Vec a, Vec b)
{
    const Vec d = b - a;
    const float d2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
    const float t = clamp01(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / d2);
    return length(p - (a + d * t));
}

Vec centreOf(CavePixel p)
{
    return {float(p.x), float(p.y)};
}

} // namespace

float clearanceAt(const CaveLayout& layout, CavePixel p)
{
    return layout.clearance[std::size_t(p.y) * layout.size + p.x];
}

std::vector<Gate> chooseGates(
    const std::vector<std::uint8_t>& open, const std::vector<Vec>& route, int count, Random& random)
{
    std::vector<Gate> gates;
    if (count <= 0 || route.size() < 2) {
        return gates;
    }
    std::vector<float> along(route.size(), 0.0f);
    for (std::size_t i = 1; i < route.size(); ++i) {
        along[i] = along[i - 1] + length(route[i] - route[i - 1]);
    }
    const float first = calmStart;
    const float last = along.back() - calmExit;
    if (last <= first) {
        return gates;
    }
    const float spacing = (last - first) / float(count);
    for (int g = 0; g < count; ++g) {
        const float wanted = first + spacing * (float(g) + float(random.rangeDouble(0.35, 0.65)));
        // Near the wanted distance, the place and axis where a block crosses the passage on
        // the shortest track: there it runs across the way rather than along it.
        Gate best{};
        int bestSpan = 1 << 30;
        for (std::size_t i = 0; i < route.size(); i += 2) {
            if (std::abs(along[i] - wanted) > spacing * 0.3f) {
                continue;
            }
            const Vec centre = route[i];
            const bool crowded = std::any_of(gates.begin(), gates.end(),
                [&](const Gate& other) { return length(other.centre - centre) < gateSpacing; });
            if (crowded || !open[std::size_t(centre.y) * caveMapSize + std::size_t(centre.x)]) {
                continue;
            }
            for (const bool vertical : {true, false}) {
                const Track track = freeTrack(open, int(centre.x), int(centre.y), vertical);
                const int span = track.high - track.low + 1;
                if (span < bestSpan) {
                    bestSpan = span;
                    best = {centre, vertical};
                }
            }
        }
        if (bestSpan <= longestTrack) {
            gates.push_back(best);
        }
    }
    return gates;
}

CavePixel settleObject(const CaveLayout& layout, Vec wish, float reach, float least)
{
    CavePixel best{int(wish.x), int(wish.y)};
    float bestScore = -1e9f;
    const int r = int(reach);
    for (int dy = -r; dy <= r; dy += 2) {
        for (int dx = -r; dx <= r; dx += 2) {
            if (dx * dx + dy * dy > r * r) {
                continue;
            }
            const int x = int(wish.x) + dx;
            const int y = int(wish.y) + dy;
            if (!runIsOpen(layout, x, y)) {
                continue;
            }
            const float room = clearanceAt(layout, {x, y});
            float score = room - 0.15f * std::sqrt(float(dx * dx + dy * dy));
            // Below the least clearance a spot only counts when nothing better exists.
            if (room < least) {
                score -= 1000.0f;
            }
            if (score > bestScore) {
                bestScore = score;
                best = {x, y};
            }
        }
    }
    return best;
}

void placeBlocks(CaveLayout& layout, const std::vector<Gate>& gates, Random& random)
{
    for (const Gate& gate : gates) {
        const int cx = int(gate.centre.x);
        const int cy = int(gate.centre.y);
        if (!layout.open[std::size_t(cy) * layout.size + cx]) {
            continue;
        }
        const Track track = freeTrack(layout.open, cx, cy, gate.vertical);
        const int span = track.high - track.low + 1;
        if (span < shortestTrack || span > longestTrack) {
            continue;
        }
        // The whole sweep must keep clear of the start, the exit and the pickups.
        const Vec a = gate.vertical ? Vec{float(cx), float(track.low)} : Vec{float(track.low), float(cy)};
        const Vec b = gate.vertical ? Vec{float(cx), float(track.high)} : Vec{float(track.high), float(cy)};
        auto tooClose = [&](CavePixel p) { return distanceToSegment(centreOf(p), a, b) < objectBlockGap; };
        if (tooClose(layout.start) || tooClose(layout.exit)
            || std::any_of(layout.pickups.begin(), layout.pickups.end(), tooClose)) {
            continue;
        }
        // Start the block somewhere along its track, so that neighbouring gates do not beat
        // in step.
        for (int attempt = 0; attempt < 12; ++attempt) {
            const int offset = trackEndMargin + random.highBitsBelow(span - 2 * trackEndMargin);
            const int x = gate.vertical ? cx : track.low + offset;
            const int y = gate.vertical ? track.low + offset : cy;
            if (!runIsOpen(layout, x, y)) {
                continue;
            }
            std::uint8_t code;
            if (gate.vertical) {
                code = random.highBitsBelow(2) == 0 ? markerVerticalDown : markerVerticalUp;
            } else {
                code = random.highBitsBelow(2) == 0 ? markerHorizontalLeft : markerHorizontalRight;
            }
            layout.blocks.push_back({{x, y}, code});
            break;
        }
    }
}

} // namespace gen
