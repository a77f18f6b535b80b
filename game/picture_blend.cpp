/*
 * Starts from a whole copy of the newer picture, then overwrites the steadily moving fields with
 * straight-line mixes of the two. Whatever is not overwritten, or is skipped by an early return,
 * therefore shows the newer value. Blocks are paired by index, effects by a search of the older
 * picture.
 */
#include "game/picture_blend.h"

#include <cmath>

namespace {

float between(float from, float to, float blend)
{
    return from + (to - from) * blend;
}

LevelPoint between(LevelPoint from, LevelPoint to, float blend)
{
    return {between(from.x, to.x, blend), between(from.y, to.y, blend)};
}

const EffectPicture* sameEffect(const Picture& previous, const EffectPicture& effect)
{
    for (std::int32_t i = 0; i < previous.effectCount; ++i) {
        const EffectPicture& candidate = previous.effects[i];
        // The row alone will not do, since a freed row can go to a new effect. One without a match
        // keeps its current scale and alpha.
        if (candidate.row == effect.row && candidate.slot == effect.slot && candidate.at.x == effect.at.x
            && candidate.at.y == effect.at.y)
            return &candidate;
    }
    return nullptr;
}

} // namespace

void blendPictures(const Picture& previous, const Picture& current, float blend, Picture& out)
{
    // Written before previous is read, so an out that aliased previous would lose the older
    // values.
    out = current;
    if (blend >= 1 || previous.kind != current.kind || !current.followsOn)
        return;

    switch (current.kind) {
    case PictureKind::none:
        return;
    case PictureKind::title:
    case PictureKind::titleLeaving:
        out.titleY = between(previous.titleY, current.titleY, blend);
        return;
    case PictureKind::play:
        break;
    }

    out.sceneOffsetX = between(previous.sceneOffsetX, current.sceneOffsetX, blend);
    out.ship = between(previous.ship, current.ship, blend);
    out.hook = between(previous.hook, current.hook, blend);
    // With differing counts an index need not mean the same block, so all stay at their current
    // places.
    if (previous.blockCount == current.blockCount) {
        for (std::int32_t i = 0; i < current.blockCount; ++i)
            out.blocks[i].at = between(previous.blocks[i].at, current.blocks[i].at, blend);
    }
    for (std::int32_t i = 0; i < current.effectCount; ++i) {
        EffectPicture& effect = out.effects[i];
        if (const EffectPicture* before = sameEffect(previous, current.effects[i])) {
            effect.scale = between(before->scale, effect.scale, blend);
            effect.alpha = between(before->alpha, effect.alpha, blend);
        }
    }
    if (previous.ghostShown && current.ghostShown) {
        out.ghostShip = between(previous.ghostShip, current.ghostShip, blend);
        out.ghostHook = between(previous.ghostHook, current.ghostHook, blend);
    }
    out.reach = between(previous.reach, current.reach, blend);
    out.recallFlash = between(previous.recallFlash, current.recallFlash, blend);
    // A sign that has just changed keeps its own time rather than mixing in another sign's.
    if (previous.sign == current.sign)
        out.signTime = between(previous.signTime, current.signTime, blend);
    // The needle turns the short way round.
    if (previous.compassKnown && current.compassKnown) {
        // From 350 to 10 the difference of -340 becomes 20, so blend 0.5 gives 360: the angle is
        // not wrapped back.
        const float turn = std::remainder(current.compassAngle - previous.compassAngle, 360.0f);
        out.compassAngle = previous.compassAngle + turn * blend;
    }
}
