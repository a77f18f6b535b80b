#include "game/cave_shapes.h"

#include "game/way.h"
#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/map_parser.h"
#include "level/worker_pool.h"
#include "platform/paths.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

struct CaveShapes::Entry {
    // Written by whoever runs the item, read once it is finished; held apart from the entry
    // so that a worker still at it when the entry is dropped writes into memory of its own.
    struct Result {
        std::shared_ptr<const CaveShape> shape;
        // The map's size, set against the driver's largest texture side once it is known.
        std::int32_t width = 0;
        std::int32_t height = 0;
        // The cave's runs, for the way; read beside the shape, never null once finished.
        std::shared_ptr<const CaveWay> way;
    };

    int row = -1;
    std::shared_ptr<Result> result = std::make_shared<Result>();
    std::shared_ptr<WorkItem> item;
};

namespace {

// The shape of a map whose markers are erased, with its exit; null once stop is set.
std::shared_ptr<const CaveShape> shapeOf(
    const DecodedImage& map, LevelPoint start, LevelPoint exit, const WayRules& rules, const std::atomic<bool>& stop)
{
    auto shape = std::make_shared<CaveShape>();
    shape->rock = SolidMask(map.pixels.data(), map.width, map.height, rules.solidAlpha);
    if (stop.load())
        return nullptr;
    shape->startInRock = !std::isnan(start.x) && startTouchesRock(shape->rock, start, rules.shipHalf);
    shape->exitWay = ExitWay::find(map, exit, rules, &stop);
    if (stop.load())
        return nullptr;
    return shape;
}

std::shared_ptr<const CaveShape> workOut(
    const std::string& mapPath, std::uint32_t maxSide, const WayRules& rules, const std::atomic<bool>& stop)
{
    DecodedImage map;
    if (!decodePngFile(mapPath, maxSide, map, &stop))
        return nullptr;
    // The markers are erased from the pixels as the load erases them from the texture; the
    // exit is the one this map marks, or none.
    Cave objects;
    const float unmarked = std::numeric_limits<float>::quiet_NaN();
    objects.exit = {unmarked, unmarked};
    const MapMarks marks = parseLevelMap(map.pixels.data(), map.width, map.height, objects);
    return shapeOf(map, marks.start ? objects.start : LevelPoint{unmarked, unmarked}, objects.exit, rules, stop);
}

// Where a cave's runs and its map lie, found here: a worker reads no environment.
struct WayPaths {
    std::int32_t cave;
    std::string titleRun;
    std::string signRun;
    std::string map;
};

WayPaths wayPathsOf(int row)
{
    const std::string cave = "cave" + std::to_string(row + 1);
    return {row + 1, resourcePath(cave + ".run"), resourcePath(cave + "-sign.run"),
        resourcePath(std::string(levelImages[row].map) + ".png")};
}

std::shared_ptr<const CaveWay> readWay(const WayPaths& paths)
{
    return std::make_shared<const CaveWay>(readCaveWay(paths.cave, paths.titleRun, paths.signRun, paths.map));
}

// The texel a column or row beyond the map shows, the texture repeating mirrored.
int mirrored(int at, int size)
{
    const int period = 2 * size;
    int within = at % period;
    if (within < 0)
        within += period;
    return within < size ? within : period - 1 - within;
}

} // namespace

bool startTouchesRock(const SolidMask& rock, LevelPoint start, float shipHalf)
{
    const int width = rock.width();
    const int height = rock.height();
    if (width <= 0 || height <= 0)
        return false;
    // The map parser's margin: a size / 8, in integer arithmetic.
    const double originX = static_cast<double>(static_cast<std::int64_t>(width) * 256 / 2048);
    const double originY = static_cast<double>(static_cast<std::int64_t>(height) * 256 / 2048);
    const double left = (static_cast<double>(start.x) - shipHalf) * width + originX;
    const double right = (static_cast<double>(start.x) + shipHalf) * width + originX;
    const double top = (static_cast<double>(start.y) - shipHalf) * height + originY;
    const double bottom = (static_cast<double>(start.y) + shipHalf) * height + originY;
    // The texels whose centres lie within: from the first centre at or after the near side
    // to the last at or before the far one.
    const auto first = [](double from) { return static_cast<int>(std::ceil(from - 0.5)); };
    const auto last = [](double to) { return static_cast<int>(std::floor(to - 0.5)); };
    for (int row = first(top); row <= last(bottom); ++row) {
        for (int column = first(left); column <= last(right); ++column) {
            if (rock.solid(mirrored(column, width), mirrored(row, height)))
                return true;
        }
    }
    return false;
}

CaveShapes::CaveShapes(std::int32_t maxSide, const WayRules& rules) : maxSide(maxSide), rules(rules)
{}

// A shape nobody will take is not worth waiting for: the worker gives up the one it is at
// (its decode at the next row), and work nobody has begun is dropped with its entry.
CaveShapes::~CaveShapes()
{
    stopping->store(true);
    workers.reset();
    backgroundWorkers.reset();
}

std::shared_ptr<CaveShapes::Entry>& CaveShapes::slotFor(int row)
{
    for (std::shared_ptr<Entry>& entry : entries) {
        if (entry && entry->row == row)
            return entry;
    }
    // The older of the two makes room.
    entries[0] = std::move(entries[1]);
    entries[1].reset();
    return entries[1];
}

CaveShapes::Entry* CaveShapes::startEntry(int row)
{
    std::shared_ptr<Entry>& entry = slotFor(row);
    if (entry)
        return nullptr;
    entry = std::make_shared<Entry>();
    entry->row = row;
    return entry.get();
}

WorkerPool& CaveShapes::pool()
{
    std::unique_ptr<WorkerPool>& chosen = background ? backgroundWorkers : workers;
    if (!chosen)
        chosen = std::make_unique<WorkerPool>(1, background);
    return *chosen;
}

void CaveShapes::prepare(int row)
{
    Entry* entry = startEntry(row);
    if (!entry)
        return;
    const auto side = static_cast<std::uint32_t>(maxSide > 0 ? maxSide : INT_MAX);
    // The path is made here: a worker reads no environment and no shared state.
    entry->item = std::make_shared<WorkItem>(
        [into = entry->result, path = resourcePath(std::string(levelImages[row].map) + ".png"), side, rules = rules,
            stop = stopping, way = wayPathsOf(row)] {
            into->way = readWay(way);
            into->shape = workOut(path, side, rules, *stop);
            if (into->shape) {
                into->width = into->shape->rock.width();
                into->height = into->shape->rock.height();
            }
        });
    pool().post(entry->item);
}

void CaveShapes::prepareFrom(int row, std::shared_ptr<const DecodedImage> parsedMap, LevelPoint start, LevelPoint exit)
{
    Entry* entry = startEntry(row);
    if (!entry)
        return;
    entry->result->width = parsedMap->width;
    entry->result->height = parsedMap->height;
    entry->item = std::make_shared<WorkItem>([into = entry->result, map = std::move(parsedMap), start, exit,
                                                 rules = rules, stop = stopping, way = wayPathsOf(row)] {
        into->way = readWay(way);
        into->shape = shapeOf(*map, start, exit, rules, *stop);
    });
    pool().post(entry->item);
}

std::shared_ptr<const CaveShape> CaveShapes::take(int row)
{
    prepare(row);
    const std::shared_ptr<Entry>& entry = slotFor(row);
    entry->item->finish();
    const Entry::Result& result = *entry->result;
    // A map decoded before the driver's limit was known, and beyond it, loads no texture.
    if (maxSide > 0 && (result.width > maxSide || result.height > maxSide))
        return nullptr;
    return result.shape;
}

bool CaveShapes::asked(int row) const
{
    for (const std::shared_ptr<Entry>& entry : entries) {
        if (entry && entry->row == row)
            return true;
    }
    return false;
}

bool CaveShapes::ready(int row) const
{
    for (const std::shared_ptr<Entry>& entry : entries) {
        if (entry && entry->row == row)
            return entry->item->done();
    }
    return false;
}

std::shared_ptr<const CaveWay> CaveShapes::takeWay(int row)
{
    prepare(row);
    const std::shared_ptr<Entry>& entry = slotFor(row);
    entry->item->finish();
    return entry->result->way;
}
