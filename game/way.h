#pragma once

#include "level/cave.h"
#include "save/run_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The way: a cave's own run (save/run_file.h) shown to a player who has not yet found the
// cave's exit, as a faint trail along its path and a ghost of the ship where the run has it
// in each of the cave's passes. Only drawn: nothing of it reaches a pass.

// When the way is shown, as the options panel and the settings file keep it (their values).
enum class WayShown : std::int8_t { never = 0, untilFound = 1, always = 2 };

// A run as the way draws it: its places, and along them where its hook took hold and where
// the ship let go.
struct WayRun {
    std::vector<RunPlace> places;
    std::vector<LevelPoint> anchors;
    std::vector<LevelPoint> letGoes;
};

// The places of run, marked: a hook holds where it stays put from one pass to the next (a
// stowed, flying or dropped hook moves with the ship or on its flight), so a stretch of
// still passes begins at an anchor, and the ship lets go where the stretch ends.
WayRun wayRunOf(const RunRecord& run);

// The place of the run's ship and hook in the cave's pass, or null outside its passes
// (before its pass 0, after its exit).
const RunPlace* wayPlaceAt(const WayRun& run, std::int32_t cavePass);

// A cave's two runs, read with the cave: the one entered from the title and the one entered
// at the Ready sign. A run that is missing, damaged, or belongs to another cave or another
// map is none; its problem says why in a sentence, but for a run of another map (the cave's
// map changed since), which is only not shown and has none.
struct CaveWay {
    std::shared_ptr<const WayRun> fromTitle;
    std::shared_ptr<const WayRun> atSign;
    std::string fromTitleProblem;
    std::string atSignProblem;
};

// Reads the runs of the cave numbered cave (1 to 7) from their paths, each checked against
// the cave's number, the way in its name and the SHA-256 of the map at mapPath. Reads no
// environment: a worker may call it.
CaveWay readCaveWay(
    std::int32_t cave, const std::string& titleRunPath, const std::string& signRunPath, const std::string& mapPath);
