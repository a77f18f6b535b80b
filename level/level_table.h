#pragma once

// The seven caves, each three image names: the map (rock and object markers), the bump
// map and the background. Levels after the seventh repeat them.
struct LevelImageNames {
    const char* map;
    const char* bump;
    const char* background;
};

constexpr int caveCount = 7;
extern const LevelImageNames levelImages[caveCount];

// The row of levelImages for a level number: (level - 1) mod 7, always 0 to 6, also for
// the level numbers below 1 that a damaged progress file can hold.
int levelRow(int level);
