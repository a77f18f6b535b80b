#pragma once

#include <optional>
#include <string>

// Probes the audio library for an output device. The answer is worked out once per run;
// the library's complaints while probing are kept off standard error.
bool audioDeviceAvailable();

// True when the X display named by DISPLAY can be opened. Otherwise writes the reason to
// whyNot: the window library would abort the process instead of failing.
bool displayAvailable(std::string& whyNot);

// The name of the OpenGL renderer the default display gives its windows (as GL_RENDERER
// names it in a context there), asked of the display itself with no context made, where
// its driver can say (GLX_MESA_query_renderer); nothing where it cannot.
std::optional<std::string> displayRendererName();
