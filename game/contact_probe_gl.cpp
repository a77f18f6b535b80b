/*
 * Marks solid pixels in the stencil buffer and answers each touch by counting the samples of a
 * quad that land on marked ones. Walls, blocks and the ship are drawn in marking mode, and each of
 * those draws switches back to comparing mode, which the questions rely on. The mask only grows
 * within one probe, so the order of calls decides what a question counts, and maskWalls has to
 * come first because it alone sets up the GL state. The last part reads the object textures back
 * into masks for the CPU probe.
 */
#include "game/contact_probe_gl.h"

#include "game/contact_probe_cpu.h"
#include "game/contact_quads.h"
#include "game/numbers.h"
#include "render/contact_canvas.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <GL/glew.h>

namespace {

// Whatever is drawn now marks the stencil as solid.
void drawIntoMask()
{
    // The alpha test runs ahead of the stencil test, so faint texels are dropped before they can
    // mark anything; for the rest GL_REPLACE writes the reference value 1.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

// Whatever is drawn now counts only where the stencil is solid, and leaves it as it is.
void drawAgainstMask()
{
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace

GlContactProbe::~GlContactProbe()
{
    // Until maskWalls has run, no GL state was changed and no canvas begun, so there is nothing to
    // undo.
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
        // Cleared once per probe, not per call: a second maskWalls would add to the old mask.
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    drawIntoMask();
    draw(slotLevelWalls, contactQuad::walls(view));
    drawAgainstMask();
}

bool GlContactProbe::hookTouches(const ContactView& view, LevelPoint hook)
{
    return samplesPass(slotHook, contactQuad::hook(view, hook));
}

bool GlContactProbe::shipTouches(const ContactView& view)
{
    return samplesPass(slotShip, contactQuad::ship(view));
}

void GlContactProbe::maskBlock(const ContactView& view, LevelPoint block, bool vertical)
{
    drawIntoMask();
    draw(vertical ? slotBlockVertical : slotBlockHorizontal, contactQuad::block(view, block));
    drawAgainstMask();
}

void GlContactProbe::maskShip(const ContactView& view)
{
    drawIntoMask();
    draw(slotShip, contactQuad::ship(view));
    drawAgainstMask();
}

bool GlContactProbe::pickupTouches(const ContactView& view, LevelPoint pickup)
{
    return samplesPass(slotPickup, contactQuad::pickup(view, pickup));
}

bool GlContactProbe::exitTouches(const ContactView& view, LevelPoint exit)
{
    return samplesPass(slotExit, contactQuad::exit(view, exit));
}

void GlContactProbe::draw(int slot, const QuadDraw& quad)
{
    sprite.setTexTransform(quad.texOffsetX, quad.texOffsetY, quad.texScaleX, quad.texScaleY);
    sprite.drawQuad(slot, quad.x, quad.y, quad.scaleX, quad.scaleY);
}

bool GlContactProbe::samplesPass(int slot, const QuadDraw& quad)
{
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw(slot, quad);
    glEndQuery(GL_SAMPLES_PASSED);
    GLint samples = 0;
    // Asking for GL_QUERY_RESULT waits until the card has finished counting, so the one query
    // object is free again for the next question.
    glGetQueryObjectiv(query, GL_QUERY_RESULT, &samples);
    return samples > 0;
}

namespace {

SolidMask readMask(std::uint32_t texture)
{
    std::vector<std::uint8_t> rgba;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!readTexturePixels(texture, rgba, width, height))
        return {};
    return SolidMask(rgba.data(), width, height, rules::solidAlpha);
}

} // namespace

ContactArtwork readContactArtwork(const CCSprite& sprite)
{
    ContactArtwork artwork;
    artwork.ship = readMask(sprite.textures[slotShip]);
    artwork.hook = readMask(sprite.textures[slotHook]);
    artwork.blockHorizontal = readMask(sprite.textures[slotBlockHorizontal]);
    artwork.blockVertical = readMask(sprite.textures[slotBlockVertical]);
    artwork.pickup = readMask(sprite.textures[slotPickup]);
    artwork.exit = readMask(sprite.textures[slotExit]);
    return artwork;
}
