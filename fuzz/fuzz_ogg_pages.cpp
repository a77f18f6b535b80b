// Fuzzes where a stream's Ogg pages end (the music's and the sounds' streams end there):
// the answer must lie within the input, start at a page when it is not 0, and agree with
// a plain walk over the bytes in memory.
#include "platform/file_stream.h"

#include <SFML/System/MemoryInputStream.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::int64_t walkPages(const std::uint8_t* data, std::int64_t size)
{
    std::int64_t end = 0;
    while (end + 27 <= size && std::memcmp(data + end, "OggS", 4) == 0 && data[end + 4] == 0) {
        const int segments = data[end + 26];
        if (end + 27 + segments > size)
            break;
        std::int64_t page = 27 + segments;
        for (int i = 0; i < segments; ++i)
            page += data[end + 27 + i];
        end = end + page < size ? end + page : size;
    }
    return end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sf::MemoryInputStream stream;
    stream.open(data, size);
    const auto length = static_cast<std::int64_t>(size);
    const std::int64_t end = oggPagesEnd(stream, length);
    if (end < 0 || end > length || (end > 0 && std::memcmp(data, "OggS", 4) != 0) || end != walkPages(data, length))
        std::abort();
    return 0;
}
