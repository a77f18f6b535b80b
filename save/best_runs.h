#pragma once

#include "save/run_file.h"

#include <string>
#include <vector>

// The player's best run of each cave, one run file a cave (caveN.run) in a folder of its
// own in the player's data folder. A run replaces the kept one only when it reached the exit
// in fewer passes; it is written atomically, so a failure leaves the old file whole. Nothing
// here is ever deleted: a run of a cave whose map has changed since (its SHA-256) is moved
// aside, to caveN.older.run (or caveN.older.1.run, ..., never over an earlier one), and shown
// as of an older cave until the new cave has a best of its own; a damaged file is left as it
// is, and moved aside to caveN.damaged.run the first time a run takes its place.

// A cave's best as it stands.
struct KeptBest {
    enum class State {
        // No run of this cave is kept (or the kept one cannot be read).
        none,
        // The run of this cave's map as it is now.
        current,
        // Only runs of an earlier map of the cave: the fastest of them.
        olderCave,
    };
    State state = State::none;
    RunRecord run;
};

// The folder the best runs are kept in: <data folder>/Quillmoor/runs; empty when the system
// has no data folder for the player.
std::string bestRunsFolder();

// folder/caveN.run
std::string bestRunPath(const std::string& folder, int cave);

// Reads cave's best from folder, held to the SHA-256 of the cave's map now (64 lower-case
// hexadecimal digits). A kept run of another map is moved aside and read as of an older
// cave; without a current one, the fastest run aside is. A file that cannot be read is named
// in a line of messages, and left as it is. Reads nothing but caveN.run and the runs aside.
// mayMoveAside false (a reader that keeps no runs) reads a changed cave's run as of an older
// cave where it lies, and changes nothing in the folder.
KeptBest readBestRun(const std::string& folder, int cave, const std::string& mapSha256,
    std::vector<std::string>& messages, bool mayMoveAside = true);

enum class KeepOutcome {
    // The run is the cave's best now, written to caveN.run.
    kept,
    // The kept run is as fast or faster: its file is left as it was.
    notFaster,
    // It could not be written (error says why); the file left as it was.
    failed,
};

// Keeps run as its cave's best if it reached the exit in fewer passes than best (the cave's
// best as last read or kept; a run of an older cave is always beaten), checking the file as
// it stands first, since another game may have kept a run meanwhile. On kept, best is the
// run; on notFaster, the faster one found. messages gets a line for each file moved aside.
KeepOutcome keepIfFaster(const std::string& folder, const RunRecord& run, KeptBest& best,
    std::vector<std::string>& messages, std::string& error);
