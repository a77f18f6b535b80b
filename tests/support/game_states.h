#pragma once

#include "game/game_state.h"
#include "game/pass.h"
#include "game/pass_rules.h"

#include <vector>

// Named states for the rules' tests: each is a state the game reaches, so a test sets only
// what its case is about.
namespace states {

// The title at rest (the title in place, no sign, nothing hovered), a fresh game: nine
// lives at level 1.
GameState onTitle();

// Play with the scene in place: no sign, the ship at rest at ship with its hook stowed, nine
// lives at level 1, an empty cave.
GameState inPlayAt(LevelPoint ship);

// inPlayAt with the hook anchored at anchor, the rope as long as the distance between them.
GameState onRope(LevelPoint ship, LevelPoint anchor);

} // namespace states

// Caves for the rules' tests: entering the cave of a row puts caves[row] in place and notes
// the row. Rows with no cave given enter an empty cave that keeps the last start and exit,
// as a map without markers does.
class FixtureCaves : public CaveSource {
public:
    void load(int row, Cave& cave) override;

    Cave caves[7] = {};
    bool given[7] = {};
    std::vector<int> entered;
};

// One pass under way, for running the rules one at a time the way a pass does; what they
// hand the shell collects in out.
struct RuleRun {
    explicit RuleRun(GameState& state) : pass{state, out, caves} {}
    RuleRun(const RuleRun&) = delete;
    RuleRun& operator=(const RuleRun&) = delete;

    PassOutcome out;
    FixtureCaves caves;
    Pass pass;
};

// The rules of one pass in the game's order, the inputs and the contact tests left out: the
// motion step, then the title's, the menu slide's or the scene's rules and the level's
// course. For tests of the course, which set what a contact would set themselves.
void runPassWithoutContacts(Pass& pass);
