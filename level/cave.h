#pragma once

#include <cstdint>

// A position in level units: one unit is the side of the cave map, x grows to the right
// and y downwards.
struct LevelPoint {
    float x;
    float y;
};

constexpr int maxBlocks = 100;
constexpr int maxPickups = 100;

// A block patrolling one axis: it steps by (velX, velY) each pass and turns back once the
// room ahead of it runs out (moving_blocks.h). Exactly one of the steps is non-zero.
struct MovingBlock {
    float x;
    float y;
    float velX;
    float velY;
    // The room left behind it and ahead of it along its axis, in level units.
    float roomNeg;
    float roomPos;

    // Vertical blocks and horizontal ones look different and are tested with their own
    // artwork.
    bool vertical() const { return velX == 0; }
};

// The objects of the loaded cave, as its map marks them: a plain value, so a copy of the
// game's state carries its own blocks and pickups. Fixed arrays with counts; entries beyond
// a count are left as they were and mean nothing.
struct Cave {
    LevelPoint start = {};
    LevelPoint exit = {};
    std::int32_t blockCount = 0;
    MovingBlock blocks[maxBlocks] = {};
    std::int32_t pickupCount = 0;
    // (0, 0) marks an entry that is taken (or that the map placed at the corner, which the
    // game treats the same).
    LevelPoint pickups[maxPickups] = {};

    bool pickupTaken(int i) const { return pickups[i].x == 0 && pickups[i].y == 0; }
    void takePickup(int i) { pickups[i] = {0, 0}; }
    int pickupsLeft() const
    {
        int left = 0;
        for (int i = 0; i < pickupCount; ++i)
            left += pickupTaken(i) ? 0 : 1;
        return left;
    }
};
