#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The replay tool's command line (main.cpp says what each option does).
struct ReplayOptions {
    std::string scriptPath;
    std::optional<std::uint32_t> randomSeed;
    long passes = 0;
    std::string tracePath;
    std::multimap<long, std::string> shots;
    bool noLimit = false;
    std::string timingPath;
    std::optional<double> refresh;
    std::string picturesPath;
    unsigned width = 800;
    unsigned height = 600;
    bool realClock = false;
    std::string pictureTimingPath;
    std::string soundsPath;
    std::optional<int> speedPercent;
    std::string recordPath;
    bool traceGuide = false;
    std::vector<std::string> runPaths;
    std::vector<std::string> recordRunPaths;
    bool keepRuns = false;
};

// Reads the options into options. Returns 0 when they are sound, else the exit status to
// leave with, the problem and the usage written on standard error.
int parseOptions(int argc, char** argv, ReplayOptions& options);
