// Replays every input the progress reader's fuzzer keeps (its seeds and every crash it
// ever found) through the same checks as the fuzz target, so each stays a regression test.
#include "fuzz/progress_input.h"
#include "support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressFuzzCorpus, EverySavedInputReadsLikeTheRules)
{
    const std::vector<SavedInput> inputs = savedFuzzInputs("progress");
    EXPECT_FALSE(inputs.empty()) << "no saved inputs in fuzz/corpus/progress";
    for (const SavedInput& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(checkProgressReader(input.bytes.data(), input.bytes.size()), "");
    }
}

} // namespace
