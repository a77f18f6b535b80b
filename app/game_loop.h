#pragma once

#include <functional>
#include <vector>

class CCGame;

namespace sf {
class RenderWindow;
}

// One input as the window gives it: pointer positions in client pixels, y downwards.
enum class InputKind { move, click, escape, close };

struct InputEvent {
    InputKind kind;
    float x = 0;
    float y = 0;
};

// Hands one input to the game the way the loop does: the pointer's y is turned upwards
// from the bottom edge (600 - y, whatever the real client height), any click fires, Escape
// raises the quit sign. Close is the loop's own business and is ignored here.
void deliverInput(CCGame& game, const InputEvent& event);

// Ways to watch or drive the loop, for the replay tool; the game itself runs with none.
struct LoopHooks {
    // When set, replaces the pointer: the inputs of a pass, by its number from 1. The
    // window's own events are still drained (and ignored but for the close button).
    std::function<void(long pass, std::vector<InputEvent>& inputs)> scriptedInput;
    // After runFrame, before the frame is presented (also after the frame that ends the
    // program, which is never presented).
    std::function<void(long pass, const CCGame& game)> afterFrame;
    // Asked after each pass; true ends the loop with status 0.
    std::function<bool(long pass)> stopAfter;
    // Time spent per pass, microseconds: events, update, runFrame, presenting.
    std::function<void(long pass, long events, long update, long frame, long present)> timing;
};

// Runs passes until the window is closed or a frame ends the program, and returns the
// exit status (0). Each pass hands the pending inputs to the game, then runs update,
// runFrame and presents the frame. Presentation is paced (45 frames per second) from the
// first frame after the start-up on, when limitFrameRate is set.
int runGameLoop(sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks, bool limitFrameRate);

struct GameOptions {
    bool limitFrameRate = true;
    // Message boxes in a window of their own; otherwise they only reach standard error
    // and are answered at once.
    bool messageWindows = true;
    LoopHooks hooks;
};

// The whole program: checks for a display, opens the window, paints the loading line,
// creates the game and runs the loop. Returns the exit status: 0, or 1 without a display.
int runGame(const GameOptions& options);
