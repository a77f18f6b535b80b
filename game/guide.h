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
// Beside it, the futures that make a choice readable: while the rope holds, the swing if
// the player holds on (no input at all) and, along it, the passes in which letting go
// would come through untouched (the release stretch); while it does not, where a hook
// fired at the pointer would anchor, or that it falls short.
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

// Where a hook fired by a click at the pointer in the next pass would go, while the rope does
// not hold.
struct HookStrike {
    // Passes from now to the pass whose contact tests anchor it (1 to guidePasses); 0 when
    // it does not anchor within them.
    int anchorsIn = 0;
    // Where it anchors; or, when it falls short (called back out of reach, or a rope too
    // short to hold), where it was when it did.
    LevelPoint at = {};
    bool fallsShort = false;
};

// Along the held swing, which passes a click at the pointer may come in and leave the ship
// untouched for guidePasses passes. good[k] is for a click in the pass after k passes of
// holding on (k = 0: the next pass), for k up to count; whole once every k is judged.
struct ReleaseStretch {
    int count = 0;
    bool whole = false;
    bool good[guidePasses + 1] = {};
};

class ReleaseGuide {
public:
    // The future of state, just after a pass; pointer: where a click would land, none when
    // the pointer has not been seen. Returns what forget or the next call replaces.
    const GuideFuture& foresee(const GameState& state, std::optional<PointerPlace> pointer, ContactProbe& probe);
    // Drops what is kept: nothing is foreseen (the guide turned off, a new game).
    void forget();

    const GuideFuture& future() const { return shown; }
    // While the rope holds, the swing if no click comes; empty otherwise.
    const GuideFuture& heldSwing() const { return held; }
    // While the rope does not hold, the hook a click at the pointer would fire.
    const HookStrike& strike() const { return struck; }
    // While the rope holds, the last whole release stretch, moved on with the swing.
    const ReleaseStretch& releaseStretch() const { return stretch; }
    // The passes ahead judging the release stretch may take in one call: two clicks'
    // futures, each at most guidePasses long, so that it costs no more than the guide
    // itself; a whole stretch takes a few passes to judge where most clicks meet rock soon,
    // about a second where none does.
    static constexpr int stretchBudget = 2 * guidePasses;
    // How long the last call spent judging the release stretch, in microseconds.
    long stretchMicroseconds() const { return stretchTime; }

private:
    void extendDrift(const GameState& now, ContactProbe& probe);
    void copyDrift(GuideFuture& into) const;
    void foreseeStrike(const GameState& state, PointerPlace pointer, ContactProbe& probe);
    void judgeStretch(PointerPlace pointer, ContactProbe& probe);
    void forgetStretch();

    // The drift's states after each of its passes, the next pass first, and how it ended.
    std::deque<GameState> drift;
    bool driftEnded = false;
    int driftContactIn = 0;
    GuideFuture shown;
    GuideFuture held;
    HookStrike struck;
    // The stretch shown, and the one being judged for the pointer it was begun with: verdicts
    // 0 unknown, 1 good, 2 touches; index k as in ReleaseStretch.
    ReleaseStretch stretch;
    std::deque<unsigned char> judged;
    PointerPlace judgedFor = {-1, -1};
    long stretchTime = 0;
};

// While the rope holds, the guide shows where a click sends the ship.
inline bool ropeHolds(const GameState& state)
{
    return state.hookActive && state.ropeLength > 0;
}

// The level point under a place of the picture, the ship being where the state's scene
// puts it.
LevelPoint pointerInLevel(const GameState& state, PointerPlace pointer);

// What the sight over the pointer shows: whether a hook there would touch rock (the
// probe's walls), and if so whether that rock lies within the hook's reach of the ship.
SightKind sightOver(const GameState& state, PointerPlace pointer, ContactProbe& probe);
