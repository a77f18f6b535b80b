/*
 * Asks the sound library and the X server what they can offer. displayAvailable leaves its
 * connection in heldDisplay, where the two renderer checks find it through checkedDisplay until
 * releaseDisplayCheck closes it; when none is held, each opens one of its own and closes it on
 * return. The audio answer is kept for the life of the process.
 */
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
    // Text buffered before the probe is flushed to the real standard error, and the flush after
    // the probe sends the probe's own to /dev/null.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when the original was saved, as it could not be restored otherwise. The
    // descriptor belongs to the whole process, so other threads' messages vanish too while the
    // probe runs.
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
using DisplayConnection = std::unique_ptr<Display, DisplayClose>;

DisplayConnection& heldDisplay()
{
    static DisplayConnection held;
    return held;
}

// The connection displayAvailable holds, else one of the caller's own made into own.
Display* checkedDisplay(DisplayConnection& own)
{
    // own stays empty here, so the caller closes nothing on return. The pointer is good only until
    // releaseDisplayCheck.
    if (heldDisplay())
        return heldDisplay().get();
    own.reset(XOpenDisplay(nullptr));
    return own.get();
}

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
    DisplayConnection display(XOpenDisplay(name));
    if (!display) {
        whyNot = std::string("cannot open display \"") + name + "\"";
        return false;
    }
    // Moving it in closes a connection held from an earlier call.
    heldDisplay() = std::move(display);
    return true;
}

void releaseDisplayCheck()
{
    heldDisplay().reset();
}

bool displayRendersInSoftwareOnly()
{
    DisplayConnection own;
    Display* display = checkedDisplay(own);
    if (!display)
        return false;
    int count = 0;
    char** names = XListExtensions(display, &count);
    // Without a list nothing is known, and false leaves open that a card might draw.
    if (!names)
        return false;
    bool glx = false;
    bool card = false;
    for (int i = 0; i < count; ++i) {
        const char* name = names[i];
        glx = glx || std::strcmp(name, "GLX") == 0;
        // Direct rendering, through which a Mesa driver reaches a card, and the one card
        // vendor whose GLX goes its own way.
        for (const char* way : {"DRI3", "DRI2", "NV-GLX"})
            card = card || std::strcmp(name, way) == 0;
    }
    XFreeExtensionList(names);
    // A list with GLX and none of the three gives true; GLX with DRI3 gives false, and so does a
    // server without GLX.
    return glx && !card;
}

std::optional<std::string> displayRendererName()
{
    DisplayConnection own;
    Display* display = checkedDisplay(own);
    if (!display)
        return std::nullopt;
    const int screen = DefaultScreen(display);
    const char* extensions = glXQueryExtensionsString(display, screen);
    // The extension is looked for first because glXGetProcAddressARB can return a pointer even for
    // a function the driver does not support.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_query_renderer"))
        return std::nullopt;
    const auto queryString = reinterpret_cast<PFNGLXQUERYRENDERERSTRINGMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererStringMESA")));
    if (!queryString)
        return std::nullopt;
    const char* renderer = queryString(display, screen, 0, GLX_RENDERER_DEVICE_ID_MESA);
    if (!renderer)
        return std::nullopt;
    // Copied into a string of its own, as own may close the connection on return.
    return std::string(renderer);
}
