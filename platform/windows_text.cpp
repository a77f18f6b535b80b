/*
 * Converts between UTF-8 and UTF-16 in two calls each way, the first to measure and the second to
 * fill a string of that length. systemErrorText fetches a message in UTF-16 and returns it through
 * the same conversion.
 */
#include "platform/windows_text.h"

#include <windows.h>

std::wstring wideFromUtf8(const std::string& text)
{
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string systemErrorText(unsigned long code)
{
    wchar_t* message = nullptr;
    // Inserts are ignored because no arguments are passed to fill placeholders such as %1.
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // A code the system has no message for still gives text: 12345 would become "error 12345".
    std::wstring text = length ? std::wstring(message, length) : L"error " + std::to_wstring(code);
    // The system allocated this buffer, and text already holds a copy.
    if (message)
        LocalFree(message);
    // The system ends its messages with a line end (and often a full stop) of its own.
    while (
        !text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return utf8FromWide(text);
}
