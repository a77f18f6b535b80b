// libFuzzer target: the map parser against a plain reading of the map rules, on small maps
// made from the fuzzer's bytes. Any difference, or any read outside the buffer (the
// sanitizers), stops the run with the input saved.
#include "map_parser_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzMap map = decodeFuzzMap(data, size);
    const std::string difference = checkParser(map);
    if (!difference.empty()) {
        std::fprintf(
            stderr, "parser and reference differ on a %dx%d map: %s\n", map.width, map.height, difference.c_str());
        std::abort();
    }
    return 0;
}
