#include "support/virtual_display.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const server = "/usr/bin/Xvfb";
// The server is ready once it has written its display number.
const int startTimeoutMilliseconds = 20000;

} // namespace

VirtualDisplay::VirtualDisplay()
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    pid = fork();
    if (pid == 0) {
        // A test killed for taking too long leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server writes the free display number it chose to descriptor 3, which
        // must stay open across exec.
        if (ready[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(ready[1], 3);
        // Nothing of the test's own: no terminal to read, no output for the test runner
        // to wait on.
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execl(server, server, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    close(ready[1]);
    if (pid > 0) {
        std::string number;
        pollfd waiting{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&waiting, 1, startTimeoutMilliseconds) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        if (!number.empty() && c == '\n')
            displayName = ":" + number;
    }
    close(ready[0]);
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
}
