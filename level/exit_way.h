#pragma once

#include "level/cave.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

struct DecodedImage;

// The way to a cave's exit, for the compass: how far the exit lies from every part of the
// cave through open space the ship fits through, measured over a coarse grid of the wall
// map, and from that the point the needle aims at from wherever the ship is.
//
// Built once per cave from the decoded map after its markers were erased, as the wall
// texture has it; plain C++ over plain data, so a worker thread may build it while the cave
// loads and hand it over by moving it; once built it only answers questions. The way
// through a map that has no pixels, or no open space the ship fits in near its exit, is not
// known: the needle then aims straight at the exit. A default ExitWay knows no exit, and its
// needle no angle.

// The game's numbers the way is measured with, all in level units but the alpha.
struct WayRules {
    // Half the side of the ship's square: a cell is open where the ship's square, centred
    // anywhere in it, touches no rock.
    float shipHalf;
    // The exit counts as reached once the ship's centre is this close to it along both axes.
    float exitReach;
    // A texel whose alpha (0 to 1) reaches this is rock.
    float solidAlpha;
};

// The needle's direction on the screen in degrees: 0 points right, 90 up, 180 left and -90
// down (level y grows downwards, the screen's upwards). Not known when the ship is at the
// point aimed at.
struct NeedleAngle {
    bool known;
    float degrees;
};

class ExitWay {
public:
    ExitWay() = default;

    // Measures the way through a width by height RGBA map (4 bytes a pixel, rows from the
    // top, no gaps) to the exit at a level position. A level position p lies at map pixel
    // p x size + size / 8 on each axis, as the map parser places its markers; beyond the
    // map is rock. An exit that is not a number (the preloader's mark for a map with no
    // exit marker) gives no way, and the needle no angle.
    // With stop given, the measuring gives up (no way known) between its steps once stop
    // is set.
    static ExitWay find(const std::uint8_t* rgba, int width, int height, LevelPoint exit, const WayRules& rules,
        const std::atomic<bool>* stop = nullptr);
    static ExitWay find(
        const DecodedImage& map, LevelPoint exit, const WayRules& rules, const std::atomic<bool>* stop = nullptr);

    // Whether a way was measured: the exit lies in open space the ship fits in.
    bool known() const { return !distance.empty(); }

    // The point the needle aims at from the ship: the exit itself while a straight line to
    // it crosses no rock; otherwise the farthest point of the way, up to aimAhead along it,
    // that the ship sees in a straight line. From a spot the way does not reach (the ship
    // hard by the rock, or in a pocket cut off from the exit) the way is taken up at its
    // nearest cell. Without a way, the exit.
    LevelPoint aimFrom(LevelPoint ship) const;

    // The needle's angle from the ship towards aimFrom(ship).
    NeedleAngle needleFrom(LevelPoint ship) const;

    // Whether the straight line between two level positions crosses no rock texel, nor
    // passes one by less than half a map pixel (so that a line a rounding away is clear too).
    // Beyond the map is rock.
    bool clearLine(LevelPoint from, LevelPoint to) const;

    // How far the way reaches ahead of the ship, in level units: a good part of the view,
    // so the needle leads round bends in time and turns gradually as the ship moves on.
    static constexpr float aimAhead = 0.1f;

    // The coarse grid has about this many cells along each side of the map (a cell is at
    // least a pixel).
    static constexpr int cellsPerSide = 256;
    // From a spot the way does not reach, it is taken up at a cell the ship sees within
    // this many cells, if there is one.
    static constexpr int wayInReach = 8;

    // The way's length from the cell holding a level position to the exit, in level units;
    // negative where the way does not reach (or there is no way).
    float distanceAt(LevelPoint at) const;

private:
    void markRock(const std::uint8_t* rgba, int solid);
    std::vector<std::uint8_t> openCells(float shipHalf) const;
    void spreadFromExit(const std::vector<std::uint8_t>& open, float exitReach);
    void takeUpUnreached();
    int cellIndexAt(LevelPoint at) const;
    int wayInFrom(LevelPoint ship, int cell) const;
    LevelPoint centreOf(int cell) const;
    bool rockAt(int column, int row) const;
    // clearLine for a line in map pixels, with no margin.
    bool clearTexels(double x0, double y0, double x1, double y1) const;
    int stepDown(int cell) const;

    LevelPoint exit = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    int width = 0;
    int height = 0;
    // The map pixel of level position 0 on each axis.
    int originX = 0;
    int originY = 0;
    int cellWidth = 1;
    int cellHeight = 1;
    int columns = 0;
    int rows = 0;
    // Per cell: the way's length to the exit (negative where the way does not reach), and
    // the nearest cell it reaches (the cell itself where it does).
    std::vector<float> distance;
    std::vector<std::int32_t> nearestReached;
    // One bit a texel, rows from the top, each row in whole 64-bit words: rock.
    std::vector<std::uint64_t> rock;
};

// The angle of the direction from a level position to another, as NeedleAngle gives it;
// not known when they are the same or either is not a number.
NeedleAngle needleAngle(LevelPoint from, LevelPoint to);
