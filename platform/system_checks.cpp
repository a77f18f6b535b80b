#include "platform/system_checks.h"

#include <AL/alc.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Runs probe with standard error pointed at /dev/null, so that the sound system's
// diagnostics about a missing card do not reach the player's terminal.
template <typename Probe> auto withQuietStderr(Probe probe)
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    auto result = probe();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (devNull >= 0)
        close(devNull);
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

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

} // namespace

bool audioDeviceAvailable()
{
    static const bool available = probeAudioDevice();
    return available;
}

bool displayAvailable(std::string& whyNot)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        whyNot = "no display: DISPLAY is not set";
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (!display) {
        whyNot = std::string("cannot open display \"") + name + "\"";
        return false;
    }
    XCloseDisplay(display);
    return true;
}

std::optional<std::string> displayRendererName()
{
    const std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const int screen = DefaultScreen(display.get());
    const char* extensions = glXQueryExtensionsString(display.get(), screen);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_query_renderer"))
        return std::nullopt;
    const auto queryString = reinterpret_cast<PFNGLXQUERYRENDERERSTRINGMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererStringMESA")));
    if (!queryString)
        return std::nullopt;
    const char* renderer = queryString(display.get(), screen, 0, GLX_RENDERER_DEVICE_ID_MESA);
    if (!renderer)
        return std::nullopt;
    return std::string(renderer);
}
