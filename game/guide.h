#pragma once

#include "game/contacts.h"
#include "game/game_state.h"
#include "game/numbers.h"

#include <deque>
#include <optional>

// The release guide: the ship's next passes, played ahead on a copy of the state with the
// game's own step, so that a player sees where a click sends the ship before making it.
//
// Which future: while the rope holds, the one a click at the pointer makes in the next pass
// (the rope let go and a new hook fired towards the pointer); otherwise the one with no
// input at all. Apart from that one click the future has none: no Escape, no loss of focus.
// It is followed for at most guidePasses passes and ends at the first pass whose contact
// tests find the ship touching rock or a block, or where the cave's course moves on (the
// exit reached, play left, a cave entered), beyond which it would not be the same cave.
//
// The contact questions are the given probe's: the game's are answered on the CPU from the
// cave's artwork, exactly as the graphics card answers them. The no-click future is kept
// from one pass to the next while the pass just run is the one it foresaw, so that a drift
// costs one pass ahead per pass.
constexpr int guidePasses = rules::guidePasses;

// A click's place, as the game's inputs give it: pixels of the 800 by 600 picture, counted
// upwards from its bottom edge.
struct PointerPlace {
    float x;
    float y;
};

struct GuideFuture {
    // The ship's place after each pass of the future, the first being the next pass.
    int count = 0;
    LevelPoint ship[guidePasses] = {};
    // The future's first contact, in passes from now (1 to guidePasses; the ship is then at
    // ship[contactIn - 1]); 0 for none.
    int contactIn = 0;
    // Whether the future begins with a click at the pointer.
    bool clicks = false;
};

class ReleaseGuide {
public:
    // The future of state, just after a pass; pointer: where a click would land, none when
    // the pointer has not been seen. Returns what forget or the next call replaces.
    const GuideFuture& foresee(const GameState& state, std::optional<PointerPlace> pointer, ContactProbe& probe);
    // Drops what is kept: nothing is foreseen (the guide turned off, a new game).
    void forget();

    const GuideFuture& future() const { return shown; }

private:
    void extendDrift(const GameState& now, ContactProbe& probe);
    void copyDrift();

    // The drift's states after each of its passes, the next pass first, and how it ended.
    std::deque<GameState> drift;
    bool driftEnded = false;
    int driftContactIn = 0;
    GuideFuture shown;
};

// While the rope holds, the guide shows where a click sends the ship.
inline bool ropeHolds(const GameState& state)
{
    return state.hookActive && state.ropeLength > 0;
}
