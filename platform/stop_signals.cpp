#include "platform/stop_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void noteStopRequest(int)
{
    stopSignalled = 1;
}

// Restarted, so that no read, write or wait of the program is cut short by the request.
void handle(int signal, void (*handler)(int))
{
#ifdef _WIN32
    std::signal(signal, handler);
#else
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
#endif
}

} // namespace

void catchStopSignals()
{
    handle(SIGTERM, noteStopRequest);
    handle(SIGINT, noteStopRequest);
#ifdef SIGHUP
    handle(SIGHUP, noteStopRequest);
#endif
}

bool stopRequested()
{
    return stopSignalled != 0;
}

void ignoreWriteSignals()
{
#ifdef SIGXFSZ
    handle(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    handle(SIGPIPE, SIG_IGN);
#endif
}
