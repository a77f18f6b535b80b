#pragma once

class CCSprite;

// Advances block i by one frame along its axis and turns it round when the room ahead of
// it has run out.
void moveBlock(int i, CCSprite& sprite);
