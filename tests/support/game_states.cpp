/*
 * Builds test states in layers: onRope starts from inPlayAt, which starts from a default
 * GameState, and each sets only what differs. runPassWithoutContacts then steps such a state, and
 * FixtureCaves stands in as the source of caves.
 */
#include "support/game_states.h"

#include "game/numbers.h"

#include <cmath>

namespace states {

GameState onTitle()
{
    GameState state;
    state.phase.mode = Mode::title;
    state.menuSlide = 0;
    return state;
}

GameState inPlayAt(LevelPoint ship)
{
    GameState state;
    state.phase.mode = Mode::play;
    state.menuSlide = rules::menuSlideAway;
    state.slideState = slide::still;
    state.slideOffset = 0;
    state.sceneOffsetX = state.aspect - 1;
    state.shipX = ship.x;
    state.shipY = ship.y;
    state.hookX = ship.x;
    state.hookY = ship.y;
    return state;
}

GameState onRope(LevelPoint ship, LevelPoint anchor)
{
    GameState state = inPlayAt(ship);
    state.hookActive = true;
    state.hookX = anchor.x;
    state.hookY = anchor.y;
    // Matches the straight distance, so the rope starts taut: an anchor 0.3 across and 0.4 up
    // gives 0.5.
    state.ropeLength = std::hypot(anchor.x - ship.x, anchor.y - ship.y);
    return state;
}

} // namespace states

void FixtureCaves::load(int row, Cave& cave)
{
    entered.push_back(row);
    if (row >= 0 && row < 7 && given[row]) {
        cave = caves[row];
        return;
    }
    // Only the counts are cleared, so the start and exit already in cave stay. Rows outside 0 to 6
    // end here too.
    cave.blockCount = 0;
    cave.pickupCount = 0;
}

void runPassWithoutContacts(Pass& pass)
{
    update(pass.state);
    if (onTitle(pass.state.phase)) {
        runTitlePass(pass);
    } else if (pass.state.menuSlide < rules::menuSlideAway) {
        runMenuSlidePass(pass);
    } else {
        runSceneRules(pass);
        runLevelFlow(pass);
    }
}
