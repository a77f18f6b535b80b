#pragma once

#include "game/contacts.h"
#include "render/quad_raster.h"

// Where each contact question draws its quad on the 800 by 600 contact canvas: one
// definition for the graphics card's answers (GlContactProbe) and the CPU's
// (ArtworkContactProbe), so both place every object the same way, to the last bit.
//
// An object is placed at its level position's offset from view.ship, the ship itself at
// (view.sceneOffsetX, 0). The walls are the cave's map seen from view.ship: the play
// square shows a quarter of the map, offset by the ship's position.
namespace contactQuad {

QuadDraw walls(const ContactView& view);
QuadDraw ship(const ContactView& view);
QuadDraw hook(const ContactView& view, LevelPoint hook);
QuadDraw block(const ContactView& view, LevelPoint block);
QuadDraw pickup(const ContactView& view, LevelPoint pickup);
QuadDraw exit(const ContactView& view, LevelPoint exit);

} // namespace contactQuad
