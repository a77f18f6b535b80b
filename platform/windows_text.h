#pragma once

#include <string>

// Windows names files and speaks to its interface in UTF-16; the game's strings are UTF-8.
// Bytes that are no UTF-8 become the replacement character rather than being lost.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);

// What the system says of an error code (GetLastError), as one line of UTF-8.
std::string systemErrorText(unsigned long code);
