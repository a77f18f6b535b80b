#include "platform/full_screen.h"

#include <windows.h>

#include <cstring>

namespace {

// The frame of a window of the title bar and borders kind, which full screen takes away.
constexpr LONG_PTR framedStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The window as it was before it went full screen: its frame and its place, kept with the
// window itself so that going back needs nothing else.
const wchar_t* const windowedStyleProperty = L"Quillmoor.windowedStyle";
const wchar_t* const windowedPlaceProperty[4]
    = {L"Quillmoor.windowedLeft", L"Quillmoor.windowedTop", L"Quillmoor.windowedRight", L"Quillmoor.windowedBottom"};

void remember(HWND window, const wchar_t* name, LONG_PTR value)
{
    SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}

LONG_PTR recall(HWND window, const wchar_t* name)
{
    return reinterpret_cast<LONG_PTR>(RemovePropW(window, name));
}

} // namespace

bool requestFullScreen(sf::WindowHandle window, bool fullScreen)
{
    if (!window || !IsWindow(window))
        return false;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const bool framed = (style & WS_CAPTION) != 0;
    if (fullScreen) {
        if (!framed)
            return true;
        MONITORINFO monitor;
        std::memset(&monitor, 0, sizeof monitor);
        monitor.cbSize = sizeof monitor;
        RECT place;
        if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)
            || !GetWindowRect(window, &place))
            return false;
        remember(window, windowedStyleProperty, style);
        const LONG corners[4] = {place.left, place.top, place.right, place.bottom};
        for (int i = 0; i < 4; ++i)
            remember(window, windowedPlaceProperty[i], corners[i]);
        SetWindowLongPtrW(window, GWL_STYLE, (style & ~framedStyles) | WS_POPUP);
        const RECT& screen = monitor.rcMonitor;
        return SetWindowPos(window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                   screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW)
            != 0;
    }
    if (framed)
        return true;
    const LONG_PTR windowed = recall(window, windowedStyleProperty);
    LONG corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<LONG>(recall(window, windowedPlaceProperty[i]));
    SetWindowLongPtrW(window, GWL_STYLE, windowed ? windowed : (style & ~WS_POPUP) | framedStyles);
    return SetWindowPos(window, nullptr, corners[0], corners[1], corners[2] - corners[0], corners[3] - corners[1],
               SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOZORDER | SWP_SHOWWINDOW)
        != 0;
}

// Every driver with the rest of what the game needs offers swap control; it is asked of
// the context current now, the game's.
bool verticalSyncAvailable()
{
    return wglGetProcAddress("wglSwapIntervalEXT") != nullptr;
}
