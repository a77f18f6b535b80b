#pragma once

#include "app/game_loop.h"

#include <cstdint>
#include <vector>

// Random input for long soak runs: a player who never tires, moving the pointer, clicking
// and pressing Escape, the same every time for the same seed. Half of the pointer's moves
// land on the menu items, the signs' buttons or near the ship, so that the menus, the
// dialogs and play are all reached; the rest go anywhere in the window. Clicks happen where
// the pointer is, after any move of the same pass, as with a real mouse.
//
// The one click it never makes is Yes on the quit sign over the title menu, which would
// end the program and with it the run; Yes on the quit sign in play is fair game. It
// judges by what the last pass showed, so a script's input earlier in the same pass that
// raises the quit sign is not taken into account.
class RandomInput {
public:
    explicit RandomInput(std::uint32_t seed);

    // What the game showed after the last pass: whether the quit sign is over the title.
    void observe(bool inMenu, bool quitDialogOpen);

    // The inputs of the next pass: at most one move, then one click (a press and its
    // release), then one Escape.
    void inputsFor(std::vector<InputEvent>& out);

private:
    std::uint32_t next();
    // Uniform in [0, range).
    std::uint32_t below(std::uint32_t range);
    float between(float low, float high);
    void movePointer();

    std::uint64_t state;
    float pointerX = 400;
    float pointerY = 300;
    bool quitSignOverMenu = false;
};
