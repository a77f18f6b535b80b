#pragma once

#include "app/game_loop.h"

#include <iosfwd>
#include <string>
#include <vector>

// An input script for the replay tool: one event per line,
//   FRAME move X Y | FRAME click X Y | FRAME release X Y | FRAME key KEY | FRAME escape
//   | FRAME close | FRAME blur | FRAME focus
// with FRAME the pass from 1 (held ones counted too, while the game is paused or the
// options panel holds it) and X, Y window pixels (y downwards), each within a million of 0. A click presses a button,
// release lets it go (the options panel's sliders follow the pointer between them); KEY is
// o, up, down, left or right, the keys of the options panel; blur and focus are the window
// losing and regaining the focus. Blank lines and lines starting with # are skipped.
struct ScriptedInput {
    // The line's FRAME: the pass it is given in.
    long pass;
    InputEvent event;
};

struct ReplayScript {
    // In file order, which is also the order within a pass.
    std::vector<ScriptedInput> inputs;
};

// Reads a whole script. On the first malformed line returns false and describes it in
// error ("line N: ...").
bool parseReplayScript(std::istream& in, ReplayScript& script, std::string& error);

// One event as a line of a script, its coordinates exactly: a recorded session (a random
// player's, say) replays as a script.
std::string scriptLine(long pass, const InputEvent& event);

// Hands out the inputs of each pass in order; passes must be asked for in rising order.
class ScriptCursor {
public:
    explicit ScriptCursor(const ReplayScript& script) : script(script) {}
    void inputsFor(long pass, std::vector<InputEvent>& out);

private:
    const ReplayScript& script;
    std::size_t next = 0;
};
