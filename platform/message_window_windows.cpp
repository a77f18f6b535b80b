#include "platform/message_box.h"

#include "platform/windows_text.h"

#include <windows.h>

// The system's own box, owned by no window, with its warning sign and one OK button.
void presentMessageWindow(const std::string& caption, const std::string& text)
{
    MessageBoxW(
        nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(caption).c_str(), MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}
