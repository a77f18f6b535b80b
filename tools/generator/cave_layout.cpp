#include "cave_layout.h"

#include "cave_carve.h"
#include "cave_graph.h"
#include "cave_objects.h"
#include "cave_route.h"
#include "cave_start.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace gen {

namespace {

// Least clearance of the objects, in pixels: the ship (0.02 level units, 41 pixels) must
// not touch rock where it starts, and the rock must not touch the exit or a pickup, which
// would count as reaching them.
constexpr float startClearance = 56.0f;
constexpr float exitClearance = 48.0f;
constexpr float pickupClearance = 36.0f;
// Cells of the grid on which the way from start to exit is checked, in pixels.
constexpr int checkCell = 4;
// Cells of the coarser grid on which the carved cave's ways are measured, in pixels, and
// the clearance a cell needs to count as passable there.
constexpr int wayCell = 8;
constexpr float wayClearance = 26.0f;
// The start is sought this far round its chamber's middle, as a share of the chamber's
// radius (the start's room reaches beyond the chamber to the right).
constexpr float startRoomReach = 1.1f;
// A pillar raised in the start room, as a share of the passage radius.
constexpr float startPillarShare = 0.5f;
// Start, exit and pickups keep at least this far apart, in pixels.
constexpr float objectSpacing = 300.0f;

// Points along the runway's centre line, 16 pixels apart, from its first chamber's
// middle to its last's.
std::vector<Vec> runwayCentreLine(const CaveGraph& graph)
{
    std::vector<Vec> line;
    const Vec from = graph.chambers[std::size_t(graph.runway.front())].centre;
    const Vec to = graph.chambers[std::size_t(graph.runway.back())].centre;
    const int steps = std::max(1, int(length(to - from) / 16.0f));
    for (int i = 0; i <= steps; ++i) {
        line.push_back(from + (to - from) * (float(i) / float(steps)));
    }
    return line;
}

// The way from where it leaves the runway on: the first points, while they keep within the
// runway, are left out.
std::vector<Vec> pastRunway(
    const std::vector<Vec>& route, const std::vector<Vec>& runwayLine, const CaveShapeParams& params)
{
    std::size_t first = 0;
    auto onRunway = [&](Vec p) {
        return std::any_of(
            runwayLine.begin(), runwayLine.end(), [&](Vec q) { return length(p - q) <= params.runwayRadius * 1.5f; });
    };
    while (first < route.size() && onRunway(route[first])) {
        ++first;
    }
    return {route.begin() + std::ptrdiff_t(first), route.end()};
}

// The radius of a chamber that holds an object: room to move around it.
float roomyRadius(const CaveShapeParams& params)
{
    return std::max(params.tunnelRadius * 1.35f, 100.0f);
}

// The chambers with a single passage: dead ends, where start, exit and pickups go.
std::vector<int> deadEnds(const CaveGraph& graph)
{
    std::vector<int> ends;
    for (std::size_t i = 0; i < graph.chambers.size(); ++i) {
        if (graph.links[i].size() == 1) {
            ends.push_back(int(i));
        }
    }
    return ends;
}

// Dead ends get roomy chambers for the objects; some other chambers open into caverns
// around a pillar.
void shapeChambers(CaveGraph& graph, const CaveShapeParams& params, Random& random)
{
    const float roomy = roomyRadius(params);
    for (std::size_t i = 0; i < graph.chambers.size(); ++i) {
        Chamber& chamber = graph.chambers[i];
        const bool cavern = random.unitDouble() < params.cavernShare;
        // The runway keeps its width, its rock in reach of the hook; its last chamber, where
        // the first drift ends, is roomy for the first swing.
        if (int(i) == graph.runway.back()) {
            chamber.radius = std::max(chamber.radius, roomy);
            continue;
        }
        if (std::find(graph.runway.begin(), graph.runway.end(), int(i)) != graph.runway.end()) {
            continue;
        }
        if (graph.links[i].size() == 1) {
            chamber.radius = std::max(chamber.radius, roomy);
        } else if (cavern) {
            // The ring around the pillar is as wide as a passage.
            chamber.pillarRadius = params.tunnelRadius * float(random.rangeDouble(0.45, 0.65));
            chamber.radius = chamber.pillarRadius + params.tunnelRadius * 2.05f;
        }
    }
}

// Ways through the carved cave, measured on a coarse grid of passable cells.
class WayFinder {
public:
    explicit WayFinder(const std::vector<std::uint8_t>& open)
        : grid(coarseClearance(distanceTo(open, 0), caveMapSize, caveMapSize, wayCell))
    {}

    int cellOf(Vec p) const
    {
        const int column = std::clamp(int(p.x) / wayCell, 0, grid.columns - 1);
        const int row = std::clamp(int(p.y) / wayCell, 0, grid.rows - 1);
        return row * grid.columns + column;
    }

    bool passable(int cell) const { return grid.clearance[cell] >= wayClearance; }

    // Distances from a cell through passable cells; with centring, steps near walls cost
    // more, so that the way found keeps to the middle of the passages.
    std::vector<float> distancesFrom(int from, float centring, std::vector<int>* previous) const
    {
        std::vector<float> distance(grid.clearance.size(), 1e30f);
        if (previous != nullptr) {
            previous->assign(grid.clearance.size(), -1);
        }
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        distance[from] = 0.0f;
        queue.push({0.0f, from});
        while (!queue.empty()) {
            const auto [d, c] = queue.top();
            queue.pop();
            if (d > distance[c]) {
                continue;
            }
            const int column = c % grid.columns;
            const int row = c / grid.columns;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nc = column + dx;
                    const int nr = row + dy;
                    if ((dx == 0 && dy == 0) || nc < 0 || nr < 0 || nc >= grid.columns || nr >= grid.rows) {
                        continue;
                    }
                    const int n = nr * grid.columns + nc;
                    if (!passable(n)) {
                        continue;
                    }
                    const float room = grid.clearance[n];
                    const float cost = (dx != 0 && dy != 0 ? 1.4142f : 1.0f)
                        * (1.0f + centring * (wayClearance / room) * (wayClearance / room));
                    if (d + cost < distance[n]) {
                        distance[n] = d + cost;
                        if (previous != nullptr) {
                            (*previous)[n] = c;
                        }
                        queue.push({distance[n], n});
                    }
                }
            }
        }
        return distance;
    }

    Vec centreOf(int cell) const
    {
        return {(float(cell % grid.columns) + 0.5f) * wayCell, (float(cell / grid.columns) + 0.5f) * wayCell};
    }

    ClearanceGrid grid;
};

int farthestOf(
    const std::vector<int>& chambers, const CaveGraph& graph, const WayFinder& ways, const std::vector<float>& distance)
{
    int best = -1;
    for (const int chamber : chambers) {
        const float d = distance[ways.cellOf(graph.chambers[chamber].centre)];
        if (d < 1e30f && (best < 0 || d > distance[ways.cellOf(graph.chambers[best].centre)])) {
            best = chamber;
        }
    }
    return best;
}

struct Ends {
    int start = -1;
    int exit = -1;
    std::vector<int> pickups;
    std::vector<Vec> route;
    // The chamber of the pickup that waits on the way (-1 for none), and the point of the
    // way nearest its middle, where the pickup is put.
    int onWayChamber = -1;
    Vec onWayPoint{};
};

// The chamber the way passes through nearest its middle, leaving out start, exit and the
// runway (-1 when the way passes through none).
int chamberMidway(const CaveGraph& graph, const std::vector<int>& candidates, const Ends& ends)
{
    // A pickup there must keep its distance from start and exit, as every pickup does.
    auto apart = [&](int chamber) {
        const Vec c = graph.chambers[std::size_t(chamber)].centre;
        return length(graph.chambers[std::size_t(ends.start)].centre - c) >= objectSpacing
            && length(graph.chambers[std::size_t(ends.exit)].centre - c) >= objectSpacing;
    };
    int best = -1;
    float bestOffset = 0.0f;
    const float middle = float(ends.route.size()) * 0.5f;
    for (const int chamber : candidates) {
        if (chamber == ends.start || chamber == ends.exit || !apart(chamber)
            || std::find(graph.runway.begin(), graph.runway.end(), chamber) != graph.runway.end()) {
            continue;
        }
        const Chamber& room = graph.chambers[std::size_t(chamber)];
        for (std::size_t i = 0; i < ends.route.size(); ++i) {
            if (length(ends.route[i] - room.centre) > room.radius * 0.5f) {
                continue;
            }
            const float offset = std::abs(float(i) - middle);
            if (best < 0 || offset < bestOffset) {
                best = chamber;
                bestOffset = offset;
            }
        }
    }
    return best;
}

// The start at the runway's dead end and the exit at the chamber farthest from it through
// the carved cave (passages that met while carving make shortcuts the plan does not know
// about); the way between start and exit along the middle of the passages; pickups on that
// way when asked, then in dead ends, then in other chambers, spread apart.
Ends chooseEnds(
    const CaveGraph& graph, const std::vector<std::uint8_t>& open, const CaveShapeParams& params, Random& random)
{
    Ends ends;
    const WayFinder ways(open);
    std::vector<int> candidates;
    for (std::size_t chamber = 0; chamber < graph.chambers.size(); ++chamber) {
        if (ways.passable(ways.cellOf(graph.chambers[chamber].centre))) {
            candidates.push_back(int(chamber));
        }
    }
    if (candidates.size() < 2) {
        return ends;
    }
    ends.start = graph.runway.front();
    ends.exit = farthestOf(
        candidates, graph, ways, ways.distancesFrom(ways.cellOf(graph.chambers[ends.start].centre), 0.0f, nullptr));
    if (ends.exit < 0 || ends.exit == ends.start) {
        return {};
    }

    std::vector<int> previous;
    const int from = ways.cellOf(graph.chambers[ends.start].centre);
    ways.distancesFrom(from, 4.0f, &previous);
    for (int c = ways.cellOf(graph.chambers[ends.exit].centre); c >= 0; c = previous[c]) {
        ends.route.push_back(ways.centreOf(c));
        if (c == from) {
            break;
        }
    }
    std::reverse(ends.route.begin(), ends.route.end());

    std::vector<int> deadEndsFirst;
    std::vector<int> others;
    for (const int chamber : candidates) {
        if (chamber != ends.start && chamber != ends.exit) {
            (graph.links[chamber].size() == 1 ? deadEndsFirst : others).push_back(chamber);
        }
    }
    for (std::vector<int>* list : {&deadEndsFirst, &others}) {
        for (std::size_t i = list->size(); i > 1; --i) {
            std::swap((*list)[i - 1], (*list)[random.highBitsBelow(int(i))]);
        }
    }
    deadEndsFirst.insert(deadEndsFirst.end(), others.begin(), others.end());
    if (params.pickupOnWay) {
        const int onWay = chamberMidway(graph, candidates, ends);
        if (onWay >= 0) {
            deadEndsFirst.erase(std::find(deadEndsFirst.begin(), deadEndsFirst.end(), onWay));
            deadEndsFirst.insert(deadEndsFirst.begin(), onWay);
            const Vec centre = graph.chambers[std::size_t(onWay)].centre;
            ends.onWayChamber = onWay;
            ends.onWayPoint = *std::min_element(ends.route.begin(), ends.route.end(),
                [&](Vec a, Vec b) { return length(a - centre) < length(b - centre); });
        }
    }
    std::vector<int> taken{ends.start, ends.exit};
    for (const int chamber : deadEndsFirst) {
        if (int(ends.pickups.size()) >= params.pickupCount) {
            break;
        }
        const Vec c = graph.chambers[chamber].centre;
        const bool apart = std::all_of(taken.begin(), taken.end(),
            [&](int other) { return length(graph.chambers[other].centre - c) >= objectSpacing; });
        if (apart) {
            ends.pickups.push_back(chamber);
            taken.push_back(chamber);
        }
    }
    return ends;
}

// Places the objects in a carved mask and measures the way from start to exit.
CaveLayout furnish(std::vector<std::uint8_t> open, const CaveGraph& graph, const Ends& ends,
    const std::vector<Gate>& gates, const CaveShapeParams& params, Random& random)
{
    CaveLayout layout;
    layout.size = caveMapSize;
    layout.open = std::move(open);
    layout.clearance = distanceTo(layout.open, 0);
    layout.depth = distanceTo(layout.open, 1);

    const Chamber& exitChamber = graph.chambers[ends.exit];
    layout.exit = settleObject(layout, exitChamber.centre, exitChamber.radius * 0.5f, exitClearance);
    // The ship starts where it has room to drift and a wall to swing from on the way.
    const Chamber& startChamber = graph.chambers[ends.start];
    const StartChoice start = chooseStart(
        layout, startChamber.centre, startChamber.radius * startRoomReach, startClearance, params.leastFreeDrift);
    layout.start = start.spot;
    layout.startSaved = start.saved;
    for (const int chamber : ends.pickups) {
        const Chamber& room = graph.chambers[chamber];
        if (chamber == ends.onWayChamber) {
            layout.pickups.push_back(settleObject(layout, ends.onWayPoint, room.radius * 0.2f, pickupClearance));
        } else {
            layout.pickups.push_back(settleObject(layout, room.centre, room.radius * 0.5f, pickupClearance));
        }
    }
    placeBlocks(layout, gates, random);

    const ClearanceGrid grid = coarseClearance(layout.clearance, layout.size, layout.size, checkCell);
    const WidestRoute route
        = findWidestRoute(grid, layout.start.x, layout.start.y, layout.exit.x, layout.exit.y, shipHalfWidth);
    layout.routeClearance = route.found ? route.narrowest : 0.0f;
    return layout;
}

// The layout for the parameters with the runway, if any, in the given grid row.
CaveLayout buildCaveLayoutWithRunwayIn(const CaveShapeParams& params, int runwayRow)
{
    Random random(params.seed);
    CaveGraph graph = buildCaveGraph(params, runwayRow, random);
    shapeChambers(graph, params, random);

    const auto noiseSeed = std::uint32_t(random.next());
    std::vector<std::uint8_t> open = carvePlan(graph, params, noiseSeed);
    // A dead end's chamber is open whatever the noise does: the cave is what connects to it.
    const std::vector<int> leaves = deadEnds(graph);
    if (leaves.empty()) {
        return {};
    }
    const Vec anchor = graph.chambers[leaves.front()].centre;
    const int anchorIndex = int(anchor.y) * caveMapSize + int(anchor.x);
    tidyOpenSpace(open, anchorIndex);

    const Ends ends = chooseEnds(graph, open, params, random);
    if (ends.start < 0) {
        return {};
    }
    // Roomy chambers for the objects, wherever they ended up.
    const float roomy = roomyRadius(params);
    std::vector<Chamber> objectRooms;
    for (const int chamber : ends.pickups) {
        objectRooms.push_back({graph.chambers[chamber].centre, roomy, 0.0f});
    }
    objectRooms.push_back({graph.chambers[ends.exit].centre, roomy, 0.0f});
    openRooms(open, objectRooms, params, noiseSeed);

    // Widen the way where the blocks will cross it, past the runway: a block there would
    // cut the first drift short.
    const std::vector<Vec> runwayLine = runwayCentreLine(graph);
    const std::vector<Gate> gates
        = chooseGates(open, pastRunway(ends.route, runwayLine, params), params.blockCount, random);
    std::vector<Chamber> gateRooms;
    for (const Gate& gate : gates) {
        gateRooms.push_back({gate.centre, params.gateRadius, 0.0f});
    }
    openRooms(open, gateRooms, params, noiseSeed);

    // Stalactites and stalagmites, away from the objects and the gates, unless they would
    // pinch the way.
    std::vector<Chamber> keepClear = gateRooms;
    keepClear.insert(keepClear.end(), objectRooms.begin(), objectRooms.end());
    for (const Vec p : runwayLine) {
        keepClear.push_back({p, params.runwayRadius, 0.0f});
    }
    std::vector<std::uint8_t> grown = open;
    Random formationRandom(random.next());
    growFormations(grown, distanceTo(open, 0), keepClear, params, formationRandom);
    tidyOpenSpace(grown, anchorIndex);

    const std::uint64_t objectSeed = random.next();
    Random objectRandom(objectSeed);
    CaveLayout layout = furnish(std::move(grown), graph, ends, gates, params, objectRandom);
    if (layout.routeClearance < leastRouteClearance) {
        Random retryRandom(objectSeed);
        layout = furnish(std::move(open), graph, ends, gates, params, retryRandom);
    }
    // A start room so wide that the ship's first drift passes no wall it could swing from
    // gets a pillar, as the large caverns do: the ship drifts past it and swings round it.
    if (!layout.startSaved) {
        const Chamber& startChamber = graph.chambers[ends.start];
        const float radius = params.tunnelRadius * startPillarShare;
        const std::vector<std::uint8_t> base = layout.open;
        const std::vector<Vec> places = startPillarPlaces(
            layout, startChamber.centre, startChamber.radius * startRoomReach, startClearance, radius);
        for (const Vec place : places) {
            std::vector<std::uint8_t> pillared = base;
            raisePillar(pillared, place, radius, params, noiseSeed);
            Random pillarRandom(objectSeed);
            CaveLayout withPillar = furnish(std::move(pillared), graph, ends, gates, params, pillarRandom);
            if (withPillar.startSaved && withPillar.routeClearance >= leastRouteClearance) {
                layout = std::move(withPillar);
                break;
            }
        }
    }
    return layout;
}

} // namespace

CaveLayout buildCaveLayout(const CaveShapeParams& params)
{
    // The runway goes in a row that gives a start from which the ship drifts long enough
    // and one click then saves it. Rows are tried from one the seed picks; where a row
    // leaves some blocks without a sensible track, the others are tried too, and the
    // layout with the most blocks taken, so that the caves' difficulty keeps rising.
    const int firstRow = int(params.seed % std::uint64_t(params.gridRows));
    CaveLayout best;
    bool found = false;
    for (int tried = 0; tried < params.gridRows; ++tried) {
        CaveLayout layout = buildCaveLayoutWithRunwayIn(params, (firstRow + tried) % params.gridRows);
        if (!layout.startSaved || layout.routeClearance < leastRouteClearance) {
            if (!found) {
                best = std::move(layout);
            }
            continue;
        }
        if (!found || layout.blocks.size() > best.blocks.size()) {
            best = std::move(layout);
            found = true;
        }
        if (int(best.blocks.size()) >= params.blockCount) {
            break;
        }
    }
    return best;
}

} // namespace gen
