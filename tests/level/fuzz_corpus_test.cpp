// Replays every input the map parser's fuzzer keeps (its seeds and every crash it ever
// found) through the same checks as the fuzz target, so each stays a regression test.
#include "fuzz/map_parser_input.h"
#include "support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzCorpus, EverySavedInputParsesLikeTheReference)
{
    const std::vector<SavedInput> inputs = savedFuzzInputs("map_parser");
    EXPECT_FALSE(inputs.empty()) << "no saved inputs in fuzz/corpus/map_parser";
    for (const SavedInput& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(checkParser(decodeFuzzMap(input.bytes.data(), input.bytes.size())), "");
    }
}

TEST(FuzzCorpus, InputBytesMakeTheMapTheyDescribe)
{
    // 3 by 2 in palette mode: colour 5 (the start grey) twice, then colour 7 (transparent)
    // repeated as the payload comes round again.
    const std::uint8_t palette[] = {3, 2, 1, 0x15, 0x07};
    const FuzzMap map = decodeFuzzMap(palette, sizeof palette);
    ASSERT_EQ(map.width, 3);
    ASSERT_EQ(map.height, 2);
    const std::vector<std::uint8_t> expected
        = {136, 136, 136, 255, 136, 136, 136, 255, 0, 0, 0, 0, 136, 136, 136, 255, 136, 136, 136, 255, 0, 0, 0, 0};
    EXPECT_EQ(map.pixels, expected);

    // Raw mode: the payload's bytes, repeated; sizes are kept below 64.
    const std::uint8_t raw[] = {0x41, 0xff, 0, 1, 2, 3};
    const FuzzMap rawMap = decodeFuzzMap(raw, sizeof raw);
    EXPECT_EQ(rawMap.width, 1);
    EXPECT_EQ(rawMap.height, 63);
    EXPECT_EQ(rawMap.pixels.size(), 63u * 4);
    EXPECT_EQ(rawMap.pixels[4], 2);
}

} // namespace
