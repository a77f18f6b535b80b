#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Checks the progress file's reader on any bytes. Shared by the fuzz target and by the
// unit test that replays every saved input.
//
// parseProgress must agree with a plain reading of the file's rules, a byte-order mark
// and UTF-16 included: how many values it reads and each value read, with every value
// after those left exactly as it was. What it reads, written back with formatProgress, must
// read back the same. Empty when all holds, else what went wrong.
std::string checkProgressReader(const std::uint8_t* data, std::size_t size);
