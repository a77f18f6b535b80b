#include "platform/thread_priority.h"

#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Five steps of niceness: a third of the share of the program's other threads when every
// core is wanted, and those threads are served first as they wake. Much lower let a busy
// machine starve the work.
const int givingWayNiceness = 5;

} // namespace

void giveWayToOtherThreads()
{
    // Linux keeps a niceness for each thread; the calls name this one. From the program's
    // own, which a player may have lowered already.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, std::min(now + givingWayNiceness, 19));
}
