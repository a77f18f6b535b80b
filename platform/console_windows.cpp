/*
 * Judges both streams by their handles, then attaches to the parent's console and reopens those
 * found dead.
 */
#include "platform/console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool leadsSomewhere(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useParentConsole()
{
    // Both are tested before attaching, which may itself replace the standard handles and hide a
    // dead stream.
    const bool outputSomewhere = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errorSomewhere = leadsSomewhere(STD_ERROR_HANDLE);
    if (outputSomewhere && errorSomewhere)
        return;
    // Fails when the parent has no console, for instance.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    SetConsoleOutputCP(CP_UTF8);
    if (!outputSomewhere)
        std::freopen("CONOUT$", "w", stdout);
    if (!errorSomewhere)
        std::freopen("CONOUT$", "w", stderr);
}
