#pragma once

#include "run_player.h"

#include <string>
#include <vector>

// The replay tool's runs on the files: read, their caves' maps checked, recorded ones
// written.

// Reads each run file in order. False on the first that cannot be read, with why in error.
bool readRuns(const std::vector<std::string>& paths, std::vector<PlayedRun>& runs, std::string& error);

// The SHA-256 of each cave's map in the resources folder, cave 1 first; empty where a map
// cannot be read.
std::vector<std::string> caveMapDigests();

// Each run whose cave's map is not the one it was played in, said in a line: empty when
// every map is.
std::vector<std::string> changedMaps(const std::vector<PlayedRun>& runs, const std::vector<std::string>& digests);

// Writes runs[i] to paths[i]. False with every failure in error, one a line, when one cannot
// be written or there are fewer runs than paths.
bool writeRecordedRuns(const std::vector<std::string>& paths, const std::vector<RunRecord>& runs, std::string& error);
