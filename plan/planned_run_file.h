#pragma once

#include "plan/planner.h"
#include "save/run_file.h"

#include <string>

// A planned run as the run file keeps it, and back: the file holds the inputs and the
// places; the clicks (and their windows, worked out anew) are read from its inputs.

// The file's name for a cave's run beside its map: caveN.run, or caveN-sign.run.
std::string runFileName(int caveNumber, PlanEntry entry);

// The record of run, for the map image at mapPath (its bytes' SHA-256); false with the
// reason in error when the map cannot be read.
bool runRecordOf(const PlannedRun& run, const std::string& mapPath, RunRecord& record, std::string& error);

// The run a record holds, its clicks' windows not yet worked out (measureWindows).
PlannedRun plannedRunOf(const RunRecord& record);

// The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
std::string fileSha256(const std::string& path);
