// Replays every input the run reader's fuzzer keeps (its seeds and every crash it ever
// found) through the same checks as the fuzz target, so each stays a regression test.
#include "fuzz/run_input.h"
#include "support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace {

TEST(RunFuzzCorpus, EverySavedInputKeepsTheReadersPromises)
{
    const std::vector<SavedInput> inputs = savedFuzzInputs("run");
    EXPECT_FALSE(inputs.empty()) << "no saved inputs in fuzz/corpus/run";
    for (const SavedInput& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(checkRunReader(input.bytes.data(), input.bytes.size()), "");
    }
}

} // namespace
