#pragma once

#include "game/contact_probe_cpu.h"
#include "plan/planner.h"

// The game's contact answers on the CPU, unchanged, and beside them a judgement the rules
// never see: whether the ship came within a pixel of the rock or a block in the pass.
class PlanProbe : public ContactProbe {
public:
    explicit PlanProbe(const PlanScene& scene) : exact(scene.artwork, scene.rock) {}

    void maskWalls(const ContactView& view) override { exact.maskWalls(view); }
    bool hookTouches(const ContactView& view, LevelPoint hook) override { return exact.hookTouches(view, hook); }
    bool shipTouches(const ContactView& view) override
    {
        // The grown ship holds the ship itself: where it is clear, so is the ship.
        if (!exact.shipWithin(view, 1))
            return false;
        tooNear = true;
        return exact.shipTouches(view);
    }
    void maskBlock(const ContactView& view, LevelPoint block, bool vertical) override
    {
        exact.maskBlock(view, block, vertical);
    }
    void maskShip(const ContactView& view) override { exact.maskShip(view); }
    bool pickupTouches(const ContactView& view, LevelPoint pickup) override
    {
        return exact.pickupTouches(view, pickup);
    }
    bool exitTouches(const ContactView& view, LevelPoint exit) override { return exact.exitTouches(view, exit); }

    // Set by a question that found the ship within a pixel; the caller clears it.
    bool tooNear = false;

private:
    ArtworkContactProbe exact;
};
