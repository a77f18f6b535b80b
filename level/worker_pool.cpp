/*
 * Runs queued items on worker threads while letting another thread take an item first. An item's
 * state moves one way, from waiting to running to done, under the item's own mutex, and the thread
 * that makes the first move runs the work. The queue has a separate mutex, so an item finished
 * elsewhere stays queued until a worker pops it and passes it over.
 */
#include "level/worker_pool.h"

#include "platform/thread_priority.h"

bool WorkItem::claim()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (state != State::waiting)
        return false;
    state = State::running;
    return true;
}

void WorkItem::runClaimed()
{
    // Called with no lock held, so done() can answer while the work runs; only the thread whose
    // claim() succeeded touches work.
    work();
    // The work's captures may hold large buffers; they are of no use once it has run.
    work = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        state = State::done;
    }
    finished.notify_all();
}

void WorkItem::runIfWaiting()
{
    if (claim())
        runClaimed();
}

bool WorkItem::finish()
{
    if (claim()) {
        runClaimed();
        return true;
    }
    std::unique_lock<std::mutex> lock(mutex);
    // Read before the wait, since afterwards the state is done in every case.
    const bool wasDone = state == State::done;
    finished.wait(lock, [this] { return state == State::done; });
    return !wasDone;
}

bool WorkItem::done() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return state == State::done;
}

WorkerPool::WorkerPool(int threadCount, bool background)
{
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([this, background] { serve(background); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex: otherwise a worker about to sleep could miss the notification, and
        // join would hang.
        stopping = true;
        queue.clear();
    }
    posted.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void WorkerPool::post(std::shared_ptr<WorkItem> item)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(item));
    }
    posted.notify_one();
}

void WorkerPool::serve(bool background)
{
    if (background)
        giveWayToOtherThreads();
    for (;;) {
        std::shared_ptr<WorkItem> item;
        {
            std::unique_lock<std::mutex> lock(mutex);
            posted.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            item = std::move(queue.front());
            queue.pop_front();
        }
        item->runIfWaiting();
    }
}
