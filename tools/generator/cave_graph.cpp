#include "cave_graph.h"

#include "noise.h"

#include <algorithm>
#include <utility>

namespace gen {

namespace {

// Spacing of the samples along a passage's centre line, in pixels.
constexpr float passageStep = 12.0f;
// Solid rock kept along the map's edge, in pixels, beyond the reach of any passage.
constexpr float edgeRock = 56.0f;

// The runway's chambers: the first runwayChambers of a row (at least two, at most the
// row), from the first column rightwards.
std::vector<int> chooseRunway(const CaveShapeParams& params, int row)
{
    std::vector<int> runway;
    const int length = std::clamp(params.runwayChambers, 2, params.gridColumns);
    for (int column = 0; column < length; ++column) {
        runway.push_back(row * params.gridColumns + column);
    }
    return runway;
}

// A maze-like spanning tree over the grid (depth first, so that corridors run long), plus
// a few extra links between neighbours that close loops. The runway is a chain of the tree
// with no side passage: the tree grows on from its last chamber only, and no loop reaches
// it, so that its walls run unbroken.
std::vector<std::pair<int, int>> chooseLinks(
    const CaveShapeParams& params, const std::vector<int>& runway, Random& random)
{
    const int columns = params.gridColumns;
    const int rows = params.gridRows;
    const int count = columns * rows;
    std::vector<std::pair<int, int>> links;
    std::vector<bool> visited(count, false);
    std::vector<int> stack;
    visited[runway.front()] = true;
    for (std::size_t i = 1; i < runway.size(); ++i) {
        links.emplace_back(runway[i - 1], runway[i]);
        visited[runway[i]] = true;
    }
    stack.push_back(runway.back());
    const int dx[4] = {1, -1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        const int current = stack.back();
        const int cx = current % columns;
        const int cy = current / columns;
        int options[4];
        int optionCount = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d];
            const int ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < columns && ny < rows && !visited[ny * columns + nx]) {
                options[optionCount++] = ny * columns + nx;
            }
        }
        if (optionCount == 0) {
            stack.pop_back();
            continue;
        }
        const int next = options[random.highBitsBelow(optionCount)];
        visited[next] = true;
        links.emplace_back(current, next);
        stack.push_back(next);
    }

    int added = 0;
    for (int attempt = 0; attempt < 400 && added < params.extraLoops; ++attempt) {
        const int a = random.highBitsBelow(count);
        const bool horizontal = random.highBitsBelow(2) == 0;
        if ((horizontal && a % columns + 1 >= columns) || (!horizontal && a / columns + 1 >= rows)) {
            continue;
        }
        const int b = horizontal ? a + 1 : a + columns;
        auto onRunway = [&](int chamber) { return std::find(runway.begin(), runway.end(), chamber) != runway.end(); };
        if (onRunway(a) || onRunway(b)) {
            continue;
        }
        const bool exists = std::any_of(links.begin(), links.end(), [&](const std::pair<int, int>& link) {
            return (link.first == a && link.second == b) || (link.first == b && link.second == a);
        });
        if (!exists) {
            links.emplace_back(a, b);
            ++added;
        }
    }
    return links;
}

// Lays the bent runway's chambers on one level line, all but the last as narrow as its
// passages, its dead end as far left as the map allows, and joins them straight. Every other
// passage that meets a runway chamber follows it there, moved by a share that fades towards
// its far end, so that it still opens into the chamber.
void straightenRunway(CaveGraph& graph, const CaveShapeParams& params, float leftmost)
{
    float level = 0.0f;
    for (const int chamber : graph.runway) {
        level += graph.chambers[std::size_t(chamber)].centre.y;
    }
    level /= float(graph.runway.size());
    std::vector<Vec> moves(graph.chambers.size(), Vec{0.0f, 0.0f});
    for (const int chamber : graph.runway) {
        Chamber& room = graph.chambers[std::size_t(chamber)];
        const float x = chamber == graph.runway.front() ? leftmost : room.centre.x;
        moves[std::size_t(chamber)] = {x - room.centre.x, level - room.centre.y};
        room.centre = {x, level};
        room.pillarRadius = 0.0f;
        // The last chamber stays a chamber: there the drift ends, and the first swing needs
        // room.
        if (chamber != graph.runway.back()) {
            room.radius = params.runwayRadius;
        }
    }
    auto onRunway = [&](int chamber) {
        return std::find(graph.runway.begin(), graph.runway.end(), chamber) != graph.runway.end();
    };
    for (Passage& passage : graph.passages) {
        const Vec a = graph.chambers[std::size_t(passage.from)].centre;
        const Vec b = graph.chambers[std::size_t(passage.to)].centre;
        const std::size_t steps = passage.points.size() - 1;
        if (onRunway(passage.from) && onRunway(passage.to)) {
            for (std::size_t i = 0; i <= steps; ++i) {
                const float t = float(i) / float(steps);
                passage.points[i] = a * (1.0f - t) + b * t;
                passage.radii[i] = params.runwayRadius;
            }
            continue;
        }
        const Vec moveFrom = moves[std::size_t(passage.from)];
        const Vec moveTo = moves[std::size_t(passage.to)];
        for (std::size_t i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            passage.points[i] = passage.points[i] + moveFrom * (1.0f - t) + moveTo * t;
        }
    }
}

} // namespace

CaveGraph buildCaveGraph(const CaveShapeParams& params, int runwayRow, Random& random)
{
    CaveGraph graph;
    const float size = float(caveMapSize);
    const float lowest = edgeRock + params.tunnelRadius * 1.15f + params.wallNoise + 8.0f;
    const float highest = size - lowest;
    const float margin = lowest + params.tunnelRadius * 0.2f;
    const float cellWidth = (size - 2.0f * margin) / float(params.gridColumns);
    const float cellHeight = (size - 2.0f * margin) / float(params.gridRows);
    for (int row = 0; row < params.gridRows; ++row) {
        for (int column = 0; column < params.gridColumns; ++column) {
            const float jitterX = float(random.rangeDouble(-0.18, 0.18)) * cellWidth;
            const float jitterY = float(random.rangeDouble(-0.18, 0.18)) * cellHeight;
            Chamber chamber;
            chamber.centre = {margin + (float(column) + 0.5f) * cellWidth + jitterX,
                margin + (float(row) + 0.5f) * cellHeight + jitterY};
            chamber.radius = params.tunnelRadius * float(random.rangeDouble(1.0, 1.3));
            chamber.pillarRadius = 0.0f;
            graph.chambers.push_back(chamber);
        }
    }
    graph.links.resize(graph.chambers.size());

    const float smallest = params.tunnelRadius * (1.0f - params.radiusVariation);
    const float largest = params.tunnelRadius * (1.0f + params.radiusVariation) * 1.12f;
    graph.runway = chooseRunway(params, runwayRow);
    for (const auto& link : chooseLinks(params, graph.runway, random)) {
        Passage passage;
        passage.from = link.first;
        passage.to = link.second;
        const Vec a = graph.chambers[link.first].centre;
        const Vec b = graph.chambers[link.second].centre;
        const Vec d = b - a;
        const float span = length(d);
        const Vec normal = {-d.y / span, d.x / span};
        const Vec control = (a + b) * 0.5f + normal * (float(random.rangeDouble(-0.3, 0.3)) * span);
        const float scale = float(random.rangeDouble(0.92, 1.12));
        const auto noiseSeed = std::uint32_t(random.next());
        const int steps = std::max(2, int(span / passageStep));
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const float u = 1.0f - t;
            passage.points.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
            const float wobble = std::clamp(gradientNoise(t * span / 150.0f, 0.5f, noiseSeed), -1.0f, 1.0f);
            const float radius = params.tunnelRadius * scale * (1.0f + params.radiusVariation * wobble);
            passage.radii.push_back(std::clamp(radius, smallest, largest));
        }
        graph.links[link.first].push_back(int(graph.passages.size()));
        graph.links[link.second].push_back(int(graph.passages.size()));
        graph.passages.push_back(std::move(passage));
    }

    // Bend the whole plan with one smooth displacement: passages keep their widths, but the
    // grid's rows and columns turn into winding galleries.
    const float amplitude = 0.28f * std::min(cellWidth, cellHeight);
    const float wavelength = 2.4f * std::max(cellWidth, cellHeight);
    const auto warpSeed = std::uint32_t(random.next());
    const FractalNoise warpX{NoiseBasis::gradient, Octaves{2}, warpSeed, Wavelength{wavelength}};
    const FractalNoise warpY{NoiseBasis::gradient, Octaves{2}, warpSeed + 77u, Wavelength{wavelength}};
    auto displace = [&](Vec p) {
        const Vec moved
            = {p.x + amplitude * fractalNoise(p.x, p.y, warpX), p.y + amplitude * fractalNoise(p.x, p.y, warpY)};
        return Vec{std::clamp(moved.x, lowest, highest), std::clamp(moved.y, lowest, highest)};
    };
    for (Passage& passage : graph.passages) {
        for (Vec& p : passage.points) {
            p = displace(p);
        }
    }
    for (Chamber& chamber : graph.chambers) {
        chamber.centre = displace(chamber.centre);
    }
    straightenRunway(graph, params, lowest);
    return graph;
}

} // namespace gen
