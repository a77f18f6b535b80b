#include "cave_layout.h"

#include "../cave_check/cave_route.h"
#include "cave_carve.h"
#include "cave_graph.h"
#include "cave_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Where the ship starts it should have room to drift right (it sets off rightwards), in
// pixels.
constexpr int startDriftRoom = 160;
// Least clearance of the objects, in pixels: the ship (0.02 level units, 41 pixels) must
// not touch rock where it starts, and the rock must not touch the exit or a pickup, which
// would count as reaching them.
constexpr float startClearance = 56.0f;
constexpr float exitClearance = 48.0f;
constexpr float pickupClearance = 36.0f;
// Cells of the grid on which the way from start to exit is checked, in pixels.
constexpr int routeCell = 4;
// The ship's half-width, 0.01 level units, in pixels.
constexpr float shipHalfWidth = 20.48f;

int farthest(const std::vector<float>& distance)
{
    int best = 0;
    for (std::size_t i = 1; i < distance.size(); ++i) {
        if (distance[i] < 1e30f && distance[i] > distance[best]) {
            best = int(i);
        }
    }
    return best;
}

struct Plan {
    CaveGraph graph;
    int start = 0;
    int exit = 0;
    std::vector<Vec> route;
    std::vector<int> pickupChambers;
    std::vector<Gate> gates;
};

Plan makePlan(const CaveShapeParams& params, CaveRandom& random)
{
    Plan plan;
    plan.graph = buildCaveGraph(params, random);
    CaveGraph& graph = plan.graph;

    // The way runs between the two ends of the longest path through the tree.
    std::vector<float> distance;
    std::vector<int> arrivedBy;
    measureFrom(graph, 0, distance, arrivedBy);
    plan.start = farthest(distance);
    measureFrom(graph, plan.start, distance, arrivedBy);
    plan.exit = farthest(distance);
    // The ship drifts right at first: start at the end whose way out does not lead left.
    auto leavesLeftwards = [&](int chamber) {
        const Passage& passage = graph.passages[graph.links[chamber].front()];
        const std::size_t n = passage.points.size();
        const Vec away = passage.from == chamber ? passage.points[n / 3] : passage.points[n - 1 - n / 3];
        return away.x < graph.chambers[chamber].centre.x;
    };
    if (leavesLeftwards(plan.start) && !leavesLeftwards(plan.exit)) {
        std::swap(plan.start, plan.exit);
        measureFrom(graph, plan.start, distance, arrivedBy);
    }
    plan.route = routeBetween(graph, plan.start, plan.exit, arrivedBy);

    // Dead ends off the way hold the pickups.
    for (std::size_t i = 0; i < graph.chambers.size(); ++i) {
        if (int(i) != plan.start && int(i) != plan.exit && graph.links[i].size() == 1) {
            plan.pickupChambers.push_back(int(i));
        }
    }
    for (std::size_t i = plan.pickupChambers.size(); i > 1; --i) {
        std::swap(plan.pickupChambers[i - 1], plan.pickupChambers[random.below(int(i))]);
    }
    if (int(plan.pickupChambers.size()) > params.pickupCount) {
        plan.pickupChambers.resize(params.pickupCount);
    }

    // Roomy chambers for the objects; some of the others open into caverns around a pillar.
    const float roomy = std::max(params.tunnelRadius * 1.35f, 100.0f);
    auto special = [&](int chamber) {
        return chamber == plan.start || chamber == plan.exit ||
               std::find(plan.pickupChambers.begin(), plan.pickupChambers.end(), chamber) !=
                   plan.pickupChambers.end();
    };
    for (std::size_t i = 0; i < graph.chambers.size(); ++i) {
        Chamber& chamber = graph.chambers[i];
        const bool cavern = random.unit() < params.cavernShare;
        if (special(int(i))) {
            chamber.radius = std::max(chamber.radius, roomy);
        } else if (cavern && graph.links[i].size() >= 2) {
            // The ring around the pillar is as wide as a passage.
            chamber.pillarRadius = params.tunnelRadius * float(random.range(0.45, 0.65));
            chamber.radius = chamber.pillarRadius + params.tunnelRadius * 2.05f;
        }
    }

    plan.gates = chooseGates(plan.route, params.blockCount, random);
    return plan;
}

// Places the objects in a carved mask and measures the way from start to exit.
CaveLayout furnish(std::vector<std::uint8_t> open, const Plan& plan, const CaveShapeParams& params,
                   CaveRandom& random)
{
    const CaveGraph& graph = plan.graph;
    CaveLayout layout;
    layout.size = caveMapSize;
    layout.open = std::move(open);
    layout.clearance = distanceTo(layout.open, 0);
    layout.depth = distanceTo(layout.open, 1);

    // The ship starts left of its chamber's middle, facing the open side.
    const Chamber& startChamber = graph.chambers[plan.start];
    layout.start = settleObject(layout, startChamber.centre - Vec{startChamber.radius * 0.3f, 0.0f},
                                startChamber.radius * 0.7f, startClearance, startDriftRoom);
    const Chamber& exitChamber = graph.chambers[plan.exit];
    layout.exit = settleObject(layout, exitChamber.centre, exitChamber.radius * 0.5f, exitClearance, 0);
    for (const int chamber : plan.pickupChambers) {
        const Chamber& room = graph.chambers[chamber];
        layout.pickups.push_back(settleObject(layout, room.centre, room.radius * 0.5f, pickupClearance, 0));
    }
    placeBlocks(layout, plan.gates, random);

    const ClearanceGrid grid = coarseClearance(layout.clearance, layout.size, layout.size, routeCell);
    const WidestRoute route =
        findWidestRoute(grid, layout.start.x, layout.start.y, layout.exit.x, layout.exit.y, shipHalfWidth);
    layout.routeClearance = route.found ? route.narrowest : 0.0f;
    if (getenv("CAVE_DEBUG")) {
        float least = 1e9f; int at = -1;
        for (int c : route.cells) if (grid.clearance[c] < least) { least = grid.clearance[c]; at = c; }
        fprintf(stderr, "narrowest %.1f at %d,%d\n", least, (at % grid.columns) * routeCell, (at / grid.columns) * routeCell);
    }
    (void)params;
    return layout;
}

} // namespace

CaveLayout buildCaveLayout(const CaveShapeParams& params)
{
    CaveRandom random(params.seed);
    const Plan plan = makePlan(params, random);

    std::vector<Chamber> gateRooms;
    for (const Gate& gate : plan.gates) {
        gateRooms.push_back({gate.centre, params.gateRadius, 0.0f});
    }
    std::vector<std::uint8_t> open = carvePlan(plan.graph, gateRooms, params, std::uint32_t(random.next()));
    const Vec startCentre = plan.graph.chambers[plan.start].centre;
    const int startIndex = int(startCentre.y) * caveMapSize + int(startCentre.x);
    tidyOpenSpace(open, startIndex);

    // Stalactites and stalagmites, unless they would pinch the way.
    std::vector<std::uint8_t> grown = open;
    CaveRandom formationRandom(random.next());
    std::vector<Chamber> keepClear = gateRooms;
    for (const int chamber : plan.pickupChambers) {
        keepClear.push_back(plan.graph.chambers[chamber]);
    }
    keepClear.push_back(plan.graph.chambers[plan.start]);
    keepClear.push_back(plan.graph.chambers[plan.exit]);
    growFormations(grown, distanceTo(open, 0), keepClear, params, formationRandom);
    tidyOpenSpace(grown, startIndex);
    CaveRandom objectRandom(random.next());
    CaveLayout layout = furnish(std::move(grown), plan, params, objectRandom);
    if (layout.routeClearance < leastRouteClearance) {
        CaveRandom retryRandom(random.next());
        layout = furnish(std::move(open), plan, params, retryRandom);
    }
    return layout;
}
