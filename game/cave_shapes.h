#pragma once

#include "level/cave.h"
#include "level/exit_way.h"
#include "render/quad_raster.h"

#include <memory>

class WorkerPool;
class WorkItem;

// What the play ahead needs of a cave on the CPU: its rock, texel for texel as the wall
// texture holds it (the map with its markers erased), for the release guide's contact
// answers, and the way to its exit through the open space the ship fits in, for the compass.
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
// straight at the exit. Holds the shapes of at most two caves. Used by one thread.
class CaveShapes {
public:
    // maxSide: the driver's largest texture side; a larger map loads no texture, and so has
    // no shape. rules: the game's numbers the way to the exit is measured with.
    CaveShapes(std::int32_t maxSide, const WayRules& rules);
    ~CaveShapes();
    CaveShapes(const CaveShapes&) = delete;
    CaveShapes& operator=(const CaveShapes&) = delete;

    // Starts working out the shape of the cave of row (0 to 6) unless it is known or under
    // way already.
    void prepare(int row);

    // The shape of the cave of row, finished here if need be (waiting for a worker that has
    // begun it, or doing the work itself); null when its map did not decode.
    std::shared_ptr<const CaveShape> take(int row);

private:
    struct Entry;
    std::shared_ptr<Entry>& slotFor(int row);

    std::int32_t maxSide;
    WayRules rules;
    std::unique_ptr<WorkerPool> workers;
    // The last two caves asked for, the newest second.
    std::shared_ptr<Entry> entries[2];
};
