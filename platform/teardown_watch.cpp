/*
 * A second thread waits for the destructor to set finished, and ends the process if the limit
 * passes first.
 */
#include "platform/teardown_watch.h"

#include <cstdio>
#include <cstdlib>

TeardownWatch::TeardownWatch(std::chrono::milliseconds limit, int status)
    : watcher([this, limit, status] {
          std::unique_lock<std::mutex> lock(mutex);
          if (over.wait_for(lock, limit, [this] { return finished; }))
              return;
          std::fprintf(stderr, "quillmoor: the shutdown did not finish within %lld ms; the program ends without it\n",
              static_cast<long long>(limit.count()));
          std::fflush(nullptr);
          // Skips static destructors and exit handlers, which could hang in their turn; hence the
          // flush by hand before it.
          std::_Exit(status);
      })
{}

TeardownWatch::~TeardownWatch()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    over.notify_all();
    watcher.join();
}
