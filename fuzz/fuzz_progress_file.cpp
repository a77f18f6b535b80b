// libFuzzer target: the progress file's reader against a plain reading of its rules, and
// saving then reading what it read. Any difference, or any fault the sanitizers see,
// stops the run with the input saved.
#include "progress_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string problem = checkProgressReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "progress reader, %zu bytes: %s\n", size, problem.c_str());
        std::abort();
    }
    return 0;
}
