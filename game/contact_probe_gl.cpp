/*
 * Tells whether the hook, the ship, a pickup or the exit overlaps solid pixels by drawing it
 * against a stencil mask and counting the samples that pass. maskWalls must come first: its first
 * call sets up the GL state the other methods rely on, and the destructor switches the tests off
 * again. Each mask method draws into the stencil and then returns to testing, so a question can
 * follow at once.
 */
#include "game/contact_probe_gl.h"

#include "game/layout.h"
#include "game/numbers.h"
#include "render/contact_canvas.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

namespace {

// Whatever is drawn now marks the stencil as solid.
void drawIntoMask()
{
    // Replacing in all three cases marks a pixel even where the depth test rejects it. The alpha
    // test comes earlier, so faint texels leave no mark.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

// Whatever is drawn now counts only where the stencil is solid, and leaves it as it is.
void drawAgainstMask()
{
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Where the picture puts a level position seen from view.ship.
float screenX(const ContactView& view, LevelPoint p)
{
    return view.sceneOffsetX + layout::screenOffsetX(p.x, view.ship.x, view.aspect);
}

float screenY(const ContactView& view, LevelPoint p)
{
    return layout::screenOffsetY(p.y, view.ship.y);
}

} // namespace

GlContactProbe::~GlContactProbe()
{
    // Without a call to maskWalls no state was changed, so there is nothing to put back.
    if (!started)
        return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    if (canvas)
        canvas->end();
}

void GlContactProbe::maskWalls(const ContactView& view)
{
    if (!started) {
        started = true;
        if (canvas)
            canvas->begin();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, rules::solidAlpha);
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        sprite.useProgram(plainProgram);
        // Cleared once per probe: later masks add to what is already marked.
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    drawIntoMask();
    sprite.setTexTransform(view.ship.x, view.ship.y, 4, 4);
    sprite.drawQuad(slotLevelWalls, view.sceneOffsetX, 0, 1, 1);
    drawAgainstMask();
}

bool GlContactProbe::hookTouches(const ContactView& view, LevelPoint hook)
{
    sprite.setTexTransform(0, 0, 1, 1);
    return samplesPass(slotHook, screenX(view, hook), screenY(view, hook), layout::hookScale);
}

bool GlContactProbe::shipTouches(const ContactView& view)
{
    sprite.setTexTransform(0, 0, 1, 1);
    return samplesPass(slotShip, view.sceneOffsetX, 0, layout::shipScale);
}

void GlContactProbe::maskBlock(const ContactView& view, LevelPoint block, bool vertical)
{
    drawIntoMask();
    const int slot = vertical ? slotBlockVertical : slotBlockHorizontal;
    // Sets no texture transform, so it relies on the one left by hookTouches or shipTouches;
    // straight after maskWalls the walls' own would still apply.
    sprite.drawQuad(slot, screenX(view, block), screenY(view, block), layout::blockScale, layout::blockScale);
    drawAgainstMask();
}

void GlContactProbe::maskShip(const ContactView& view)
{
    drawIntoMask();
    sprite.setTexTransform(0, 0, 1, 1);
    sprite.drawQuad(slotShip, view.sceneOffsetX, 0, layout::shipScale, layout::shipScale);
    drawAgainstMask();
}

bool GlContactProbe::pickupTouches(const ContactView& view, LevelPoint pickup)
{
    // Relies on the texture transform set by maskShip, as exitTouches does.
    return samplesPass(slotPickup, screenX(view, pickup), screenY(view, pickup), layout::pickupScale);
}

bool GlContactProbe::exitTouches(const ContactView& view, LevelPoint exit)
{
    return samplesPass(slotExit, screenX(view, exit), screenY(view, exit), layout::exitScale);
}

bool GlContactProbe::samplesPass(int slot, float x, float y, float scale)
{
    glBeginQuery(GL_SAMPLES_PASSED, query);
    sprite.drawQuad(slot, x, y, scale, scale);
    glEndQuery(GL_SAMPLES_PASSED);
    GLint samples = 0;
    // Asking for the result waits until the card has finished the query, so each question costs a
    // round trip.
    glGetQueryObjectiv(query, GL_QUERY_RESULT, &samples);
    return samples > 0;
}
