#pragma once

#include "app/game_loop.h"
#include "game/game_state.h"
#include "save/run_file.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a run's beginning and end are, as the game's state shows them; the run player holds
// runs to the same.
namespace runRules {

// The Ready sign resets the ship's speed and hook in the passes after the one it comes to
// rest in, so its click comes at least this many passes after that one.
constexpr long signClickAfterRest = 2;

// The cave (1 to 7) the state's level plays.
int caveOf(const GameState& state);
// The Ready sign stands at rest over the next cave.
bool readySignUp(const GameState& state);
// A crash starts the protection at its full length, which the next pass's scene rules begin
// to count down: a pass that leaves it full is one that cost a life.
bool lifeLostIn(const GameState& state);

} // namespace runRules

// Keeps the runs of a session: every cave played from its entry to its exit, entered from
// the title at rest or at the Ready sign at least two passes after it came to rest, with no
// pass held in between. A cave left, or entered otherwise, is not kept.
class RunRecorder {
public:
    // What a run says that its passes do not show: the game's version, the speed and guide
    // the session is played with, and each cave's map digest, by cave number (1 to 7).
    RunRecorder(std::string version, std::int32_t speed, bool guide, std::vector<std::string> mapDigests);

    // The assists the passes from now on are played with (the recorder starts with the
    // speed and guide it was made with, and the way not shown). A run records the lowest
    // speed of any of its passes, and the guide or the way as shown if they were in any.
    void setAssists(std::int32_t speedPercent, bool guideShown, bool wayShown);

    // After loop pass `pass`, held ones too: its inputs (window pixels of the 800 by 600
    // picture) and the state it left.
    void afterPass(long pass, const std::vector<InputEvent>& inputs, const GameState& state);

    // The runs finished so far, in the order they were played.
    const std::vector<RunRecord>& runs() const { return finished; }
    // The runs finished since the last take, handed over: a session of many caves keeps
    // none of them longer than its keeper needs.
    std::vector<RunRecord> takeRuns() { return std::exchange(finished, {}); }

private:
    struct Timed {
        long pass;
        InputEvent event;
    };
    void drop();

    std::string version;
    std::int32_t speed;
    bool guide;
    bool way = false;
    std::vector<std::string> mapDigests;

    // The last pass's state, as far as the next one needs it.
    bool titleAtRest = false;
    bool onTitleBefore = false;
    bool signBefore = false;
    long signAtRest = 0;
    // The last move of the pointer on the title: the hover before Play.
    bool hoverKept = false;
    Timed hover = {};

    // The run under way.
    bool recording = false;
    RunRecord run;
    std::int32_t runSpeed = 100;
    bool runGuide = false;
    bool runWay = false;
    long base = 0;
    std::vector<Timed> inputs;
    std::vector<RunRecord> finished;
};
