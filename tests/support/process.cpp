/*
 * Starts programs with fork and exec, polls them until they end or a deadline passes, and reduces
 * the outcome to one number. The reaping happens in running(), which waitFor and the destructor go
 * through, so the status is collected once and kept. threadsOf uses the same class to run gdb on
 * another process, and reads /proc when that yields no stacks.
 */
#include "support/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void redirect(const std::string& path, int fd)
{
    if (path.empty())
        return;
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        dup2(file, fd);
        close(file);
    }
}

// Exit code 3 stays 3, while a child ended by SIGKILL (9) gives 128 + 9 = 137.
int decodeStatus(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

} // namespace

ChildProcess::ChildProcess(const Options& options)
{
    // Built before the fork, so the child allocates nothing for it. The pointers reach into the
    // strings of options, and execv needs the closing null.
    std::vector<char*> argv;
    for (const std::string& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid = fork();
    // The parent leaves here, also when fork failed and pid is -1, which started() reports as
    // false.
    if (pid != 0)
        return;

    // In the child: only async-signal-safe work until exec, apart from setenv, which is
    // fine in a single-threaded child of a test. A test killed by its time-out must not
    // leave the game running behind it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const auto& [name, value] : options.environment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise run or be flushed twice.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
        _exit(126);
    // Done after chdir, so relative output paths are resolved in the child's working directory.
    redirect(options.stdoutPath, STDOUT_FILENO);
    redirect(options.stderrPath, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails; the parent sees 127 as an ordinary exit status.
    _exit(127);
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        // The wait after the kill reaps the child, so no zombie stays behind.
        kill(pid, SIGKILL);
        waitFor(std::chrono::seconds(5));
    }
}

bool ChildProcess::running()
{
    // Once the status is known the pid is not waited for or signalled again, since the system may
    // give it to another process.
    if (pid <= 0 || status)
        return false;
    int raw = 0;
    const int done = waitpid(pid, &raw, WNOHANG);
    if (done == pid)
        status = decodeStatus(raw);
    return !status;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        // Checked after running(), so even a zero timeout notices a child that has already ended.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

int runToEnd(const ChildProcess::Options& options, std::chrono::milliseconds timeout)
{
    ChildProcess child(options);
    const std::optional<int> status = child.waitFor(timeout);
    return status ? *status : -1;
}

std::string threadsOf(int pid)
{
    const std::string gdb = "/usr/bin/gdb";
    const std::string report = "/tmp/quillmoor-threads-" + std::to_string(pid) + ".txt";
    if (access(gdb.c_str(), X_OK) == 0) {
        ChildProcess::Options options;
        options.arguments = {gdb, "-p", std::to_string(pid), "-batch", "-ex", "thread apply all bt 20"};
        options.stdoutPath = report;
        options.stderrPath = "/dev/null";
        runToEnd(options, std::chrono::seconds(90));
    }
    std::ifstream in(report);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(report.c_str());
    // gdb may not be let in (a system that keeps processes from tracing their siblings).
    if (text.str().find("\nThread ") != std::string::npos)
        return text.str();
    // Without gdb: each thread's name, its state and where in the kernel it waits.
    std::ostringstream threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        // A file that cannot be read, as when the thread has just ended, gives an empty string.
        const auto field = [&task](const char* name) {
            std::ifstream file(task.path() / name);
            std::string line;
            std::getline(file, line);
            return line;
        };
        threads << task.path().filename().string() << " " << field("comm") << ": " << field("stat") << " / "
                << field("wchan") << "\n";
    }
    return threads.str();
}
