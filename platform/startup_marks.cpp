/*
 * Collects start-up timings in two lists that live for the whole run, one for moments and one for
 * spans. startupMarks joins copies of them, leaving both lists as they were. There is no locking.
 */
#include "platform/startup_marks.h"

#include <chrono>

namespace {

// Built on first use, so it works however early the first mark is noted.
std::vector<StartupMark>& moments()
{
    static std::vector<StartupMark> marks;
    return marks;
}

std::vector<StartupMark>& spans()
{
    static std::vector<StartupMark> marks;
    return marks;
}

} // namespace

std::int64_t wallClockNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void noteStartupMoment(const std::string& name)
{
    moments().push_back({name, wallClockNanoseconds(), false});
}

void addStartupSpan(const std::string& name, std::int64_t nanoseconds)
{
    // Spans are merged by name: 5 and then 7 nanoseconds under one name leave a single mark of 12.
    for (StartupMark& mark : spans()) {
        if (mark.name == name) {
            mark.nanoseconds += nanoseconds;
            return;
        }
    }
    spans().push_back({name, nanoseconds, true});
}

std::vector<StartupMark> startupMarks()
{
    std::vector<StartupMark> marks = moments();
    marks.insert(marks.end(), spans().begin(), spans().end());
    return marks;
}
