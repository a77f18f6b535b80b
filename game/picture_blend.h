#pragma once

#include "game/picture.h"

// A picture between two passes' pictures, for displays that show more pictures a second
// than the game runs passes: what moves steadily (the ship and everything seen from it,
// the hook, the blocks, the scene's slide, the title's fall, a sign's animation, the
// effects' sizes, the reach ring's fading and flash) is placed at the fraction blend of
// the way from previous to current. Everything else, and the whole picture where the two
// do not follow on from each other (another kind of picture, a jump of the view), is
// current's.
//
// blend 1 gives current exactly; the result goes into out, which may be neither input.
void blendPictures(const Picture& previous, const Picture& current, float blend, Picture& out);
