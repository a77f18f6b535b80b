/*
 * Opens its own connection to the X display, asks GLX for the renderer's name and searches it for
 * known rasterizer names. A step that gets no answer returns an empty optional, so callers must
 * tell unknown apart from false.
 */
#include "render/renderer_check.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include <cstring>
#include <memory>

namespace {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

} // namespace

bool isSoftwareRendererName(const char* renderer)
{
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        // A substring is enough, because a driver may add details after the name, as in "llvmpipe
        // (LLVM ...)".
        if (std::strstr(renderer, name))
            return true;
    }
    return false;
}

std::optional<bool> displayRendererIsSoftware()
{
    const std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const int screen = DefaultScreen(display.get());
    const char* extensions = glXQueryExtensionsString(display.get(), screen);
    // This check comes first because glXGetProcAddressARB may return a non-null pointer even for a
    // function the driver lacks.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_query_renderer"))
        return std::nullopt;
    const auto queryString = reinterpret_cast<PFNGLXQUERYRENDERERSTRINGMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererStringMESA")));
    if (!queryString)
        return std::nullopt;
    // The renderer's name, as GL_RENDERER gives it in a context on this screen.
    const char* renderer = queryString(display.get(), screen, 0, GLX_RENDERER_DEVICE_ID_MESA);
    if (!renderer)
        return std::nullopt;
    return isSoftwareRendererName(renderer);
}
