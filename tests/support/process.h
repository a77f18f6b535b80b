#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A child process for end-to-end tests: the real game or tool, started with arguments, a
// working directory and extra environment, its standard error captured to a file.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments; // arguments[0] is the program's path
        std::string workingDirectory; // empty: the test's own
        std::vector<std::pair<std::string, std::optional<std::string>>> environment; // nullopt unsets
        std::string stderrPath; // empty: inherit
        std::string stdoutPath; // empty: inherit
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    int processId() const { return pid; }

    // The exit status once the child has ended, or nullopt when it is still running after
    // the timeout. A child ended by a signal gives 128 + the signal number.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    bool running();

private:
    int pid = -1;
    std::optional<int> status;
};

// Runs a program to its end (killed after the timeout) and returns its exit status, or -1
// when it did not finish in time.
int runToEnd(const ChildProcess::Options& options, std::chrono::milliseconds timeout);

// What each thread of a running process is doing, for the report of a child that does not
// end: every thread's stack when gdb is at hand, else each thread's name and state.
std::string threadsOf(int pid);
