// Replays every input the progress reader's fuzzer keeps (its seeds and every crash it
// ever found) through the same checks as the fuzz target, so each stays a regression test.
#include "fuzz/progress_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(ProgressFuzzCorpus, EverySavedInputReadsLikeTheRules)
{
    const std::filesystem::path folder = std::filesystem::path(QUILLMOOR_SOURCE_DIR) / "fuzz/corpus/progress";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(checkProgressReader(bytes.data(), bytes.size()), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no saved inputs in " << folder;
}

} // namespace
