#include "platform/teardown_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A teardown that never comes back (here a sleep far beyond the limit) ends the process
// with the status given, soon after the limit, saying so.
TEST(TeardownWatch, EndsAProcessWhoseTeardownHangs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TeardownWatch watch(200ms, 3);
            std::this_thread::sleep_for(60s);
        },
        ::testing::ExitedWithCode(3), "the shutdown did not finish within 200 ms");
}

// A teardown that ends in time lets the program go on, and the watch goes at once.
TEST(TeardownWatch, LetsATimelyTeardownGoOn)
{
    const auto start = std::chrono::steady_clock::now();
    {
        const TeardownWatch watch(10s, 3);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
