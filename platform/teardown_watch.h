#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A bound on the program's last moments. As the game's services go, the audio library
// stops its voices and closes its device, joining threads of its own, and the graphics
// driver joins its own; should one of them never come back, the program would stay on after
// its window has gone, unseen, holding a core. While a watch lives, it ends the process
// with the status given once the limit has passed, after saying so on standard error and
// flushing what is buffered. Whatever the player must keep is written before it is made.
class TeardownWatch {
public:
    TeardownWatch(std::chrono::milliseconds limit, int status);
    // The teardown is over: the watch stops at once.
    ~TeardownWatch();
    TeardownWatch(const TeardownWatch&) = delete;
    TeardownWatch& operator=(const TeardownWatch&) = delete;

private:
    std::mutex mutex;
    std::condition_variable over;
    bool finished = false;
    std::thread watcher;
};
