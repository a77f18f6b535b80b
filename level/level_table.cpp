#include "level/level_table.h"

#include <cstdint>

const LevelImageNames levelImages[caveCount] = {
    {"cave1c", "cave1bt", "cave1"},
    {"cave2c", "cave2bt", "cave2"},
    {"cave3c", "cave3bt", "cave3"},
    {"cave4c", "cave4bt", "cave4"},
    {"cave5c", "cave5bt", "cave5"},
    {"cave6c", "cave6bt", "cave6"},
    {"cave7c", "cave7bt", "cave7"},
};

int levelRow(int level)
{
    // A damaged progress file can hold any level, even INT_MIN: subtract in 64 bits and take
    // the remainder's non-negative representative so the row always names a real cave.
    const std::int64_t remainder = (static_cast<std::int64_t>(level) - 1) % caveCount;
    return static_cast<int>(remainder < 0 ? remainder + caveCount : remainder);
}
