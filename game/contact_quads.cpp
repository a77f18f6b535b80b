/*
 * Turns a contact view into the quads for the walls, the ship and the objects. Hook, blocks,
 * pickups and exit share one placement and differ only in scale, while the ship and the walls stay
 * at the scene offset and the walls' texture moves instead.
 */
#include "game/contact_quads.h"

#include "game/layout.h"

namespace {

// The map is sampled at the ship's position plus a quarter of the play square's texture
// coordinates.
constexpr float wallsTexScale = 4;

// The scene offset goes into x only, the same amount the ship and the walls get, so within one
// view a slide shifts everything together and keeps their distances.
QuadDraw object(const ContactView& view, LevelPoint at, float scale)
{
    QuadDraw quad;
    quad.x = view.sceneOffsetX + layout::screenOffsetX(at.x, view.ship.x, view.aspect);
    quad.y = layout::screenOffsetY(at.y, view.ship.y);
    quad.scaleX = scale;
    quad.scaleY = scale;
    return quad;
}

} // namespace

namespace contactQuad {

QuadDraw walls(const ContactView& view)
{
    QuadDraw quad;
    quad.x = view.sceneOffsetX;
    quad.texOffsetX = view.ship.x;
    quad.texOffsetY = view.ship.y;
    quad.texScaleX = wallsTexScale;
    quad.texScaleY = wallsTexScale;
    return quad;
}

QuadDraw ship(const ContactView& view)
{
    QuadDraw quad;
    quad.x = view.sceneOffsetX;
    quad.scaleX = layout::shipScale;
    quad.scaleY = layout::shipScale;
    return quad;
}

QuadDraw hook(const ContactView& view, LevelPoint hook)
{
    return object(view, hook, layout::hookScale);
}

QuadDraw block(const ContactView& view, LevelPoint block)
{
    return object(view, block, layout::blockScale);
}

QuadDraw pickup(const ContactView& view, LevelPoint pickup)
{
    return object(view, pickup, layout::pickupScale);
}

QuadDraw exit(const ContactView& view, LevelPoint exit)
{
    return object(view, exit, layout::exitScale);
}

} // namespace contactQuad
