#pragma once

#include "game/contacts.h"

#include <cmath>
#include <vector>

// Contact answers for the rules' tests without a graphics card: a round cave, rock beyond a
// circle of radius 0.3 about the middle of the map. The ship and the hook are tested as
// squares of their quads, blocks as squares against the ship, pickups and the exit by
// distance: enough rules for states to go their own ways. Counts the passes it is asked in.
class RoundCave : public ContactProbe {
public:
    void maskWalls(const ContactView&) override
    {
        blocksMasked.clear();
        ++passesAsked;
    }
    bool hookTouches(const ContactView&, LevelPoint hook) override { return outside(hook, 0.004f); }
    bool shipTouches(const ContactView& view) override
    {
        if (outside(view.ship, shipHalf))
            return true;
        for (const LevelPoint& block : blocksMasked) {
            if (std::fabs(block.x - view.ship.x) < 2 * shipHalf && std::fabs(block.y - view.ship.y) < 2 * shipHalf)
                return true;
        }
        return false;
    }
    void maskBlock(const ContactView&, LevelPoint block, bool) override { blocksMasked.push_back(block); }
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView& view, LevelPoint pickup) override { return near(view.ship, pickup, 0.02f); }
    bool exitTouches(const ContactView& view, LevelPoint exit) override { return near(view.ship, exit, 0.02f); }

    long passesAsked = 0;

private:
    static constexpr float shipHalf = 0.01f;
    static constexpr float radius = 0.3f;

    static bool outside(LevelPoint p, float half) { return std::hypot(p.x - 0.5f, p.y - 0.5f) + half > radius; }
    static bool near(LevelPoint a, LevelPoint b, float distance) { return std::hypot(a.x - b.x, a.y - b.y) < distance; }

    std::vector<LevelPoint> blocksMasked;
};
