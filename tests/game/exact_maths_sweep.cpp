// Every float's sine and cosine against GNU MPFR's correctly rounded ones: a program run by
// hand (about 40 minutes of processor time), not a test of the suite.
//
//   exact_maths_sweep [THREADS] [--negative]
//
// Sweeps the non-negative floats, or with --negative the negative ones too (the functions
// take the sign off first, so these add only the sign's handling). Prints how many results
// are the nearest float and the first few that are not; exits 1 when any is not.
#include "exact_maths_reference.h"

#include "game/exact_maths.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::mutex printing;
std::atomic<long> wrong{0};
std::atomic<long> tested{0};

void report(const char* what, float x, float ours, float correct)
{
    if (wrong++ >= 20)
        return;
    const std::lock_guard<std::mutex> lock(printing);
    std::printf(
        "%s(%s) is %s, the nearest float is %s\n", what, hex(x).c_str(), hex(ours).c_str(), hex(correct).c_str());
}

// Every threads-th float from first's bit pattern on, up to the infinity of the sign.
void sweep(std::uint32_t first, std::uint32_t end, unsigned threads)
{
    const Reference reference;
    long count = 0;
    for (std::uint64_t bits = first; bits < end; bits += threads) {
        float x;
        const auto pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&x, &pattern, sizeof x);
        volatile float argument = x;
        const float sine = exact::sin(argument);
        const float cosine = exact::cos(argument);
        const float correctSine = reference.sin(x);
        const float correctCosine = reference.cos(x);
        if (!sameFloat(sine, correctSine))
            report("sin", x, sine, correctSine);
        if (!sameFloat(cosine, correctCosine))
            report("cos", x, cosine, correctCosine);
        count += 2;
    }
    tested += count;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned threads = std::thread::hardware_concurrency();
    bool negative = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--negative")
            negative = true;
        else
            threads = static_cast<unsigned>(std::stoul(argv[i]));
    }
    if (threads == 0)
        threads = 1;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([t, threads, negative] {
            sweep(t, 0x7f800000u, threads);
            if (negative)
                sweep(0x80000000u + t, 0xff800000u, threads);
        });
    }
    for (std::thread& thread : pool)
        thread.join();
    std::printf("%ld of %ld results correctly rounded\n", tested - wrong, tested.load());
    return wrong == 0 ? 0 : 1;
}
