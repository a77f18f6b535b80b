#pragma once

#include "level/cave.h"

#include <cstdint>
#include <memory>

class CCSprite;
struct DecodedImage;
class WorkerPool;

// The next cave, read while the last one is played. prepare starts decoding its three
// images and parsing its map on worker threads; each pass, advance uploads a few rows of
// what has been decoded into textures of their own; load, at the moment the level's course
// loads the cave, makes it the game's: its objects go into the game's cave record and its
// textures into slots 0 and 21, with the same values loadLevelRow would give. The parsed
// objects are held aside until then, so nothing of the new cave shows any earlier.
//
// What a worker could not decode is read at load the image loader's way, with its box, in
// loadLevel's order (map, bump map, background, bump map again), and a map without its
// start or exit marker is reported after its parse, so a damaged cave is reported in the
// same pass as without the preloading, and again at every load of it. Nothing here waits
// for a worker that has not begun: load does what is left itself. Used by the thread that
// owns the OpenGL context; its workers are joined when it is destroyed.
class CavePreloader {
public:
    // maxSide: the driver's largest texture side; 0 while there is no OpenGL context yet to
    // ask, in which case setMaxSide gives it before the first advance or load, and an image
    // decoded beyond it is taken as one that did not decode.
    explicit CavePreloader(std::int32_t maxSide);
    ~CavePreloader();
    CavePreloader(const CavePreloader&) = delete;
    CavePreloader& operator=(const CavePreloader&) = delete;

    // Starts reading the cave of row (0 to 6) unless it is the one being read already, or
    // the one in the slots (see adoptLoaded); a different cave read before is dropped, so
    // that no more than two caves are held: the one in the slots and the one read.
    void prepare(int row);

    void setMaxSide(std::int32_t side) { maxSide = side; }

    // From the next cave prepared on, the reading gives way to the game's own threads (see
    // WorkerPool): once the start-up is over, what is read is read for later, and the passes
    // and their pictures come first. The cave being read goes on as it was.
    void readBehindPlay() { background = true; }

    // One pass's share of the uploads: at most rows rows of image, in the order load takes
    // them, from images whose decoding is done. Never waits.
    void advance(std::int32_t rows);

    // The cave of row into sprite and objects, as loadLevelRow(sprite, objects, row) would put it. Takes the
    // prepared cave when it is that row, finishing what is left of it; reads any other cave
    // here.
    void load(CCSprite& sprite, ::Cave& objects, int row);

    // Tells that the slots hold the cave of row, read whole, with objects as its map gave
    // them. Until another cave is loaded, a load of row only puts those objects back:
    // its textures are already in the slots, as a new read would make them. load keeps this
    // up to date itself; the loading sequence's first cave is told here.
    void adoptLoaded(int row, const ::Cave& objects);

    // Whether the map of the cave of row, being read, is done with (decoded and parsed, or
    // found not to decode).
    bool mapRead(int row) const;
    // That map once done, decoded, and not yet uploaded whole (its pixels are let go then),
    // with the start and exit it marks (not a number where it marks none): for the cave's
    // shape, so that the map is not decoded twice. Only read; null otherwise.
    std::shared_ptr<const DecodedImage> parsedMap(int row, LevelPoint& start, LevelPoint& exit) const;

    // Whether the cave of row is being read, and whether it is all decoded and uploaded.
    bool holds(int row) const;
    bool ready() const;

    // Loads that found their cave prepared but not yet whole, and loads of a cave that was
    // not prepared at all: each of them did the missing work inside its pass.
    long loadsFinishedInPass() const { return finishedInPass; }
    long loadsUnprepared() const { return unprepared; }

private:
    struct Cave;
    void discard();

    std::int32_t maxSide;
    bool background = false;
    std::unique_ptr<WorkerPool> workers;
    bool workersInBackground = false;
    std::unique_ptr<Cave> cave;
    // The cave in the slots, read whole (-1: none known), and the objects its map gave.
    int loadedRow = -1;
    std::unique_ptr<::Cave> loadedObjects;
    long finishedInPass = 0;
    long unprepared = 0;
};
