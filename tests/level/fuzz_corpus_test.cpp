// Replays every input the map parser's fuzzer keeps (its seeds and every crash it ever
// found) through the same checks as the fuzz target, so each stays a regression test.
#include "fuzz/map_parser_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(FuzzCorpus, EverySavedInputParsesLikeTheReference)
{
    const std::filesystem::path folder = std::filesystem::path(QUILLMOOR_SOURCE_DIR) / "fuzz/corpus/map_parser";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const FuzzMap map = decodeFuzzMap(bytes.data(), bytes.size());
        EXPECT_EQ(checkParser(map), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no saved inputs in " << folder;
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
