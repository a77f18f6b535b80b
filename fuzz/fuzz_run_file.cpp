// libFuzzer target: the run file's reader on any bytes, its refusals and what it takes
// written back and read again. Any broken promise, or any fault the sanitizers see, stops
// the run with the input saved.
#include "run_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string problem = checkRunReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "run reader, %zu bytes: %s\n", size, problem.c_str());
        std::abort();
    }
    return 0;
}
