#pragma once

#include "level/cave.h"
#include "level/exit_way.h"
#include "render/quad_raster.h"

#include <atomic>
#include <memory>

struct CaveWay;
struct DecodedImage;

class WorkerPool;
class WorkItem;

// What the play ahead needs of a cave on the CPU: its rock, texel for texel as the wall
// texture holds it (the map with its markers erased), for the release guide's contact
// answers, and the way to its exit through the open space the ship fits in, for the compass.
// Beside it, the cave's runs are read for the way (game/way.h).
struct CaveShape {
    SolidMask rock;
    ExitWay exitWay;
    // The map marks its start where the ship, put there, would touch rock at once.
    bool startInRock = false;
};

// Whether the ship's square (half its side shipHalf, in level units) centred on start
// covers a rock texel of the map, as the rasterizer would: a texel counts when its centre
// lies within the square. Beyond the map's edges the texture repeats mirrored, as the
// walls are drawn, so a start wrapped across an edge meets the rock the edge reflects.
bool startTouchesRock(const SolidMask& rock, LevelPoint start, float shipHalf);

// Works out each cave's shape from its map on a worker thread of its own, apart from the
// loading of its textures, so that it is ready when the cave is entered: asked for when the
// next cave is read ahead (and for the first caves at start-up), taken when a pass enters
// the cave. A map that does not decode gives no shape: no guide, and a compass pointing
// straight at the exit. Holds the shapes of at most two caves. Used by one thread; work
// under way when it goes is stopped, not waited for.
class CaveShapes {
public:
    // maxSide: the driver's largest texture side; a larger map loads no texture, and so has
    // no shape. 0 while there is no OpenGL context yet to ask: setMaxSide then gives it
    // before the first take. rules: the game's numbers the way to the exit is measured with.
    CaveShapes(std::int32_t maxSide, const WayRules& rules);
    ~CaveShapes();
    CaveShapes(const CaveShapes&) = delete;
    CaveShapes& operator=(const CaveShapes&) = delete;

    void setMaxSide(std::int32_t side) { maxSide = side; }

    // From now on the shapes asked for are worked out by a worker that gives way to the
    // game's own threads (see WorkerPool), those under way as they were.
    void shapeBehindPlay() { background = true; }

    // Starts working out the shape of the cave of row (0 to 6) unless it is known or under
    // way already.
    void prepare(int row);

    // Starts working out the shape of the cave of row from its map as a load decoded it,
    // its markers erased by the parse, and the exit that parse found (not a number when the
    // map marks none), instead of decoding the map again; the start likewise, to tell
    // whether it lies in rock. The map is only read, and held until the shape is made.
    void prepareFrom(int row, std::shared_ptr<const DecodedImage> parsedMap, LevelPoint start, LevelPoint exit);

    // The shape of the cave of row, finished here if need be (waiting for a worker that has
    // begun it, or doing the work itself); null when its map did not decode.
    std::shared_ptr<const CaveShape> take(int row);
    // The cave's runs for the way (way.h), read on the same worker before its shape, so that
    // entering the cave reads no file; finished here if need be, as take finishes the shape.
    std::shared_ptr<const CaveWay> takeWay(int row);
    // Whether the shape of the cave of row has been asked for (and is still held).
    bool asked(int row) const;
    // Whether the work for the cave of row is done, so that taking it waits for nothing.
    bool ready(int row) const;

private:
    struct Entry;
    std::shared_ptr<Entry>& slotFor(int row);
    // A new entry for row, in the slot slotFor gives, with a worker to take its work; null
    // when the row already has one.
    Entry* startEntry(int row);
    // The workers of the shapes asked for now.
    WorkerPool& pool();

    std::int32_t maxSide;
    WayRules rules;
    // Set as the shapes go: a worker at a shape gives it up.
    std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
    bool background = false;
    std::unique_ptr<WorkerPool> workers;
    std::unique_ptr<WorkerPool> backgroundWorkers;
    // The last two caves asked for, the newest second.
    std::shared_ptr<Entry> entries[2];
};
