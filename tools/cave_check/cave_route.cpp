/*
 * Turns a per-pixel clearance field into a coarse grid and answers two questions on it: which way
 * between two pixels has the widest bottleneck, and which cells can be reached at a given
 * clearance. The grid is built first; both searches then only read it, convert pixels to row-major
 * cell indices, and step through the same neighbour walk. They share the entry rule that a cell
 * below the least clearance is closed, the starting cell included.
 */
#include "cave_route.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

int cellOf(const ClearanceGrid& grid, int x, int y)
{
    // Division truncates towards zero, so x = -1 would also give column 0; the test below
    // therefore looks at the pixel's own sign.
    const int column = x / grid.cell;
    const int row = y / grid.cell;
    if (x < 0 || y < 0 || column >= grid.columns || row >= grid.rows) {
        return -1;
    }
    return row * grid.columns + column;
}

// Calls visit(n) for each of the up to eight cells around cell c that lie on the grid:
// the four sides first, then the diagonals.
template <typename Visit> void forEachNeighbour(const ClearanceGrid& grid, int c, Visit visit)
{
    constexpr int stepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    constexpr int stepY[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    const int column = c % grid.columns;
    const int row = c / grid.columns;
    for (int k = 0; k < 8; ++k) {
        const int nc = column + stepX[k];
        const int nr = row + stepY[k];
        if (nc >= 0 && nr >= 0 && nc < grid.columns && nr < grid.rows) {
            visit(nr * grid.columns + nc);
        }
    }
}

} // namespace

ClearanceGrid coarseClearance(const std::vector<float>& clearance, int width, int height, int cell)
{
    ClearanceGrid grid;
    grid.cell = cell;
    // Pixels beyond the last whole cell are dropped: a width of 100 with cells of 8 gives 12
    // columns, and pixels 96 to 99 belong to no cell.
    grid.columns = width / cell;
    grid.rows = height / cell;
    grid.clearance.assign(std::size_t(grid.columns) * grid.rows, 0.0f);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            float least = 1e30f;
            for (int y = row * cell; y < (row + 1) * cell; ++y) {
                const float* line = clearance.data() + std::size_t(y) * width + std::size_t(column) * cell;
                least = std::min(least, *std::min_element(line, line + cell));
            }
            grid.clearance[std::size_t(row) * grid.columns + column] = least;
        }
    }
    return grid;
}

WidestRoute findWidestRoute(const ClearanceGrid& grid, int fromX, int fromY, int toX, int toY, float least)
{
    WidestRoute route;
    const int from = cellOf(grid, fromX, fromY);
    const int to = cellOf(grid, toX, toY);
    if (from < 0 || to < 0 || grid.clearance[from] < least || grid.clearance[to] < least) {
        return route;
    }
    // Dijkstra on the bottleneck: always extend the open cell whose best route so far is
    // widest. Ties go to the cell found first, which keeps the result deterministic.
    const std::size_t count = grid.clearance.size();
    std::vector<float> width(count, -1.0f);
    std::vector<int> previous(count, -1);
    std::vector<bool> done(count, false);
    using Entry = std::pair<float, int>;
    // The widest entry comes out first, and among equal widths the one with the smaller cell
    // index.
    auto lower = [](const Entry& a, const Entry& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(lower)> queue(lower);
    width[from] = grid.clearance[from];
    queue.push({width[from], from});
    while (!queue.empty()) {
        const auto [w, c] = queue.top();
        queue.pop();
        // A cell is queued again whenever its width improves, so older, narrower entries are still
        // waiting and must be skipped.
        if (done[c]) {
            continue;
        }
        done[c] = true;
        // The width of a cell taken from the queue is final, since what remains is no wider and
        // stepping on can only narrow it.
        if (c == to) {
            break;
        }
        forEachNeighbour(grid, c, [&](int n) {
            const float room = grid.clearance[n];
            if (done[n] || room < least) {
                return;
            }
            // A way of width 5 into a cell with room 3 becomes 3, which replaces an earlier 2 but
            // not another 3.
            const float through = std::min(w, room);
            if (through > width[n]) {
                width[n] = through;
                previous[n] = c;
                queue.push({through, n});
            }
        });
    }
    if (!done[to]) {
        return route;
    }
    route.found = true;
    route.narrowest = width[to];
    // The starting cell keeps previous = -1, which ends this walk.
    for (int c = to; c >= 0; c = previous[c]) {
        route.cells.push_back(c);
    }
    std::reverse(route.cells.begin(), route.cells.end());
    for (std::size_t i = 1; i < route.cells.size(); ++i) {
        const bool diagonal = route.cells[i] % grid.columns != route.cells[i - 1] % grid.columns
            && route.cells[i] / grid.columns != route.cells[i - 1] / grid.columns;
        // With cells of 4 pixels, a straight and a diagonal step add 4 + 5.66.
        route.length += float(grid.cell) * (diagonal ? 1.41421356f : 1.0f);
    }
    return route;
}

std::vector<std::uint8_t> reachableCells(const ClearanceGrid& grid, int fromX, int fromY, float least)
{
    std::vector<std::uint8_t> reached(grid.clearance.size(), 0);
    const int from = cellOf(grid, fromX, fromY);
    if (from < 0 || grid.clearance[from] < least) {
        return reached;
    }
    std::vector<int> stack{from};
    reached[from] = 1;
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        forEachNeighbour(grid, c, [&](int n) {
            if (!reached[n] && grid.clearance[n] >= least) {
                // Marking on push, not on pop, keeps a cell from entering the stack twice.
                reached[n] = 1;
                stack.push_back(n);
            }
        });
    }
    return reached;
}
