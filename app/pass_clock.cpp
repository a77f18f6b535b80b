#include "app/pass_clock.h"

#include <algorithm>

// Pass n falls due once the clock, read from origin, passes n - 2.
int PassClock::passesDue(double now)
{
    const double since = now - origin;
    int due = 0;
    while (due < most && since > static_cast<double>(run + due - 1))
        ++due;
    run += due;
    double intoLast = since - static_cast<double>(run - 2);
    if (intoLast > 1) {
        // Too far behind: the time no pass could be run for is given up.
        origin += intoLast - 1;
        intoLast = 1;
    }
    lastBlend = static_cast<float>(std::clamp(intoLast, 0.0, 1.0));
    return due;
}

void PassClock::restart(double now)
{
    origin = now - static_cast<double>(run - 1);
    lastBlend = 1;
}
