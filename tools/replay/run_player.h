#pragma once

#include "app/game_loop.h"
#include "app/run_recorder.h"
#include "game/game_state.h"
#include "save/run_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Plays runs (save/run_file.h) through the game and holds the game to them. The first run
// is entered as its header says: from the title at rest with the run's cave as the level
// reached, or at that cave's Ready sign, the state put where the previous cave's scene has
// just slid out so that the game itself loads the cave and slides it in. Each later run is
// entered at the Ready sign that follows the one before. A run holds when the cave's pass 0
// comes where its inputs put it, the ship and the hook are where it says after every pass
// (to the bit), and the exit is reached in its last pass with as many lives lost as it says.
// Plain C++ over the game's state and inputs, so it can be held to runs without a display.

struct PlayedRun {
    // The run's name in messages: its file's.
    std::string name;
    RunRecord run;
};

class RunPlayer {
public:
    // A run after the first must be entered at the sign: otherwise the player fails at once.
    explicit RunPlayer(std::vector<PlayedRun> runs);

    // Before loop pass `pass` (from 1), with the state the last pass left: sets the game up
    // for the first run once the start-up is done (in pass 1), and adds the pass's inputs,
    // in window pixels of the 800 by 600 picture.
    void beforePass(long pass, GameState& state, std::vector<InputEvent>& inputs);
    // After loop pass `pass` (held ones too): holds the state to the run.
    void afterPass(long pass, const GameState& state);
    // The loop ended before the runs did.
    void gameEnded();

    // Every run held, or one did not.
    bool done() const { return stage == Stage::done; }
    bool passed() const { return done() && failure.empty(); }
    // Why it failed: the run's name, the first pass that differs and what differs.
    const std::string& whyFailed() const { return failure; }
    // A line for each run that held: its passes, lives lost and clicks.
    const std::vector<std::string>& held() const { return heldLines; }

private:
    enum class Stage { setUp, entering, waitingForSign, inCave, done };

    const PlayedRun& current() const { return runs[index]; }
    void fail(const std::string& what);
    void failAt(std::int32_t cavePass, const std::string& what);
    void enter(long base);
    void checkPlace(std::int32_t cavePass, const GameState& state);
    void finishRun(long pass);

    std::vector<PlayedRun> runs;
    std::size_t index = 0;
    Stage stage = Stage::setUp;
    // The loop pass that is the cave's pass 0; the run's inputs are given at base + pass.
    long base = 0;
    std::size_t nextInput = 0;
    // Waiting for the Ready sign: the pass it came to rest in (0: not yet), and since when.
    long signAtRest = 0;
    long waitingSince = 0;
    std::int32_t livesLost = 0;
    std::string failure;
    std::vector<std::string> heldLines;
};
