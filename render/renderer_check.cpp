#include "render/renderer_check.h"

#include "platform/system_checks.h"

#include <cstring>

bool isSoftwareRendererName(const char* renderer)
{
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(renderer, name))
            return true;
    }
    return false;
}

std::optional<bool> displayRendererIsSoftware()
{
    if (const std::optional<std::string> renderer = displayRendererName())
        return isSoftwareRendererName(renderer->c_str());
    return std::nullopt;
}
