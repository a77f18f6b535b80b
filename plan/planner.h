#pragma once

#include "game/contact_probe_cpu.h"
#include "game/game_state.h"
#include "game/numbers.h"
#include "level/cave.h"
#include "level/exit_way.h"

#include <cstdint>
#include <string>
#include <vector>

// The planner: plays a cave from its start to its exit with the game's own step (runPass)
// and the CPU's contact answers, choosing only in which passes to click and where the
// pointer is. It carries no rule of its own; what it adds is judgement: a run a person can
// follow has few clicks, time between them, and for each click a window of passes in which
// the same click still brings the ship through untouched to the next one. Along the run the
// ship keeps at least a pixel of the contact canvas from rock and blocks, so that a card
// that rounds a little otherwise still meets the same answers.
//
// Plain C++ over decoded images: no display, no files but those loadPlanScene reads.

// What a cave is played against: the artwork and the rock as the game holds them, the
// cave's objects as its map marks them, and its way to the exit (the compass's) to guide
// the search.
struct PlanScene {
    int caveNumber = 1;
    ContactArtwork artwork;
    SolidMask rock;
    Cave cave;
    ExitWay way;
};

// Reads cave number's map and the objects' artwork from a resources folder, as the game
// reads them; false with the reason in error when an image does not decode or the map marks
// no start or no exit.
bool loadPlanScene(const std::string& folder, int caveNumber, PlanScene& scene, std::string& error);

// The two ways into a cave: from the title (Play clicked with the title at rest, the ship
// drifting while the title rises away), or at the Ready sign, clicked two passes after the
// cave has come to rest, that click's pass being pass 0.
enum class PlanEntry { title, sign };

struct PlanOptions {
    PlanEntry entry = PlanEntry::title;
    // Passes between two clicks, at least.
    int leastGap = 12;
    // A click whose window is narrower is not taken; windows this wide are sought.
    int leastWindow = 5;
    int wantedWindow = 15;
    // How many threads share the search; the run found is the same for any number.
    int threads = 1;
    // The search gives up after this many clicks considered in turn.
    int expansions = 1500;
};

// A pointer place in window pixels of the 800 by 600 picture, y downwards, as the replay
// script gives it.
struct WindowPoint {
    float x;
    float y;
};

// An input at a pass of the cave (negative before pass 0).
struct PlannedInput {
    enum class Kind { move, click, release };
    std::int32_t pass;
    Kind kind;
    WindowPoint at;
};

struct PlannedClick {
    std::int32_t pass;
    WindowPoint at;
    // The window: the passes first to last in which this click still brings the ship
    // through untouched to the next click (or to the exit).
    std::int32_t windowFirst;
    std::int32_t windowLast;
    int windowWidth() const { return windowLast - windowFirst + 1; }
};

struct PlannedPlace {
    float shipX, shipY, hookX, hookY;
};

struct PlannedRun {
    bool found = false;
    PlanEntry entry = PlanEntry::title;
    int caveNumber = 1;
    // The pass in which the exit is reached.
    std::int32_t passes = 0;
    std::int32_t livesLost = 0;
    // Every input in pass order: the way in (the title's move and click, or the sign's
    // click at pass 0), then each hook click with its release a pass later.
    std::vector<PlannedInput> inputs;
    // The hook's clicks alone.
    std::vector<PlannedClick> clicks;
    // The ship's and hook's place after each pass from 0 to passes.
    std::vector<PlannedPlace> places;
    // Clicks the search considered.
    int expansions = 0;
};

PlannedRun planRun(const PlanScene& scene, const PlanOptions& options);

// The state just after the entry's last pass before pass 0 (the title's rise and the
// scene's slide, or the Ready sign), and the inputs that led there.
struct PlanStart {
    GameState state;
    std::vector<PlannedInput> inputs;
};
PlanStart startOfRun(const PlanScene& scene, PlanEntry entry);

// Plays the run's inputs from its start, checking that the ship keeps its margin and reaches
// the exit in pass run.passes; fills places and livesLost. False with the first pass that
// goes otherwise in error.
bool replayRun(const PlanScene& scene, PlannedRun& run, std::string& error);

// Works out each click's window anew from the run's inputs, as the planner defines it.
void measureWindows(const PlanScene& scene, PlannedRun& run);

// The narrowest and the median window of a run's clicks; 0 for a run with none.
int narrowestWindow(const PlannedRun& run);
int medianWindow(const PlannedRun& run);

// The pointer is given to the game in pixels counted upwards from the picture's foot.
inline float gameY(const WindowPoint& at)
{
    return static_cast<float>(rules::windowHeight) - at.y;
}
