#pragma once

#include "app/game_loop.h"
#include "app/run_recorder.h"
#include "game/cave_clock.h"
#include "game/game_state.h"
#include "game/picture.h"
#include "level/level_table.h"
#include "save/best_runs.h"
#include "save/found_file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The shell's part in the best runs: it records every cave played from its entry to its
// exit (run_recorder.h), keeps the faster ones in the best runs' folder (save/best_runs.h)
// and gives the cave's clock its best. The kept runs and the caves' map digests are read on
// a thread of their own, started after the first picture, so that neither the start-up nor
// entering a cave waits for them; a run is written on a thread too, so that the pass that
// reaches the exit does not wait for the disk. Nothing a pass decides depends on any of it.
class BestRunKeeper {
public:
    // folder: the best runs' folder (empty: none is read or kept); keep: whether faster
    // runs are written (the replay tool's --keep-runs), or only read for the clock.
    BestRunKeeper(std::string folder, bool keep, std::string version);
    ~BestRunKeeper();
    BestRunKeeper(const BestRunKeeper&) = delete;
    BestRunKeeper& operator=(const BestRunKeeper&) = delete;

    // Starts reading the kept runs, once.
    void startReading();
    // After a pass that ran: its inputs, in pixels of the 800 by 600 picture from its top
    // left, the state it left, and the assists it was played with.
    void afterPass(const std::vector<InputEvent>& inputs, const GameState& state, std::int32_t speedPercent,
        bool guideShown, bool wayShown);
    // The clock for a picture of the state.
    caveClock::ClockPicture clock(const GameState& state, const Picture& shown);
    // Where the ghost of the cave's best run is in a picture blended between the state's
    // pass and the one before it (0 to 1), when one plays: the option on, the cave found.
    std::optional<RunPlace> ghost(const GameState& state, float blend, bool shown, const FoundCaves& found);
    // Waits for the reading and any write under way.
    void finish();

    // A cave's best as it stands; read() says whether the kept runs have been read.
    bool read() const { return readDone.load(); }
    KeptBest best(int cave);

private:
    void readAll();
    void keep(RunRecord run);

    const std::string folder;
    const bool keeping;
    RunRecorder recorder;
    long passes = 0;

    std::thread reader;
    std::atomic<bool> readDone{false};
    std::atomic<bool> stopping{false};
    std::thread writer;
    // What the threads share: under the lock.
    std::mutex lock;
    std::array<KeptBest, caveCount> bests;
    // Each map's digest once made; empty when the map cannot be read.
    std::array<std::optional<std::string>, caveCount> digests;

    // The run that reached the exit last, for the clock while its sign is up.
    struct Finished {
        int cave = 0;
        std::int32_t passes = -1;
        caveClock::Best measuredBy;
        bool newBest = false;
    };
    Finished finished;
};

// The place of best's ghost in cavePass, blended from the pass before (blend 0) to it (1):
// none unless a best is kept (of the cave now or an older one: its places are drawn as they
// were) and the cave is being played, none before the run's pass 0 nor after its exit.
std::optional<RunPlace> bestGhostPlace(const KeptBest& best, const GameState& state, float blend);

// A kept run as the clock shows it.
caveClock::Best clockBest(const KeptBest& kept);
