#include "level/level_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(LevelRow, CavesRepeatAfterTheSeventh)
{
    struct Case {
        int level;
        int row;
    };
    const Case cases[] = {
        {1, 0},
        {7, 6},
        {8, 0},
        {14, 6},
        {15, 0},
        {INT_MAX, 0},
        // Level numbers below 1 only come from a damaged progress file; they must still name
        // a real cave, counting on downwards: level 0 is the row before level 1.
        {0, 6},
        {-1, 5},
        {-6, 0},
        {-7, 6},
        {INT_MIN, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelRow(c.level), c.row) << "level " << c.level;
}

TEST(LevelImages, EachRowNamesMapBumpAndBackgroundOfOneCave)
{
    for (int row = 0; row < caveCount; ++row) {
        const std::string cave = "cave" + std::to_string(row + 1);
        EXPECT_EQ(levelImages[row].map, cave + "c");
        EXPECT_EQ(levelImages[row].bump, cave + "bt");
        EXPECT_EQ(levelImages[row].background, cave);
    }
}

} // namespace
