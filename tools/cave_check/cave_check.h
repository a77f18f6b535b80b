#pragma once

#include "game/layout.h"
#include "game/numbers.h"
#include "level/cave.h"
#include "start_drift.h"

#include <cstdint>
#include <cstdio>

// Judging whether a cave map can be played: a way from start to exit wide enough for the
// ship, walls close enough to hook, objects clear of the rock, blocks that patrol sensible
// tracks without reaching the objects, and a start from which one click of the hook can
// save the ship from the first rock it drifts into. Pure: no OpenGL.
//
// Distances are in level units (one unit is the map's side). The ship is a square 0.02
// units wide, its hook reaches 0.06 units, blocks are 0.02 wide and pickups 0.0125; a wall
// is a texel with alpha of at least 0.1 of full scale, as in the game's contact tests.

// The thresholds of the verdict, in level units unless noted.
// The narrowest point of the way must leave a ship's width of room beside the ship, so
// that it can be steered through: clearance (centre to wall) of two half-widths.
constexpr float playableClearance = 0.02f;
// The ship fits at all where the clearance reaches its half-width.
constexpr float shipHalfWidth = layout::halfSideInLevel(layout::shipScale);
// Share of the open space the ship can reach from which a wall is within hook range.
constexpr float playableHookShare = 0.85f;
// Where the ship starts, its square must clear the rock by a margin, and it must have room
// to drift to the right, the way it sets off, before its edge meets rock.
constexpr float playableStartClearance = 0.02f;
constexpr float playableStartDrift = 0.05f;
// The exit is reached, and a pickup taken, as soon as its square touches rock: their
// clearance must exceed the half-diagonal of their squares (0.0142 and 0.0089).
constexpr float playableExitClearance = 0.015f;
constexpr float playablePickupClearance = 0.01f;
// The free run through a block's marker along its axis.
constexpr float shortestBlockTrack = 0.05f;
constexpr float longestBlockTrack = 0.3f;
// Gap kept between a block's square anywhere on its sweep and the ship's square at the
// start; and between it and the exit or a pickup (which it would otherwise reach or take).
constexpr float blockStartGap = 0.01f;
constexpr float blockObjectGap = 0.005f;

// One problem each; a report holds the set in `problems`.
enum CaveProblem : unsigned {
    caveBadSize = 1u << 0, // not a square map of at least 64 pixels
    caveStartCount = 1u << 1, // not exactly one start marker
    caveExitCount = 1u << 2, // not exactly one exit marker
    caveNoWay = 1u << 3, // no way from start to exit that the ship fits through
    caveNarrowWay = 1u << 4, // the way narrows below playableClearance
    caveOpenEdge = 1u << 5, // the reachable open space touches the map's edge
    caveFarFromWalls = 1u << 6, // too little open space within hook range of a wall
    caveCrampedStart = 1u << 7, // the start is too close to rock, or has no room to drift
    caveExitOnRock = 1u << 8, // the exit is too close to rock
    cavePickupOnRock = 1u << 9, // a pickup is too close to rock
    caveBadTrack = 1u << 10, // a block's track is too short, too long or starts too tight
    caveBlockOnObject = 1u << 11, // a block's sweep reaches the start, the exit or a pickup
    caveBlockInRock = 1u << 12, // a block's track passes through opaque pixels
    caveStartOutOfReach = 1u << 13, // the first drift meets rock with no wall to hook on the way
    caveForcedCrash = 1u << 14, // no single click saves the ship from the first drift's crash
};
constexpr int caveProblemKinds = 15;

// The sentence naming one problem (a single CaveProblem bit).
const char* caveProblemText(unsigned problem);

struct CaveBlockReport {
    float x = 0.0f;
    float y = 0.0f;
    bool vertical = false;
    // The free run through the marker along the axis, the marker's pixel included.
    float track = 0.0f;
    float roomNeg = 0.0f;
    float roomPos = 0.0f;
    bool passesRock = false;
    bool reachesStart = false;
    bool reachesExit = false;
    bool reachesPickup = false;
};

struct CaveReport {
    int width = 0;
    int height = 0;
    int startMarkers = 0;
    int exitMarkers = 0;
    int pickupMarkers = 0;
    int blockMarkers = 0;
    bool wayFound = false;
    // Length of the widest way and its narrowest clearance (centre to wall).
    float wayLength = 0.0f;
    float narrowestClearance = 0.0f;
    // Share of the open space the ship can reach that lies within hook range of a wall.
    float hookShare = 0.0f;
    bool openToEdge = false;
    float startClearance = 0.0f;
    float startDrift = 0.0f;
    // The ship's first drift, as it sets off after the start-next sign and from the title.
    StartDriftReport afterSign;
    StartDriftReport fromTitle;
    float exitClearance = 0.0f;
    // The least clearance of any pickup (0 when there are none).
    float pickupClearance = 0.0f;
    // How close the way from start to exit passes the nearest pickup (-1 when there is no
    // pickup or no way).
    float pickupFromWay = -1.0f;
    int blockCount = 0;
    CaveBlockReport blocks[maxBlocks];
    unsigned problems = 0;
};

// Checks a cave. rgba is the map as decoded from its file, markers still in place, width
// by height RGBA rows from the top; level is the cave that parseLevelMap made from a copy
// of the same pixels.
CaveReport checkCave(const std::uint8_t* rgba, int width, int height, const Cave& level);

// The same, parsing a copy of the pixels itself.
CaveReport checkCaveMap(const std::uint8_t* rgba, int width, int height);

bool isPlayable(const CaveReport& report);

// The passes the ship drifts from its start with no click before it first touches rock,
// the shorter of the two ways it sets off (driftHorizon when neither meets rock).
int freeDriftPasses(const CaveReport& report);

// Writes the figures of a report and each problem, one per line.
void printCaveReport(std::FILE* out, const CaveReport& report);
