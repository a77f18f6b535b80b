#pragma once

#include "cave_graph.h"
#include "cave_layout.h"

#include <vector>

namespace gen {

// Where the ship starts. It sets off drifting to the right with no way to steer but the
// hook, so the start must not doom it: somewhere along that first drift, before it meets
// rock, a wall above or below must be close enough to hook and swing from. The candidate
// spots in the start's room are ranked by how well they offer that, and the first from
// which the game's own motion shows a long enough drift with no click and then one click
// saving the ship, both after the start-next sign and when play begins from the title, is
// taken.

struct StartChoice {
    CavePixel spot{};
    // False when no spot in the room passed; spot is then the best-ranked one.
    bool saved = false;
};

// Chooses the start within reach pixels of centre; least is the clearance it keeps from
// rock, and leastFreeDrift the passes the ship must drift, set off either way, before it
// first touches rock. layout.exit must already be placed (reaching it ends a drift).
StartChoice chooseStart(const CaveLayout& layout, Vec centre, float reach, float least, int leastFreeDrift);

// Where a room has no such spot, a pillar can make one: raised above or below one of the
// longest drifts in the room, ahead of the ship, it gives the hook something to swing
// round; failing that, one in the middle of the room's widest part. The places (centres)
// for a pillar of the given radius, best first; the caller raises one and chooses the start
// again.
std::vector<Vec> startPillarPlaces(const CaveLayout& layout, Vec centre, float reach, float least, float radius);

} // namespace gen
