/*
 * Lowers the calling thread one step below its process's normal priority.
 */
#include "platform/thread_priority.h"

#include <windows.h>

void giveWayToOtherThreads()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}
