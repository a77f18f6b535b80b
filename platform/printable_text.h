#pragma once

#include <string>

// Text that came from a file, made fit to print in a message: every control character
// (C0, DEL and C1, the last as UTF-8 gives them) and every byte that is not part of a whole
// UTF-8 character is written as \xNN, so that whatever a damaged file holds reaches a
// terminal as something to read, never as a command to it. Other letters, ASCII or not,
// stay as they are.
std::string printableText(const std::string& text);
