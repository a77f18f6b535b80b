#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the start-up's time goes, for the benchmark: moments (wall-clock nanoseconds, so
// that a script can set them against the moment it started the process) and spans summed
// over the loading sequence (nanoseconds). The game only records them; the replay tool
// writes them out. The thread that owns the window records them all.
struct StartupMark {
    std::string name;
    std::int64_t nanoseconds;
    bool span;
};

// The wall clock now, in nanoseconds.
std::int64_t wallClockNanoseconds();

// A steady clock for spans, in nanoseconds.
std::int64_t steadyNanoseconds();

void noteStartupMoment(const std::string& name);
void addStartupSpan(const std::string& name, std::int64_t nanoseconds);

// Every moment in the order noted, then every span once with its sum.
std::vector<StartupMark> startupMarks();

// Adds the time from its making to its end to a span.
class StartupSpan {
public:
    explicit StartupSpan(const char* name) : name(name), start(steadyNanoseconds()) {}
    ~StartupSpan() { addStartupSpan(name, steadyNanoseconds() - start); }
    StartupSpan(const StartupSpan&) = delete;
    StartupSpan& operator=(const StartupSpan&) = delete;

private:
    const char* name;
    std::int64_t start;
};
