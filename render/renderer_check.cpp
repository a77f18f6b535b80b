#include "render/renderer_check.h"

#include "platform/system_checks.h"

#include <cstring>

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
    // The driver's own answer loads the driver, a third of a start-up on a virtual display,
    // and the window then loads it again; a server with no way to a card answers at once.
    if (displayRendersInSoftwareOnly())
        return true;
    if (const std::optional<std::string> renderer = displayRendererName())
        return isSoftwareRendererName(renderer->c_str());
    return std::nullopt;
}
