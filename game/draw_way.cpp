// The way drawn over the play picture (way.h): the trail under the ship, and the ghost.
#include "game/draw_way.h"

#include "game/draw_picture.h"
#include "game/flat_shapes.h"
#include "game/layout.h"
#include "game/way.h"
#include "render/slots.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using namespace flat;

// The trail: a thin pale line in a soft dark edge, faint enough to stay under everything
// else in play; its marks a little stronger.
constexpr Colour trailColour{0.8f, 0.93f, 1.0f, 0.4f};
constexpr float trailHalfWidth = 0.6f;
constexpr float trailEdge = 0.8f;
constexpr float trailEdgeAlpha = 0.45f;
constexpr Colour trailMarkColour{0.85f, 0.95f, 1.0f, 0.75f};
constexpr float anchorRadius = 2.0f;
constexpr float letGoRadius = 3.0f;
constexpr float letGoHalfWidth = 0.6f;
// How far beyond the play square (picture pixels) the trail is still drawn, so that it runs
// out of sight rather than ending at the square's edge.
constexpr float trailMargin = 40;
// The ghost's rope, thinner than the tether, shown once the hook is clear of the ship.
constexpr float ropeHalfWidth = 0.6f;
constexpr float ropeShownFrom = 6.0f;
constexpr float ghostHookRadius = 1.8f;
// How much of the ship's own colour the ghost keeps; the rest is the tint.
constexpr float shipColourKept = 0.35f;
// The marker: a small arrowhead this far inside the square's edge, pointing at the ghost.
constexpr float markerInset = 12;
constexpr float markerLength = 10;
constexpr float markerHalfWidth = 6.5f;
constexpr float markerEdge = 1.6f;

// Half the play square, in picture pixels: it is as wide as the window is high.
constexpr float squareHalf = rules::windowHeight * 0.5f;

struct Placement {
    cues::ScreenRadii perPixel;
    cues::ScreenPoint ship;
    // Picture pixels from the picture's ship, x right and y up.
    Offset offset(LevelPoint at, const Picture& picture) const
    {
        return {layout::screenOffsetX(at.x, picture.ship.x, picture.aspect) / perPixel.x,
            layout::screenOffsetY(at.y, picture.ship.y) / perPixel.y};
    }
    PixelFrame frameAt(Offset at) const { return {{ship.x + at.x * perPixel.x, ship.y + at.y * perPixel.y}, perPixel}; }
};

Placement placementOf(const Picture& picture)
{
    return {cues::screenPerPixel(picture.aspect), {picture.sceneOffsetX, 0}};
}

// The ship's image on the first texture unit by the fixed pipeline, its colour drawn towards
// the primary colour and its alpha times the primary's; everything is put back afterwards.
class TintedDrawing {
public:
    TintedDrawing(std::uint32_t texture, const GhostTint& tint)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
        const float kept[4] = {0, 0, 0, shipColourKept};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kept);
        glColor4f(tint.r, tint.g, tint.b, tint.a);
    }
    ~TintedDrawing()
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
        if (!textured)
            glDisable(GL_TEXTURE_2D);
        glActiveTexture(static_cast<GLenum>(unit));
        glUseProgram(static_cast<GLuint>(program));
    }
    TintedDrawing(const TintedDrawing&) = delete;
    TintedDrawing& operator=(const TintedDrawing&) = delete;

private:
    GLint program = 0;
    GLint unit = GL_TEXTURE0;
    GLint binding = 0;
    bool textured = false;
};

// The ship's quad, as drawQuad places it: shipScale of the window's height either way from
// its centre, upright.
void drawGhostShip(const CCSprite& sprite, const Picture& picture, cues::ScreenPoint at, const GhostTint& tint)
{
    if (sprite.textures[slotShip] == 0)
        return;
    const TintedDrawing tinted(sprite.textures[slotShip], tint);
    const float halfX = layout::shipScale * picture.aspect;
    const float halfY = layout::shipScale;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(at.x - halfX, at.y - halfY);
    glTexCoord2f(1, 1);
    glVertex2f(at.x + halfX, at.y - halfY);
    glTexCoord2f(1, 0);
    glVertex2f(at.x + halfX, at.y + halfY);
    glTexCoord2f(0, 0);
    glVertex2f(at.x - halfX, at.y + halfY);
    glEnd();
}

// Where the line from the square's middle to at leaves the square, markerInset inside it.
Offset markerPlace(Offset at)
{
    const float reach = squareHalf - markerInset;
    const float scale = reach / std::max(std::abs(at.x), std::abs(at.y));
    return at * scale;
}

void drawMarker(const Placement& placed, Offset ghost, const GhostTint& tint, float soft)
{
    const float length = std::hypot(ghost.x, ghost.y);
    if (length <= 0)
        return;
    const Offset along = ghost * (1 / length);
    const Offset across{-along.y, along.x};
    const Offset middle = markerPlace(ghost);
    const PixelFrame frame = placed.frameAt(middle);
    const Colour colour{tint.r, tint.g, tint.b, std::min(1.0f, tint.a + 0.45f)};
    const Offset tip = along * markerLength;
    const Offset left = along * -markerLength * 0.5f + across * markerHalfWidth;
    const Offset right = along * -markerLength * 0.5f + across * -markerHalfWidth;
    const float edge = markerEdge;
    const Offset outline[] = {
        along * (markerLength + edge * 2),
        along * -(markerLength * 0.5f + edge) + across * (markerHalfWidth + edge * 1.5f),
        along * -(markerLength * 0.5f + edge) + across * -(markerHalfWidth + edge * 1.5f),
    };
    // Anticlockwise, as the fill wants them, whichever way the marker points.
    fillConvex(frame, outline, 3, outlineColour, soft);
    const Offset inside[] = {tip, left, right};
    fillConvex(frame, inside, 3, colour, soft);
}

} // namespace

bool inPlaySquare(const Picture& picture, LevelPoint at)
{
    const Placement placed = placementOf(picture);
    const Offset offset = placed.offset(at, picture);
    return std::abs(offset.x) <= squareHalf && std::abs(offset.y) <= squareHalf;
}

void drawGhost(
    const CCSprite& sprite, const Picture& picture, const RunPlace& place, const GhostTint& tint, float pixelScale)
{
    const Placement placed = placementOf(picture);
    const Offset ship = placed.offset({place.shipX, place.shipY}, picture);
    const Offset hook = placed.offset({place.hookX, place.hookY}, picture);
    const float soft = windowPixel(pixelScale) * 0.5f;
    const Colour colour{tint.r, tint.g, tint.b, tint.a};
    {
        FlatDrawing flat;
        if (std::hypot(hook.x - ship.x, hook.y - ship.y) >= ropeShownFrom) {
            const EdgedStops rope = edged(colour, ropeHalfWidth, trailEdge, soft);
            const PixelFrame frame = placed.frameAt({0, 0});
            strokeSegment(frame, ship, hook, rope.stops, 6);
            const PixelFrame atHook = placed.frameAt(hook);
            fillDisc(atHook, ghostHookRadius + 0.8f,
                Colour{outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a * tint.a}, soft);
            fillDisc(atHook, ghostHookRadius, colour, soft);
        }
    }
    const PixelFrame shipFrame = placed.frameAt(ship);
    drawGhostShip(sprite, picture, shipFrame.origin, tint);
    if (std::abs(ship.x) > squareHalf || std::abs(ship.y) > squareHalf) {
        FlatDrawing flat;
        drawMarker(placed, ship, tint, soft);
    }
}

void drawWayTrail(const Picture& picture, const WayRun& way, float pixelScale)
{
    if (way.places.size() < 2)
        return;
    const Placement placed = placementOf(picture);
    const float soft = windowPixel(pixelScale) * 0.5f;
    const float reach = squareHalf + trailMargin;
    const auto near = [reach](Offset at) { return std::abs(at.x) <= reach && std::abs(at.y) <= reach; };
    const PixelFrame frame = placed.frameAt({0, 0});
    const Stop stops[] = {
        {-trailHalfWidth - trailEdge - soft, outlineColour, 0},
        {-trailHalfWidth - trailEdge + soft, outlineColour, trailEdgeAlpha},
        {-trailHalfWidth, trailColour, trailColour.a},
        {trailHalfWidth, trailColour, trailColour.a},
        {trailHalfWidth + trailEdge - soft, outlineColour, trailEdgeAlpha},
        {trailHalfWidth + trailEdge + soft, outlineColour, 0},
    };
    FlatDrawing flat;
    // Each stretch of the path near the square as one stroke, the points either side of it
    // included so that it runs on out of sight.
    std::vector<Offset> stretch;
    Offset last{0, 0};
    bool lastNear = false;
    for (std::size_t p = 0; p < way.places.size(); ++p) {
        const Offset at = placed.offset({way.places[p].shipX, way.places[p].shipY}, picture);
        const bool isNear = near(at);
        if (isNear && !lastNear && p > 0)
            stretch.push_back(last);
        if (isNear || lastNear)
            stretch.push_back(at);
        if (!isNear && lastNear) {
            strokePath(frame, stretch, stops, 6);
            stretch.clear();
        }
        last = at;
        lastNear = isNear;
    }
    strokePath(frame, stretch, stops, 6);

    const Colour markEdge{outlineColour.r, outlineColour.g, outlineColour.b, 0.7f};
    for (const LevelPoint anchor : way.anchors) {
        const Offset at = placed.offset(anchor, picture);
        if (!near(at))
            continue;
        const PixelFrame mark = placed.frameAt(at);
        fillDisc(mark, anchorRadius + 0.9f, markEdge, soft);
        fillDisc(mark, anchorRadius, trailMarkColour, soft);
    }
    const EdgedStops ring = edged(trailMarkColour, letGoHalfWidth, 0.8f, soft);
    for (const LevelPoint letGo : way.letGoes) {
        const Offset at = placed.offset(letGo, picture);
        if (near(at))
            strokeCircle(placed.frameAt(at), letGoRadius, ring.stops, 6, 16);
    }
}
