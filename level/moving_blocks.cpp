#include "level/moving_blocks.h"

#include "render/sprite.h"

namespace {

// Shifts one step from the room ahead to the room behind and reverses the step once either
// room is negative. Both rooms are tested whichever way the block goes, so a block that
// starts with a negative room on both sides, or one below a step, jitters on the spot.
void advanceRooms(float& step, float& roomNeg, float& roomPos)
{
    roomNeg = roomNeg + step;
    roomPos = roomPos - step;
    if (roomNeg < 0.0f || roomPos < 0.0f)
        step = -step;
}

} // namespace

void moveBlock(int i, CCSprite& sprite)
{
    // Single precision throughout, each result stored before the next step: the span a block
    // patrols depends on how its rooms round.
    sprite.blockX[i] = sprite.blockX[i] + sprite.blockVelX[i];
    sprite.blockY[i] = sprite.blockY[i] + sprite.blockVelY[i];
    if (sprite.blockVelX[i] != 0.0f)
        advanceRooms(sprite.blockVelX[i], sprite.blockRoomNeg[i], sprite.blockRoomPos[i]);
    else
        advanceRooms(sprite.blockVelY[i], sprite.blockRoomNeg[i], sprite.blockRoomPos[i]);
}
