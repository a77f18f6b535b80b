/*
 * Acts on windows of an X server as an ordinary client: it finds them by title, reads their image
 * and properties, and closes or kills them. A constructor opens the connection and installs an
 * error handler that swallows protocol errors, and the destructor closes the connection. A window
 * id usually comes from waitForWindow and is then handed to the other methods. Since that window
 * may vanish between two calls, the reading methods report a failed request through an empty or
 * false result.
 */
#include "support/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <thread>

namespace {

// Windows come and go while a test looks at them (the window library makes and drops
// windows of its own as it starts); a request about one that has just gone is answered
// with an error, which Xlib would otherwise turn into the end of the test program. Each
// call below checks its own result instead.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// Searches depth first, the window itself before its children, and stops at the first title that
// matches name exactly. A window that has gone yields no title and no children, so its branch
// gives 0 and the search goes on with its siblings.
Window findByName(Display* display, Window window, const std::string& name)
{
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findByName(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

X11Display::X11Display() : display(XOpenDisplay(nullptr))
{
    // Xlib keeps one error handler for the whole process, so this one serves every connection and
    // stays in place after this object is gone.
    XSetErrorHandler(ignoreErrors);
}

X11Display::X11Display(const std::string& name) : display(XOpenDisplay(name.c_str()))
{
    XSetErrorHandler(ignoreErrors);
}

X11Display::~X11Display()
{
    if (display)
        XCloseDisplay(asDisplay(display));
}

unsigned long X11Display::waitForWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    if (!display)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The search runs before the clock is checked, so even a zero timeout looks once. With 120 ms
    // it looks at about 0, 50 and 100 ms and gives up near 150, one sleep past the deadline at
    // most, plus the time the searches take.
    do {
        Display* x = asDisplay(display);
        if (const Window found = findByName(x, DefaultRootWindow(x), name))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

// Only asks: the program owning the window decides what to do with the message. The display must
// be open.
void X11Display::requestClose(unsigned long window)
{
    Display* x = asDisplay(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    XSendEvent(x, window, False, NoEventMask, &event);
    // Xlib buffers requests, so without the flush the message could sit unsent while the test
    // waits for the window to close.
    XFlush(x);
}

void X11Display::destroyWindow(unsigned long window)
{
    Display* x = asDisplay(display);
    XDestroyWindow(x, window);
    // Waits until the server has handled the request, so the window is already gone when this
    // returns.
    XSync(x, False);
}

void X11Display::killClientOf(unsigned long window)
{
    Display* x = asDisplay(display);
    XKillClient(x, window);
    XSync(x, False);
}

bool X11Display::saveWindowImage(unsigned long window, const std::string& path)
{
    Display* x = asDisplay(display);
    XWindowAttributes attributes{};
    if (!x || !XGetWindowAttributes(x, window, &attributes))
        return false;
    // Only the part on the screen can be read: a window placed partly off it would make
    // the whole read fail.
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &screenX, &screenY, &child);
    // These four bounds are in the window's own coordinates. On a 1024-wide screen, an 800-wide
    // window at x = -100 gives left 100 and right 800; at x = 500 it gives left 0 and right 524.
    const int left = std::max(0, -screenX);
    const int top = std::max(0, -screenY);
    const int right = std::min(attributes.width, DisplayWidth(x, DefaultScreen(x)) - screenX);
    const int bottom = std::min(attributes.height, DisplayHeight(x, DefaultScreen(x)) - screenY);
    // No overlap with the screen leaves nothing to read.
    if (right <= left || bottom <= top)
        return false;
    const int width = right - left;
    const int height = bottom - top;

    XImage* image = XGetImage(
        x, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    sf::Image picture;
    picture.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0x336699
            // becomes (51, 102, 153), fully opaque.
            picture.setPixel(static_cast<unsigned>(column), static_cast<unsigned>(row),
                sf::Color(static_cast<sf::Uint8>((pixel >> 16) & 0xff), static_cast<sf::Uint8>((pixel >> 8) & 0xff),
                    static_cast<sf::Uint8>(pixel & 0xff)));
        }
    }
    XDestroyImage(image);
    return picture.saveToFile(path);
}

std::optional<X11Display::Icon> X11Display::windowIcon(unsigned long window)
{
    Display* x = asDisplay(display);
    if (!x)
        return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x, "_NET_WM_ICON", False);
    if (XGetWindowProperty(
            x, window, property, 0, 1L << 24, False, XA_CARDINAL, &type, &format, &count, &remaining, &data)
            != Success
        || !data)
        return std::nullopt;
    // Xlib hands out 32-bit items as longs, whatever their width.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    std::optional<Icon> icon;
    if (type == XA_CARDINAL && format == 32 && count >= 2) {
        const unsigned long width = values[0], height = values[1];
        // The first two items are the size, the rest pixels: a 16 by 16 icon needs 256 of them, so
        // count must be at least 258. Further images after the first are ignored.
        if (width > 0 && height > 0 && width * height <= count - 2) {
            icon = Icon{static_cast<unsigned>(width), static_cast<unsigned>(height), {}};
            for (unsigned long i = 0; i < width * height; ++i)
                icon->argb.push_back(static_cast<std::uint32_t>(values[2 + i]));
        }
    }
    XFree(data);
    return icon;
}

std::string X11Display::windowClass(unsigned long window)
{
    Display* x = asDisplay(display);
    XClassHint hint{};
    if (!x || !XGetClassHint(x, window, &hint))
        return {};
    // Copied before the hint's strings are freed, since both belong to the caller.
    std::string name = hint.res_class ? hint.res_class : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return name;
}

std::optional<std::pair<int, int>> X11Display::windowSize(unsigned long window)
{
    Display* x = asDisplay(display);
    XWindowAttributes attributes{};
    if (!x || !XGetWindowAttributes(x, window, &attributes))
        return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

std::pair<int, int> X11Display::screenSize()
{
    Display* x = asDisplay(display);
    if (!x)
        return {0, 0};
    return {DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
}

bool X11Display::windowManagerRunning()
{
    Display* x = asDisplay(display);
    if (!x)
        return false;
    // True means the atom is looked up but not created; None shows that no client has ever named
    // it, so the property cannot be set.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(
        x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data);
    // A missing property still returns Success, but with type None and a count of 0, so the status
    // alone would not do.
    const bool running = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return running;
}
