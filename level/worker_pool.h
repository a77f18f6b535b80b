#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One piece of work that either a worker or the thread that needs its result runs,
// whichever comes to it first; it never runs twice. The thread that needs it never waits
// for a worker that has not begun: it does the work itself.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work) : work(std::move(work)) {}
    WorkItem(const WorkItem&) = delete;
    WorkItem& operator=(const WorkItem&) = delete;

    // Runs the work unless another thread has taken it.
    void runIfWaiting();

    // Returns once the work is done: runs it here when nobody has begun it, else waits for
    // the thread that has. True when the work had not finished before this call.
    bool finish();

    bool done() const;

private:
    enum class State { waiting, running, done };
    bool claim();
    void runClaimed();

    std::function<void()> work;
    mutable std::mutex mutex;
    std::condition_variable finished;
    State state = State::waiting;
};

// Worker threads that run posted items in the order posted. The destructor lets each worker
// end the item it is running, leaves the items nobody has begun to whoever finishes them,
// and joins every thread: no worker outlives its pool.
class WorkerPool {
public:
    // background: the workers give way to the program's other threads (the game's own and
    // the rasterizer's), for work that must not make a pass wait.
    explicit WorkerPool(int threadCount, bool background = false);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::shared_ptr<WorkItem> item);

private:
    void serve(bool background);

    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::shared_ptr<WorkItem>> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};
