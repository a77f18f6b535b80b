#include "cave_start.h"

#include "cave_objects.h"
#include "level/map_parser.h"
#include "start_drift.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Candidate spots lie on a grid this many pixels apart; those tried in the game's motion
// keep at least trySpacing apart, so that each try looks at a different drift.
constexpr int gridStep = 4;
constexpr int trySpacing = 16;
constexpr int mostTries = 48;
// The room the ship's square needs to drift right before anything can happen: the checker
// wants 0.05 level units.
constexpr int leastDrift = 103;
// The best distance from the ship to the ceiling or the floor, in pixels (0.047 level
// units): close enough that the hook reaches it at a steep angle, far enough to swing.
constexpr float idealReach = 96.0f;
// Up to this clearance, in pixels (0.04 level units), more room round the ship where it
// starts counts in a spot's favour: a ship starting hard by the rock looks cramped.
constexpr float comfortableClearance = 82.0f;
// A pillar for the start is tried beside the longest drifts of this many spots, this far
// apart, at most this far ahead of the ship, and with at least this much open space round
// it (all in pixels), so that it stands free.
constexpr int pillarSpots = 3;
constexpr int pillarSpotSpacing = 48;
constexpr float pillarMostAhead = 280.0f;
constexpr float pillarFreeRing = 20.0f;
// Beyond this much drift, more room adds nothing to a spot's rank; a cave that asks for a
// long first drift raises it to the room that drift needs, at this many pixels a pass (the
// drifting speed is about 3.4).
constexpr float driftWorth = 400.0f;
constexpr float driftPixelsPerPass = 4.0f;

float driftWorthFor(int leastFreeDrift)
{
    return std::max(driftWorth, driftPixelsPerPass * float(leastFreeDrift));
}

bool openAt(const CaveLayout& layout, int x, int y)
{
    return x >= 0 && y >= 0 && x < layout.size && y < layout.size
        && layout.open[std::size_t(y) * std::size_t(layout.size) + std::size_t(x)] != 0;
}

// Open pixels next to (x, y) in one direction, up to limit.
int run(const CaveLayout& layout, int x, int y, int dx, int dy, int limit)
{
    int length = 0;
    while (length < limit && openAt(layout, x + dx * (length + 1), y + dy * (length + 1))) {
        ++length;
    }
    return length;
}

// How far the ship's square, not just its middle, drifts right from p before meeting rock,
// up to limit pixels: the least run of a few rows across its height.
int sweptDrift(const CaveLayout& layout, CavePixel p, int limit)
{
    const int half = int(shipHalfWidth);
    int drift = limit;
    for (int dy = -half; dy <= half; dy += half / 4) {
        drift = std::min(drift, run(layout, p.x + half, p.y + dy, 1, 0, drift));
    }
    return drift;
}

struct Candidate {
    CavePixel spot;
    int drift;
    float rank;
};

LevelPoint levelPosition(const CaveLayout& layout, CavePixel p)
{
    // As the map parser places a marker: its first pixel, less the map's margin.
    const int margin = layout.size * 256 / 2048;
    return {float(p.x - margin) / float(layout.size), float(p.y - margin) / float(layout.size)};
}

// Whether the ship, set off from spot either way, drifts at least leastFreeDrift passes
// before it first touches rock, and one click then saves it.
bool savesTheShip(const WallMask& mask, const CaveLayout& layout, CavePixel spot, int leastFreeDrift)
{
    const LevelPoint start = levelPosition(layout, spot);
    const LevelPoint exit = levelPosition(layout, layout.exit);
    // The drift alone first: it is cheap, and turns a spot away before the search for a
    // saving click, which plays the drift over for every click it tries.
    for (const StartKind kind : {StartKind::afterSign, StartKind::fromTitle}) {
        if (freeDrift(mask, start, exit, kind) < leastFreeDrift) {
            return false;
        }
    }
    for (const StartKind kind : {StartKind::afterSign, StartKind::fromTitle}) {
        const StartDriftReport drift = checkStartDrift(mask, start, exit, kind);
        if (drift.contactPass >= 0 && (drift.hookablePass < 0 || !drift.rescue.found)) {
            return false;
        }
    }
    return true;
}

// The spots of the room where the ship may start (the marker in open space, the least
// clearance kept, room to drift), best first.
std::vector<Candidate> rankedSpots(const CaveLayout& layout, Vec centre, float reach, float least, float worth)
{
    std::vector<Candidate> candidates;
    const int r = int(reach);
    const int limit = int(worth) + 1;
    for (int dy = -r; dy <= r; dy += gridStep) {
        for (int dx = -r; dx <= r; dx += gridStep) {
            if (dx * dx + dy * dy > r * r) {
                continue;
            }
            const CavePixel spot{int(centre.x) + dx, int(centre.y) + dy};
            if (run(layout, spot.x - 1, spot.y, 1, 0, markerRunLength) < markerRunLength
                || clearanceAt(layout, spot) < least) {
                continue;
            }
            const int drift = sweptDrift(layout, spot, limit);
            if (drift < leastDrift) {
                continue;
            }
            const float nearest
                = float(std::min(run(layout, spot.x, spot.y, 0, -1, limit), run(layout, spot.x, spot.y, 0, 1, limit)));
            const float rank = -std::abs(nearest - idealReach) + 0.1f * float(drift)
                + 0.5f * std::min(clearanceAt(layout, spot), comfortableClearance)
                - 0.02f * std::sqrt(float(dx * dx + dy * dy));
            candidates.push_back({spot, drift, rank});
        }
    }
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
    return candidates;
}

bool apart(const std::vector<CavePixel>& taken, CavePixel p, int spacing)
{
    return std::none_of(taken.begin(), taken.end(),
        [&](CavePixel q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < spacing * spacing; });
}

} // namespace

StartChoice chooseStart(const CaveLayout& layout, Vec centre, float reach, float least, int leastFreeDrift)
{
    const std::vector<Candidate> candidates = rankedSpots(layout, centre, reach, least, driftWorthFor(leastFreeDrift));
    StartChoice choice;
    if (candidates.empty()) {
        choice.spot = {int(centre.x), int(centre.y)};
        return choice;
    }
    choice.spot = candidates.front().spot;

    std::vector<std::uint8_t> wall(layout.open.size());
    std::transform(layout.open.begin(), layout.open.end(), wall.begin(), [](std::uint8_t v) { return v ? 0 : 1; });
    const WallMask mask(wall, layout.size);
    std::vector<CavePixel> tried;
    for (const Candidate& candidate : candidates) {
        if (int(tried.size()) >= mostTries) {
            break;
        }
        const CavePixel p = candidate.spot;
        if (!apart(tried, p, trySpacing)) {
            continue;
        }
        tried.push_back(p);
        if (savesTheShip(mask, layout, p, leastFreeDrift)) {
            choice.spot = p;
            choice.saved = true;
            break;
        }
    }
    return choice;
}

std::vector<Vec> startPillarPlaces(const CaveLayout& layout, Vec centre, float reach, float least, float radius)
{
    std::vector<Candidate> candidates = rankedSpots(layout, centre, reach, least, driftWorth);
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.drift > b.drift; });
    std::vector<Vec> places;
    std::vector<CavePixel> spots;
    for (const Candidate& candidate : candidates) {
        if (int(spots.size()) >= pillarSpots) {
            break;
        }
        const CavePixel p = candidate.spot;
        if (!apart(spots, p, pillarSpotSpacing)) {
            continue;
        }
        spots.push_back(p);
        // A little ahead of the ship, its near side as far from the ship's line as the
        // best ceiling would be.
        for (const float share : {0.4f, 0.7f}) {
            const float ahead = std::min(share * float(candidate.drift), pillarMostAhead);
            for (const float gap : {idealReach, 0.8f * idealReach, 0.6f * idealReach}) {
                for (const float side : {-1.0f, 1.0f}) {
                    const Vec place{float(p.x) + ahead, float(p.y) + side * (gap + radius)};
                    const CavePixel at{int(place.x), int(place.y)};
                    if (at.x >= 0 && at.y >= 0 && at.x < layout.size && at.y < layout.size
                        && clearanceAt(layout, at) >= radius + pillarFreeRing) {
                        places.push_back(place);
                    }
                }
            }
        }
    }
    // Failing those, the middle of the room's widest part, with a ring round the pillar that
    // the way can take on either side.
    CavePixel widest{};
    float widestRoom = 0.0f;
    const int r = int(reach);
    for (int dy = -r; dy <= r; dy += gridStep) {
        for (int dx = -r; dx <= r; dx += gridStep) {
            const CavePixel at{int(centre.x) + dx, int(centre.y) + dy};
            if (dx * dx + dy * dy <= r * r && at.x >= 0 && at.y >= 0 && at.x < layout.size && at.y < layout.size
                && clearanceAt(layout, at) > widestRoom) {
                widestRoom = clearanceAt(layout, at);
                widest = at;
            }
        }
    }
    if (widestRoom >= radius + 2.0f * leastRouteClearance) {
        places.push_back({float(widest.x), float(widest.y)});
    }
    return places;
}

} // namespace gen
