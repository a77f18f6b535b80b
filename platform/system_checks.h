#pragma once

#include <optional>
#include <string>

// Probes the audio library for an output device. The answer is worked out once per run;
// the library's complaints while probing are kept off standard error.
bool audioDeviceAvailable();

// True when the X display named by DISPLAY can be opened. Otherwise writes the reason to
// whyNot: the window library would abort the process instead of failing. The connection
// stays open for the checks below until releaseDisplayCheck: a display server that resets
// when its last client leaves (a virtual display does) makes the next connection wait for
// the reset, 20 ms on Xvfb, and the window's own connection, made while this one is held,
// is made at once.
bool displayAvailable(std::string& whyNot);
void releaseDisplayCheck();

// The name of the OpenGL renderer the default display gives its windows (as GL_RENDERER
// names it in a context there), asked of the display itself with no context made, where
// its driver can say (GLX_MESA_query_renderer); nothing where it cannot.
std::optional<std::string> displayRendererName();

// True when the default display cannot give its windows anything but a software
// rasterizer: its server offers no direct rendering (neither DRI3 nor DRI2) and no
// graphics card's GLX of its own, as on a virtual display. Asked of the server's list of
// extensions, which loads no OpenGL driver; false wherever a card might draw.
bool displayRendersInSoftwareOnly();
