#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Checks the run file's reader on any bytes. Shared by the fuzz target and by the unit test
// that replays every saved input.
//
// A text parseRun refuses leaves the record it was given exactly as it was, and names a
// line of the text ("line N: ...", N within the text's lines). A text it takes keeps the
// format's promises: a place for every pass from 0 to the exit's, the inputs in pass order
// and none after the exit's, every number finite; and written back with formatRun, it
// reads back to the same record, bit for bit, and writes the same text again. Empty when
// all holds, else what went wrong.
std::string checkRunReader(const std::uint8_t* data, std::size_t size);
