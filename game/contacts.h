#pragma once

#include "level/cave.h"

// The contact tests that end every play pass: the questions asked of the picture's pixels,
// and the rules that act on the answers.
//
// A question places an object the way the picture does: at its level position's offset
// from a ship position, with the ship itself at sceneOffsetX across and 0 up. The mask grows
// as the section runs (walls, then the blocks near the ship, then the ship), so a later
// question also counts what was added before it.

// Where the picture puts the ship when a question is asked.
struct ContactView {
    float sceneOffsetX;
    LevelPoint ship;
    float aspect;
};

// Answers the contact questions. The game answers them on the graphics card against the
// artwork (GlContactProbe); the cave checker over its wall map; tests from a script.
class ContactProbe {
public:
    virtual ~ContactProbe() = default;

    // Starts the pass's mask with the cave's walls, seen from view.ship.
    virtual void maskWalls(const ContactView& view) = 0;
    // Whether the hook at level position hook touches the mask.
    virtual bool hookTouches(const ContactView& view, LevelPoint hook) = 0;
    // Whether the ship touches the mask.
    virtual bool shipTouches(const ContactView& view) = 0;
    // Adds a block to the mask.
    virtual void maskBlock(const ContactView& view, LevelPoint block, bool vertical) = 0;
    // Adds the ship to the mask.
    virtual void maskShip(const ContactView& view) = 0;
    virtual bool pickupTouches(const ContactView& view, LevelPoint pickup) = 0;
    virtual bool exitTouches(const ContactView& view, LevelPoint exit) = 0;
};

// What the contact tests of one pass did.
struct ContactEvents {
    // The hook took hold and the rope holds (not dropped as too short, not released).
    bool anchored = false;
    // A flying hook went out of range and was called back.
    bool released = false;
    // A life was lost against rock, or against a block.
    bool crashedOnWall = false;
    bool crashedOnBlock = false;
    // A new contact with rock bounced the ship.
    bool bounced = false;
    // The ship touched rock, or after the bounce rock or a block, whether or not it cost a
    // life: what the release guide looks ahead for.
    bool touched = false;
    int pickupsTaken = 0;
};

// Only objects centred inside the play square, and from a little below the screen up to
// its top edge, are tested.
bool withinContactWindow(float offsetX, float offsetY, float aspect);
