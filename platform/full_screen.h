#pragma once

#include <SFML/Window/WindowHandle.hpp>

// Shows a window over the whole screen, or back as it was, keeping the window and its
// OpenGL context as they are. On Linux this asks the window manager, the way every common
// desktop (XWayland too) understands; a display without a window manager receives the
// request and does nothing. On Windows the window loses its frame and covers its monitor,
// and gets its frame and place back. False when nothing could be asked or done.
bool requestFullScreen(sf::WindowHandle window, bool fullScreen);

// True when the display can pace pictures to its refresh (the window library's vertical
// sync has something to switch on). Asked of the current OpenGL context's display where
// there is one.
bool verticalSyncAvailable();
