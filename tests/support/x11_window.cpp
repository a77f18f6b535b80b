#include "support/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SFML/Graphics/Image.hpp>

#include <thread>

namespace {

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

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
{}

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
    do {
        Display* x = asDisplay(display);
        if (const Window found = findByName(x, DefaultRootWindow(x), name))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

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
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

bool X11Display::saveWindowImage(unsigned long window, const std::string& path)
{
    Display* x = asDisplay(display);
    XWindowAttributes attributes{};
    if (!x || !XGetWindowAttributes(x, window, &attributes))
        return false;
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    sf::Image picture;
    picture.create(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
    for (int row = 0; row < attributes.height; ++row) {
        for (int column = 0; column < attributes.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.setPixel(static_cast<unsigned>(column), static_cast<unsigned>(row),
                sf::Color(static_cast<sf::Uint8>((pixel >> 16) & 0xff), static_cast<sf::Uint8>((pixel >> 8) & 0xff),
                    static_cast<sf::Uint8>(pixel & 0xff)));
        }
    }
    XDestroyImage(image);
    return picture.saveToFile(path);
}
