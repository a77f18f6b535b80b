#include "level/exit_way.h"

#include "level/image_decoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <queue>
#include <utility>

namespace {

constexpr float unreached = -1.0f;
constexpr double degreesPerRadian = 57.29577951308232;
constexpr double never = std::numeric_limits<double>::infinity();
// The farthest point of the way the ship sees is found to within a thousandth of a step.
constexpr int visibilitySearchSteps = 10;
// Half the width of the band a clear line keeps free of rock, in map pixels.
constexpr double lineMargin = 0.5;
// The way is followed through at most this many cells to find the needle's aim: a level
// unit is at most twice cellsPerSide cells, so aimAhead never needs more.
constexpr int mostAimPoints = 128;
static_assert(mostAimPoints > ExitWay::aimAhead * 2 * ExitWay::cellsPerSide + 1);

// The four sides first (the distance spreads over them), then the diagonals.
constexpr int stepColumn[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int stepRow[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// The least alpha byte the contact tests take for rock: the texel's alpha, read as a share
// of 255, at least the solid alpha.
int rockAlphaByte(float solidAlpha)
{
    for (int alpha = 0; alpha <= 255; ++alpha) {
        if (static_cast<float>(alpha) / 255.0f >= solidAlpha)
            return alpha;
    }
    return 256;
}

float distanceBetween(LevelPoint a, LevelPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

LevelPoint between(LevelPoint a, LevelPoint b, float share)
{
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
}

std::size_t wordsFor(int bits)
{
    return (static_cast<std::size_t>(bits) + 63) / 64;
}

// Whether any bit from first up to end (excluded) is set.
bool anyBit(const std::uint64_t* bits, long first, long end)
{
    if (first >= end)
        return false;
    const long firstWord = first / 64;
    const long lastWord = (end - 1) / 64;
    const std::uint64_t fromFirst = ~std::uint64_t{0} << (first % 64);
    const std::uint64_t toLast = ~std::uint64_t{0} >> (63 - (end - 1) % 64);
    if (firstWord == lastWord)
        return (bits[firstWord] & fromFirst & toLast) != 0;
    if ((bits[firstWord] & fromFirst) != 0 || (bits[lastWord] & toLast) != 0)
        return true;
    return std::any_of(bits + firstWord + 1, bits + lastWord, [](std::uint64_t word) { return word != 0; });
}

// The texels (first, end excluded) a ship's square may overlap while its centre is anywhere
// in a cell along one axis: texel k spans [k, k + 1), so a square from u - half to v + half
// overlaps floor(u - half) up to ceil(v + half).
struct Span {
    long first;
    long end;
};

std::vector<Span> cellSpans(int count, int cell, int size, double half)
{
    std::vector<Span> spans(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int from = i * cell;
        const int to = std::min(from + cell, size);
        spans[static_cast<std::size_t>(i)]
            = {static_cast<long>(std::floor(from - half)), static_cast<long>(std::ceil(to + half))};
    }
    return spans;
}

// The time a front moving at unit speed reaches a cell whose nearest settled neighbours
// across and down were reached at a and b (infinite where there is none), the cells
// spaced across by down: the upwind solution of the eikonal equation, falling back to the
// one neighbour when the front cannot have come from both.
double arrival(double a, double b, double across, double down)
{
    const double fromA = a + across;
    const double fromB = b + down;
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::min(fromA, fromB);
    const double wa = 1 / (across * across);
    const double wb = 1 / (down * down);
    const double half = wa * a + wb * b;
    const double discriminant = half * half - (wa + wb) * (wa * a * a + wb * b * b - 1);
    if (discriminant >= 0) {
        const double t = (half + std::sqrt(discriminant)) / (wa + wb);
        if (t >= std::max(a, b))
            return t;
    }
    return std::min(fromA, fromB);
}

} // namespace

ExitWay ExitWay::find(const std::uint8_t* rgba, int width, int height, LevelPoint exit, const WayRules& rules,
    const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    ExitWay way;
    way.exit = exit;
    if (rgba == nullptr || width <= 0 || height <= 0)
        return way;
    way.width = width;
    way.height = height;
    // The map parser's margin: a size / 8, in integer arithmetic.
    way.originX = static_cast<int>(static_cast<std::int64_t>(width) * 256 / 2048);
    way.originY = static_cast<int>(static_cast<std::int64_t>(height) * 256 / 2048);
    way.cellWidth = std::max(1, width / cellsPerSide);
    way.cellHeight = std::max(1, height / cellsPerSide);
    way.columns = (width + way.cellWidth - 1) / way.cellWidth;
    way.rows = (height + way.cellHeight - 1) / way.cellHeight;
    way.markRock(rgba, rockAlphaByte(rules.solidAlpha));
    if (stopped())
        return ExitWay();
    const std::vector<std::uint8_t> open = way.openCells(rules.shipHalf);
    if (stopped())
        return ExitWay();
    way.spreadFromExit(open, rules.exitReach);
    if (stopped())
        return ExitWay();
    if (way.known())
        way.takeUpUnreached();
    return way;
}

ExitWay ExitWay::find(const DecodedImage& map, LevelPoint exit, const WayRules& rules, const std::atomic<bool>* stop)
{
    return find(map.pixels.empty() ? nullptr : map.pixels.data(), map.width, map.height, exit, rules, stop);
}

void ExitWay::markRock(const std::uint8_t* rgba, int solid)
{
    const std::size_t words = wordsFor(width);
    rock.assign(words * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* alpha = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4 + 3;
        std::uint64_t* bits = rock.data() + static_cast<std::size_t>(y) * words;
        for (std::size_t w = 0; w < words; ++w) {
            const int count = std::min(64, width - static_cast<int>(w) * 64);
            std::uint64_t word = 0;
            for (int i = 0; i < count; ++i)
                word |= static_cast<std::uint64_t>(alpha[(w * 64 + static_cast<std::size_t>(i)) * 4] >= solid) << i;
            bits[w] = word;
        }
    }
}

// A cell is open where the ship's square, its centre anywhere in the cell, covers no rock:
// first, for each pixel row, the columns of cells whose span across holds rock in that row,
// then, for each row of cells, whether any row of its span down has rock in its column.
// Beyond the map is rock.
std::vector<std::uint8_t> ExitWay::openCells(float shipHalf) const
{
    const std::vector<Span> across = cellSpans(columns, cellWidth, width, static_cast<double>(shipHalf) * width);
    const std::vector<Span> down = cellSpans(rows, cellHeight, height, static_cast<double>(shipHalf) * height);
    const std::size_t words = wordsFor(width);
    const std::size_t columnWords = wordsFor(columns);
    std::vector<std::uint64_t> rowHits(columnWords * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint64_t* bits = rock.data() + static_cast<std::size_t>(y) * words;
        std::uint64_t* hits = rowHits.data() + static_cast<std::size_t>(y) * columnWords;
        for (int c = 0; c < columns; ++c) {
            const Span span = across[static_cast<std::size_t>(c)];
            if (span.first < 0 || span.end > width || anyBit(bits, span.first, span.end))
                hits[c / 64] |= std::uint64_t{1} << (c % 64);
        }
    }
    std::vector<std::uint8_t> open(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    std::vector<std::uint64_t> closed(columnWords);
    for (int r = 0; r < rows; ++r) {
        const Span span = down[static_cast<std::size_t>(r)];
        if (span.first < 0 || span.end > height)
            continue;
        std::fill(closed.begin(), closed.end(), 0);
        for (long y = span.first; y < span.end; ++y) {
            const std::uint64_t* hits = rowHits.data() + static_cast<std::size_t>(y) * columnWords;
            for (std::size_t w = 0; w < columnWords; ++w)
                closed[w] |= hits[w];
        }
        for (int c = 0; c < columns; ++c)
            open[static_cast<std::size_t>(r) * columns + c] = (closed[c / 64] >> (c % 64) & 1) == 0 ? 1 : 0;
    }
    return open;
}

// The front spreads from every open cell within the exit's reach, each starting at its
// straight distance to the exit, through the open cells (fast marching over the four
// sides). The cells it settles are the way; none when no open cell is near the exit.
void ExitWay::spreadFromExit(const std::vector<std::uint8_t>& open, float exitReach)
{
    if (!std::isfinite(exit.x) || !std::isfinite(exit.y))
        return;
    const std::size_t cellCount = open.size();
    const double across = static_cast<double>(cellWidth) / width;
    const double down = static_cast<double>(cellHeight) / height;
    std::vector<double> time(cellCount, never);
    std::vector<std::uint8_t> settled(cellCount, 0);
    using Entry = std::pair<double, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> front;
    const int corner = cellIndexAt({exit.x - exitReach, exit.y - exitReach});
    const int farCorner = cellIndexAt({exit.x + exitReach, exit.y + exitReach});
    for (int row = corner / columns; row <= farCorner / columns; ++row) {
        for (int column = corner % columns; column <= farCorner % columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
            const LevelPoint centre = centreOf(static_cast<int>(cell));
            if (open[cell] && std::abs(centre.x - exit.x) <= exitReach && std::abs(centre.y - exit.y) <= exitReach) {
                time[cell] = distanceBetween(centre, exit);
                front.push({time[cell], static_cast<std::int32_t>(cell)});
            }
        }
    }
    if (front.empty())
        return;
    const auto settledTime = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= columns || row >= rows)
            return never;
        const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
        return settled[cell] ? time[cell] : never;
    };
    while (!front.empty()) {
        const auto [t, cell] = front.top();
        front.pop();
        if (settled[static_cast<std::size_t>(cell)] || t > time[static_cast<std::size_t>(cell)])
            continue;
        settled[static_cast<std::size_t>(cell)] = 1;
        for (int k = 0; k < 4; ++k) {
            const int nc = cell % columns + stepColumn[k];
            const int nr = cell / columns + stepRow[k];
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows)
                continue;
            const std::size_t next = static_cast<std::size_t>(nr) * columns + nc;
            if (!open[next] || settled[next])
                continue;
            const double a = std::min(settledTime(nc - 1, nr), settledTime(nc + 1, nr));
            const double b = std::min(settledTime(nc, nr - 1), settledTime(nc, nr + 1));
            const double candidate = arrival(a, b, across, down);
            if (candidate < time[next]) {
                time[next] = candidate;
                front.push({candidate, static_cast<std::int32_t>(next)});
            }
        }
    }
    distance.assign(cellCount, unreached);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        if (settled[cell])
            distance[cell] = static_cast<float>(time[cell]);
    }
}

// Every cell the way does not reach takes it up at the nearest cell it does reach: the
// nearest is handed on from neighbour to neighbour in one sweep down the grid and one back
// up (each looking at the neighbours the sweep has passed), as in a distance transform.
void ExitWay::takeUpUnreached()
{
    const std::size_t cellCount = distance.size();
    nearestReached.assign(cellCount, -1);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        if (distance[cell] >= 0)
            nearestReached[cell] = static_cast<std::int32_t>(cell);
    }
    const double across = static_cast<double>(cellWidth) / width;
    const double down = static_cast<double>(cellHeight) / height;
    const auto offer = [&](int column, int row, int fromColumn, int fromRow) {
        if (fromColumn < 0 || fromRow < 0 || fromColumn >= columns || fromRow >= rows)
            return;
        const std::int32_t site = nearestReached[static_cast<std::size_t>(fromRow) * columns + fromColumn];
        std::int32_t& nearest = nearestReached[static_cast<std::size_t>(row) * columns + column];
        if (site < 0 || nearest == site)
            return;
        const auto squared = [&](std::int32_t to) {
            const double dx = (to % columns - column) * across;
            const double dy = (to / columns - row) * down;
            return dx * dx + dy * dy;
        };
        if (nearest < 0 || squared(site) < squared(nearest))
            nearest = site;
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            offer(column, row, column - 1, row);
            offer(column, row, column - 1, row - 1);
            offer(column, row, column, row - 1);
            offer(column, row, column + 1, row - 1);
        }
        for (int column = columns - 1; column >= 0; --column)
            offer(column, row, column + 1, row);
    }
    for (int row = rows - 1; row >= 0; --row) {
        for (int column = columns - 1; column >= 0; --column) {
            offer(column, row, column + 1, row);
            offer(column, row, column + 1, row + 1);
            offer(column, row, column, row + 1);
            offer(column, row, column - 1, row + 1);
        }
        for (int column = 0; column < columns; ++column)
            offer(column, row, column - 1, row);
    }
}

LevelPoint ExitWay::aimFrom(LevelPoint ship) const
{
    if (!known() || !std::isfinite(ship.x) || !std::isfinite(ship.y) || clearLine(ship, exit))
        return exit;
    // The way from the ship, through the centres of its cells and on to the exit, as far
    // as aimAhead along it, the last point cut short there; but the cell where the ship
    // takes up the way is always in it, however far off.
    std::array<LevelPoint, mostAimPoints> points;
    int count = 0;
    LevelPoint last = ship;
    float walked = 0;
    for (int cell = wayInFrom(ship, cellIndexAt(ship)); count < mostAimPoints;) {
        // Past the last cell of the way comes the exit itself.
        const LevelPoint point = cell < 0 ? exit : centreOf(cell);
        const float length = distanceBetween(last, point);
        if (walked + length >= aimAhead && count > 0) {
            points[static_cast<std::size_t>(count++)]
                = between(last, point, length > 0 ? (aimAhead - walked) / length : 0);
            break;
        }
        points[static_cast<std::size_t>(count++)] = point;
        if (cell < 0)
            break;
        walked += length;
        last = point;
        cell = stepDown(cell);
    }
    // The farthest point the ship sees: the last, or where the way turns out of sight. The
    // points between are searched by halves, as the way mostly stays in sight up to a
    // point and out of it beyond.
    if (clearLine(ship, points[static_cast<std::size_t>(count - 1)]))
        return points[static_cast<std::size_t>(count - 1)];
    if (!clearLine(ship, points[0]))
        return points[0];
    int seen = 0;
    int hidden = count - 1;
    while (hidden - seen > 1) {
        const int middle = (seen + hidden) / 2;
        (clearLine(ship, points[static_cast<std::size_t>(middle)]) ? seen : hidden) = middle;
    }
    LevelPoint near = points[static_cast<std::size_t>(seen)];
    LevelPoint far = points[static_cast<std::size_t>(hidden)];
    for (int i = 0; i < visibilitySearchSteps; ++i) {
        const LevelPoint middle = between(near, far, 0.5f);
        (clearLine(ship, middle) ? near : far) = middle;
    }
    return near;
}

NeedleAngle ExitWay::needleFrom(LevelPoint ship) const
{
    return needleAngle(ship, aimFrom(ship));
}

bool ExitWay::clearLine(LevelPoint from, LevelPoint to) const
{
    if (width <= 0 || height <= 0)
        return true;
    const double x0 = static_cast<double>(from.x) * width + originX;
    const double y0 = static_cast<double>(from.y) * height + originY;
    const double x1 = static_cast<double>(to.x) * width + originX;
    const double y1 = static_cast<double>(to.y) * height + originY;
    // Beyond the map is rock (and a position that is not a number is nowhere).
    const auto onMap = [this](double x, double y) { return x >= 0 && x < width && y >= 0 && y < height; };
    if (!onMap(x0, y0) || !onMap(x1, y1))
        return false;
    // The line and two beside it, lineMargin to either side: no texel fits between them, so
    // the whole band is clear, and a line a rounding away from this one is clear as well.
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double sideX = length > 0 ? -(y1 - y0) / length * lineMargin : 0;
    const double sideY = length > 0 ? (x1 - x0) / length * lineMargin : 0;
    return clearTexels(x0, y0, x1, y1) && clearTexels(x0 + sideX, y0 + sideY, x1 + sideX, y1 + sideY)
        && clearTexels(x0 - sideX, y0 - sideY, x1 - sideX, y1 - sideY);
}

bool ExitWay::clearTexels(double x0, double y0, double x1, double y1) const
{
    // Through every texel the segment passes (texel k spans [k, k + 1)).
    auto column = static_cast<long>(std::floor(x0));
    auto row = static_cast<long>(std::floor(y0));
    const auto lastColumn = static_cast<long>(std::floor(x1));
    const auto lastRow = static_cast<long>(std::floor(y1));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const long stepX = dx > 0 ? 1 : -1;
    const long stepY = dy > 0 ? 1 : -1;
    // How far along the segment (0 to 1) it next crosses a column or row boundary.
    double nextX = dx == 0
        ? never
        : (dx > 0 ? static_cast<double>(column + 1) - x0 : x0 - static_cast<double>(column)) / std::abs(dx);
    double nextY
        = dy == 0 ? never : (dy > 0 ? static_cast<double>(row + 1) - y0 : y0 - static_cast<double>(row)) / std::abs(dy);
    const double perColumn = dx == 0 ? never : 1 / std::abs(dx);
    const double perRow = dy == 0 ? never : 1 / std::abs(dy);
    for (long steps = std::abs(lastColumn - column) + std::abs(lastRow - row);; --steps) {
        if (column < 0 || row < 0 || column >= width || row >= height
            || rockAt(static_cast<int>(column), static_cast<int>(row)))
            return false;
        if (steps == 0)
            return true;
        if (nextX < nextY) {
            column += stepX;
            nextX += perColumn;
        } else {
            row += stepY;
            nextY += perRow;
        }
    }
}

float ExitWay::distanceAt(LevelPoint at) const
{
    if (!known() || !std::isfinite(at.x) || !std::isfinite(at.y))
        return unreached;
    return distance[static_cast<std::size_t>(cellIndexAt(at))];
}

int ExitWay::cellIndexAt(LevelPoint at) const
{
    const double x = static_cast<double>(at.x) * width + originX;
    const double y = static_cast<double>(at.y) * height + originY;
    // Clamped in floating point first, so that a far position stays a number; a position
    // that is not a number is taken to the first cell.
    const auto clamped = [](double at, int last) {
        return std::isnan(at) ? 0 : static_cast<int>(std::clamp(std::floor(at), 0.0, static_cast<double>(last)));
    };
    return clamped(y / cellHeight, rows - 1) * columns + clamped(x / cellWidth, columns - 1);
}

// Of the cells near the ship that the way reaches and the ship sees, the one through which
// the way from the ship is shortest; failing any, the nearest cell the way reaches, even
// behind rock.
int ExitWay::wayInFrom(LevelPoint ship, int cell) const
{
    if (distance[static_cast<std::size_t>(cell)] >= 0)
        return cell;
    struct Candidate {
        float length;
        int cell;
    };
    constexpr int side = 2 * wayInReach + 1;
    std::array<Candidate, side * side> candidates;
    int count = 0;
    const int column = cell % columns;
    const int row = cell / columns;
    for (int r = std::max(0, row - wayInReach); r <= std::min(rows - 1, row + wayInReach); ++r) {
        for (int c = std::max(0, column - wayInReach); c <= std::min(columns - 1, column + wayInReach); ++c) {
            const int near = r * columns + c;
            const float along = distance[static_cast<std::size_t>(near)];
            if (along >= 0)
                candidates[static_cast<std::size_t>(count++)] = {along + distanceBetween(ship, centreOf(near)), near};
        }
    }
    std::sort(candidates.begin(), candidates.begin() + count, [](const Candidate& a, const Candidate& b) {
        return a.length < b.length || (a.length == b.length && a.cell < b.cell);
    });
    for (int i = 0; i < count; ++i) {
        if (clearLine(ship, centreOf(candidates[static_cast<std::size_t>(i)].cell)))
            return candidates[static_cast<std::size_t>(i)].cell;
    }
    return nearestReached[static_cast<std::size_t>(cell)];
}

LevelPoint ExitWay::centreOf(int cell) const
{
    const int column = cell % columns;
    const int row = cell / columns;
    const double x = (column * cellWidth + std::min((column + 1) * cellWidth, width)) * 0.5;
    const double y = (row * cellHeight + std::min((row + 1) * cellHeight, height)) * 0.5;
    return {static_cast<float>((x - originX) / width), static_cast<float>((y - originY) / height)};
}

bool ExitWay::rockAt(int column, int row) const
{
    const std::uint64_t word
        = rock[static_cast<std::size_t>(row) * wordsFor(width) + static_cast<std::size_t>(column) / 64];
    return (word >> (column % 64) & 1) != 0;
}

// The neighbour the way runs on to: of those nearer the exit, the one that gains most per
// length moved, which is the one closest to the way's own direction. -1 at the way's end.
int ExitWay::stepDown(int cell) const
{
    const float here = distance[static_cast<std::size_t>(cell)];
    const LevelPoint centre = centreOf(cell);
    int best = -1;
    float bestGain = 0;
    for (int k = 0; k < 8; ++k) {
        const int nc = cell % columns + stepColumn[k];
        const int nr = cell / columns + stepRow[k];
        if (nc < 0 || nr < 0 || nc >= columns || nr >= rows)
            continue;
        const int next = nr * columns + nc;
        const float there = distance[static_cast<std::size_t>(next)];
        if (there < 0 || there >= here)
            continue;
        const float gain = (here - there) / distanceBetween(centre, centreOf(next));
        if (gain > bestGain) {
            bestGain = gain;
            best = next;
        }
    }
    return best;
}

NeedleAngle needleAngle(LevelPoint from, LevelPoint to)
{
    const float across = to.x - from.x;
    const float up = from.y - to.y;
    if ((across == 0 && up == 0) || !std::isfinite(across) || !std::isfinite(up))
        return {false, 0};
    const double radians = std::atan2(static_cast<double>(up), static_cast<double>(across));
    return {true, static_cast<float>(radians * degreesPerRadian)};
}
