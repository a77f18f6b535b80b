#include "level/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__
int thisThreadsNiceness()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}
#endif

// The niceness of the thread that runs an item posted to pool, once it has run.
int nicenessOfWorker(WorkerPool& pool)
{
    std::atomic<int> seen{-100};
#ifdef __linux__
    auto item = std::make_shared<WorkItem>([&seen] { seen = thisThreadsNiceness(); });
    pool.post(item);
    // Waits for the worker that has begun it, or runs it here when none has; only a run by
    // the worker tells anything.
    while (!item->done())
        std::this_thread::yield();
    item->finish();
#endif
    return seen;
}

} // namespace

// The reading behind play gives way to the game's threads; the start-up's decoding, which
// the first picture waits for, does not. Neither changes the thread that made the pool.
TEST(WorkerPoolPriority, BackgroundWorkersGiveWayAndTheOthersKeepTheCallersPriority)
{
#ifndef __linux__
    GTEST_SKIP() << "niceness is a Linux thread's";
#else
    const int callers = thisThreadsNiceness();
    {
        WorkerPool normal(1);
        EXPECT_EQ(nicenessOfWorker(normal), callers);
    }
    {
        WorkerPool background(2, true);
        const int worker = nicenessOfWorker(background);
        EXPECT_GT(worker, callers);
        EXPECT_LE(worker - callers, 5) << "not so low that a busy machine starves it";
    }
    EXPECT_EQ(thisThreadsNiceness(), callers);
#endif
}
