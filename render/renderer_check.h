#pragma once

#include <optional>

// Whether a renderer's name (GL_RENDERER) is that of a software rasterizer: llvmpipe,
// softpipe or swrast.
bool isSoftwareRendererName(const char* renderer);

// Whether the default display's OpenGL renderer is a software rasterizer, asked of the
// display itself, with no context made; nothing when the display or its driver does not
// say (always so on Windows).
std::optional<bool> displayRendererIsSoftware();
