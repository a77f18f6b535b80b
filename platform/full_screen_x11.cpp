#include "platform/full_screen.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// The window manager's protocol: the change of state goes to the root window.
constexpr long removeState = 0;
constexpr long addState = 1;
constexpr long fromApplication = 1;

} // namespace

bool requestFullScreen(sf::WindowHandle window, bool fullScreen)
{
    const DisplayConnection display(XOpenDisplay(nullptr));
    if (!display || window == 0)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? addState : removeState;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display.get(), "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = fromApplication;
    const Status sent = XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display.get());
    return sent != 0;
}

bool verticalSyncAvailable()
{
    // The connection of the context in use, where there is one: a connection of its own
    // would have the driver set up its screen again for this one question, several
    // milliseconds between the first picture and the next.
    DisplayConnection own;
    Display* display = glXGetCurrentDisplay();
    if (!display) {
        own.reset(XOpenDisplay(nullptr));
        display = own.get();
    }
    if (!display)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!extensions)
        return false;
    for (const char* name : {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"}) {
        // Whole names only: one may begin another.
        const std::size_t length = std::strlen(name);
        for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
            if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
                return true;
        }
    }
    return false;
}
