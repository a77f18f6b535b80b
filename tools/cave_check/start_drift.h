#pragma once

#include "game/numbers.h"
#include "level/cave.h"

#include <cstdint>
#include <vector>

// The first seconds of a cave: the ship drifting from its start, the first rock in its way,
// and whether one click of the hook can save it from that rock.
//
// Every pass is the game's own: the input, the motion step, the play scene's rules and the
// contact rules, with the game's numbers. Only the contact questions, which the game asks
// of the graphics card against the artwork, are answered here from the map's wall texels
// under the squares of the ship's and the hook's quads; the ship's artwork is rounder than
// its square, so contacts are found a little early. Moving blocks are left out: no block
// may reach the start (the checker's block rules).

// The opaque texels of a square map, with a table of running sums so that a square of any
// size is tested in constant time.
class WallMask {
public:
    // wall holds 1 for a wall texel, size by size, rows from the top.
    WallMask(const std::vector<std::uint8_t>& wall, int size);

    // Whether any wall texel lies under an axis-aligned square of half-width half (level
    // units) centred at a level position. Outside the map counts as wall.
    bool touches(float x, float y, float half) const;

    // Whether the texel at (column, row) is wall.
    bool wallAt(int column, int row) const;

    int size() const { return side; }
    // The pixel column or row of level coordinate 0.
    int origin() const { return offset; }

private:
    int side;
    int offset;
    // (side + 1) squared running sums: sums[r][c] counts the wall texels above row r and
    // left of column c.
    std::vector<std::int32_t> sums;
};

// How the ship sets off. After a level is completed the start-next sign holds it, and the
// click that dismisses the sign lets it go from rest at the start velocity. When play
// begins from the title, the ship has already drifted while the title slid away, and the
// low-speed boost ran while the scene slid in: it sets off a little right of the start at
// full drifting speed, and the first rock comes sooner.
enum class StartKind { afterSign, fromTitle };

// One click of the hook during the drift, and what it does.
struct StartRescue {
    bool found = false;
    // The play pass of the click and the pointer's window pixel (y downwards, as the
    // replay scripts give it; the ship is drawn at 300, 300).
    int clickPass = -1;
    int pointerX = 0;
    int pointerY = 0;
    // The pass the hook takes hold, the rope's length, and the first pass the rope pulls
    // the ship round.
    int anchorPass = -1;
    float rope = 0.0f;
    int pullPass = -1;
    // The first pass the swinging ship touches rock, or -1 when it does not within the
    // passes followed (it swings on, or reaches the exit).
    int nextContact = -1;
};

struct StartDriftReport {
    // Play passes until the ship, left alone, first touches rock; -1 when it does not
    // within driftHorizon passes or reaches the exit first.
    int contactPass = -1;
    // The first pass of that drift from which a hook fired at rock off the line of travel
    // (not within hookSideAngle of straight ahead) reaches it before the contact; -1 none.
    int hookablePass = -1;
    // Passes from that point to the contact.
    int hookableLead = 0;
    // Passes from the start on during which rock lies within hook reach both straight
    // above and straight below the ship: a newcomer's first click, up or down, finds rock.
    int rockAboveAndBelowPasses = 0;
    StartRescue rescue;
};

// The drift is followed for at most this many play passes (a minute).
constexpr int driftHorizon = rules::passesPerSecond * 60;

// The passes a drift runs before its first contact (contactPass, -1 for none within the
// horizon): driftHorizon when it has none.
constexpr int passesBeforeContact(int contactPass)
{
    return contactPass < 0 ? driftHorizon : contactPass;
}
// Rock within this angle of the direction of travel is straight ahead: a rope anchored
// there does not turn the ship before it arrives.
constexpr float hookSideAngleDegrees = 30.0f;
// A click saves the ship when the rope takes over from the drift before the contact and
// holds the ship clear of rock for a second, time to line up the next shot, and past the
// pass at which the drift alone would have met rock: the click must not trade the crash
// ahead for an earlier one. A swing that long turns the ship through a good 60 degrees on
// any rope the hook can make.
constexpr int rescueHoldPasses = rules::passesPerSecond;
constexpr int rescueBeyondContact = 10;
// A player needs a moment to see which way the ship goes, and cannot time a click to the
// pass: the saving click comes no sooner than a fifth of a second into the drift, and the
// same click still saves the ship when made up to four passes later.
constexpr int rescueEarliestClick = 9;
constexpr int rescueTimingSlack = 5;
// A saving click is followed this far to tell when the swing would end.
constexpr int rescueFollowPasses = rules::passesPerSecond * 10;

// The passes the ship drifts from start, left alone, before it first touches rock:
// driftHorizon when it does not within that, or reaches the exit first.
int freeDrift(const WallMask& mask, LevelPoint start, LevelPoint exit, StartKind kind);

// Follows the ship's drift from start and searches for one click that saves it (the
// earliest such click is reported). exit is the exit's position (reaching it ends the
// drift).
StartDriftReport checkStartDrift(const WallMask& mask, LevelPoint start, LevelPoint exit, StartKind kind);
