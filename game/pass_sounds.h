#pragma once

#include "game/sound_names.h"

// One sound a pass asks for, placed where it happens on the screen.
struct SoundEvent {
    Sound sound;
    // Across the window: -1 at its left edge, 1 at its right.
    float pan;
    // Things happening beyond the play square (just below it, as a hook can anchor there)
    // sound a little quieter.
    bool outsidePlaySquare;
};

// The sounds of one pass, in the order the pass's rules asked for them: its input first,
// then its rules. Fixed in size, so that a pass never allocates for them; a pass that asks
// for more (a flurry of pointer moves over the menu) keeps the first ones.
class PassSounds {
public:
    static constexpr int capacity = 32;

    void add(const SoundEvent& event)
    {
        if (used < capacity)
            events[used++] = event;
    }
    void clear() { used = 0; }

    int size() const { return used; }
    bool empty() const { return used == 0; }
    const SoundEvent* begin() const { return events; }
    const SoundEvent* end() const { return events + used; }

private:
    SoundEvent events[capacity] = {};
    int used = 0;
};
