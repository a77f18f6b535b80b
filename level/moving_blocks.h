#pragma once

struct MovingBlock;

// Advances a block by one pass along its axis and turns it round when the room ahead of
// it has run out.
void moveBlock(MovingBlock& block);
