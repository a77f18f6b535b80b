#include "platform/system_checks.h"

#include <AL/alc.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// Runs probe with the C library's standard error sent to NUL, so that the sound
// library's complaints about a missing device do not reach a console the game was
// started from.
template <typename Probe> auto withQuietStderr(Probe probe)
{
    std::fflush(stderr);
    const int errorFd = _fileno(stderr);
    const int saved = errorFd >= 0 ? _dup(errorFd) : -1;
    const int nul = _open("NUL", _O_WRONLY);
    if (saved >= 0 && nul >= 0)
        _dup2(nul, errorFd);
    auto result = probe();
    std::fflush(stderr);
    if (saved >= 0) {
        _dup2(saved, errorFd);
        _close(saved);
    }
    if (nul >= 0)
        _close(nul);
    return result;
}

bool probeAudioDevice()
{
    return withQuietStderr([] {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device)
            return false;
        alcCloseDevice(device);
        return true;
    });
}

} // namespace

bool audioDeviceAvailable()
{
    static const bool available = probeAudioDevice();
    return available;
}

// A Windows session always has its desktop.
bool displayAvailable(std::string&)
{
    return true;
}

void releaseDisplayCheck()
{}

// Windows gives no way to ask; the start-up asks a context of its own instead.
bool displayRendersInSoftwareOnly()
{
    return false;
}

std::optional<std::string> displayRendererName()
{
    return std::nullopt;
}
