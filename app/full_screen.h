#pragma once

// Asks the window manager to show a window over the whole screen, or back as it was, the
// way every common Linux desktop (XWayland too) understands: the window and its OpenGL
// context stay as they are. False when no request could be sent; a display without a
// window manager receives the request and does nothing.
bool requestFullScreen(unsigned long window, bool fullScreen);

// True when the display can pace pictures to its refresh (the window library's vertical
// sync has something to switch on).
bool verticalSyncAvailable();
