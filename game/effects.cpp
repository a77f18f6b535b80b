#include "game/pass_rules.h"

#include <algorithm>

namespace {

// The last row is never filled: at most this many effects are alive at once.
constexpr std::int32_t usableEffectRows = effectRows - 1;

// A growing effect (a picked-up life) swells and fades until its age passes growEnd; a
// shrinking one (a crash) starts at a negative age and collapses as it rises to 0.
constexpr float growStep = 0.4f;
constexpr float growEnd = 20.0f;
constexpr float shrinkStep = 0.05f;
constexpr float ageToScale = 0.05f;
constexpr float fullAlpha = 1.0f;

} // namespace

// A freed row is taken before the table grows, so the count stays the largest number of
// effects that were ever alive together.
void spawnEffect(GameState& state, float age, int slot, float x, float y)
{
    EffectTable& effects = state.effects;
    std::int32_t row = 0;
    while (row < state.effectCount && effects.age[row] != 0)
        ++row;
    if (row == state.effectCount) {
        if (state.effectCount >= usableEffectRows)
            return;
        ++state.effectCount;
    }
    effects.age[row] = age;
    effects.slot[row] = static_cast<float>(slot);
    effects.x[row] = x;
    effects.y[row] = y;
}

void ageEffects(GameState& state, Picture& picture)
{
    EffectTable& effects = state.effects;
    picture.effectCount = 0;
    for (std::int32_t i = 0; i < state.effectCount; ++i) {
        const float startAge = effects.age[i];
        float scale = 0;
        float alpha = 0;
        if (startAge > 0) {
            const float age = startAge + growStep;
            scale = age * ageToScale;
            alpha = (growEnd - age) / growEnd;
            // Freed now but still shown this pass, by then faded to nothing.
            effects.age[i] = age > growEnd ? 0 : age;
        } else if (startAge < 0) {
            const float age = startAge + shrinkStep;
            scale = -age * ageToScale;
            effects.age[i] = age > 0 ? 0 : age;
            // Fully opaque until the last unit of age, then fading with it.
            alpha = std::min(fullAlpha, -effects.age[i]);
        } else {
            continue;
        }
        const int slot = static_cast<int>(effects.slot[i]);
        picture.effects[picture.effectCount++] = {i, slot, {effects.x[i], effects.y[i]}, scale, alpha};
    }
}
