#include "level/moving_blocks.h"

#include "level/cave.h"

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

void moveBlock(MovingBlock& block)
{
    // Single precision throughout, each result stored before the next step: the span a block
    // patrols depends on how its rooms round.
    block.x = block.x + block.velX;
    block.y = block.y + block.velY;
    if (block.velX != 0.0f)
        advanceRooms(block.velX, block.roomNeg, block.roomPos);
    else
        advanceRooms(block.velY, block.roomNeg, block.roomPos);
}
