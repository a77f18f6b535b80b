#include "platform/display_loss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The X library calls its handlers on whichever thread made the request that failed, which
// in the game is the main one, the one that also saves; the last words run there too.
std::function<void()> lastWordsToSay;
unsigned long watchedWindow = 0;
XErrorHandler previousErrorHandler = nullptr;
bool ending = false;

// The X library ends the program itself if a connection handler returns, so this never
// does. The last words are said once: should saving touch the display, which it does not,
// a second loss would end the program without them.
[[noreturn]] void endForLostDisplay(const char* how)
{
    if (!ending) {
        ending = true;
        if (lastWordsToSay)
            lastWordsToSay();
        std::fprintf(stderr, "quillmoor: the display was lost (%s); the game ends.\n", how);
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

int onConnectionLost(Display*)
{
    endForLostDisplay("the connection to the X server broke");
}

int onError(Display* display, XErrorEvent* error)
{
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (watchedWindow != 0 && error->resourceid == watchedWindow && windowGone)
        endForLostDisplay("the game's window was destroyed");
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

} // namespace

void watchDisplayLoss(sf::WindowHandle window, std::function<void()> lastWords)
{
    lastWordsToSay = std::move(lastWords);
    watchedWindow = window;
    XSetIOErrorHandler(onConnectionLost);
    const XErrorHandler previous = XSetErrorHandler(onError);
    if (previous != onError)
        previousErrorHandler = previous;
}

void setLastWords(std::function<void()> lastWords)
{
    lastWordsToSay = std::move(lastWords);
}
