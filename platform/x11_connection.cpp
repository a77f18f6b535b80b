// Every connection to the X server made in this program goes through here.
//
// The X server of a virtual display, when busy, now and then drops a new connection the
// moment it is made (measured: about one attempt in six in a tight loop on Xvfb 21.1, and
// a few game starts in a dozen). The window library aborts the whole program when its
// connection fails, so each attempt that fails is made again a few times, a little later,
// before the failure is let through. A display that is really not there costs at most a
// third of a second more to report.
#include <X11/Xlib.h>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const int attempts = 10;
const useconds_t pauseBetweenAttempts = 30000;

using OpenDisplay = Display* (*)(const char*);

OpenDisplay libraryOpenDisplay()
{
    static const auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return open;
}

} // namespace

extern "C" Display* XOpenDisplay(const char* name)
{
    const OpenDisplay open = libraryOpenDisplay();
    if (!open)
        return nullptr;
    // Without any display named there is nothing to wait for.
    const char* display = name ? name : std::getenv("DISPLAY");
    const int tries = display && *display ? attempts : 1;
    for (int attempt = 1;; ++attempt) {
        if (Display* connection = open(name))
            return connection;
        if (attempt == tries)
            return nullptr;
        usleep(pauseBetweenAttempts);
    }
}
