#include "game/draw_picture.h"

#include "game/cues.h"
#include "game/game.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/smooth_sampling.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct Colour {
    float r, g, b, a;
};

// Objects are drawn within 1.1 screens around the ship; pickups and the exit only up to
// the top edge, blocks a little beyond it.
constexpr double drawReach = 1.1;
constexpr double drawReachUp = 1.0;

// Icons stand in rows of three at the right of the screen, in the border strip; they keep
// their place while the scene slides.
constexpr int iconsPerRow = 3;
constexpr float iconColumnBase = 1.01f;
constexpr float iconColumnAspect = 0.5f;
constexpr float iconColumnSpacing = 0.12f;
constexpr float iconRowSpacing = 0.16f;
constexpr float iconScale = 0.08f;
// The quad is two units high, so an icon reaches iconScale above its centre.
constexpr float iconHalfHeight = iconScale;
constexpr float screenBottom = -1.0f;
constexpr float livesTopRowY = 0.8f;
constexpr float levelsTopRowY = -0.2f;
constexpr std::int32_t maxLevelIcons = 7;
constexpr float dimmedAlpha = 0.3f;
constexpr float fullAlpha = 1.0f;

// The cues (cues.h), in colours of their own: the ring a pale blue-white, faint until a
// hook flies out of it; the compass needle's pointing end warm, its tail steel.
constexpr Colour reachColour{0.78f, 0.93f, 1.0f, 1.0f};
constexpr float reachAlpha = 0.3f;
constexpr float reachFlashAlpha = 0.65f;
// Half the ring's width in picture pixels, and what the flash adds to it.
constexpr float reachHalfWidth = 0.75f;
constexpr float reachFlashHalfWidth = 1.0f;
constexpr int reachSegments = 192;
constexpr Colour outlineColour{0.02f, 0.03f, 0.04f, 0.9f};
constexpr float tetherEdgeAlpha = 0.85f;
constexpr Colour needleTipLight{1.0f, 0.62f, 0.3f, 1.0f};
constexpr Colour needleTipShade{0.8f, 0.33f, 0.12f, 1.0f};
constexpr Colour needleTailLight{0.86f, 0.89f, 0.92f, 1.0f};
constexpr Colour needleTailShade{0.52f, 0.58f, 0.64f, 1.0f};
constexpr Colour hubColour{0.96f, 0.84f, 0.52f, 1.0f};
// The needle's dark outline reaches this far beyond it, in picture pixels.
constexpr float needleOutline = 1.2f;
constexpr int hubSegments = 20;

constexpr float startNextScale = 0.8f;
constexpr float gameOverScaleX = 0.5f;
constexpr float gameOverScaleY = 0.2f;
constexpr float pausedScaleX = 0.5f;
constexpr float pausedScaleY = 0.2f;

// Samples linearly while it lives, when the picture is drawn larger than its pixels.
class Smoothing {
public:
    explicit Smoothing(const PictureView& view)
        : sampling(view.pixelScale > 1 && view.smoothing && view.smoothing->ready() ? view.smoothing : nullptr)
    {
        if (sampling)
            sampling->begin(false);
    }
    ~Smoothing()
    {
        if (sampling)
            sampling->end();
    }
    Smoothing(const Smoothing&) = delete;
    Smoothing& operator=(const Smoothing&) = delete;

    // The cave's walls repeat mirrored beyond the map, the rest is clamped.
    void mirrored(bool on)
    {
        if (sampling)
            sampling->begin(on);
    }

private:
    SmoothSampling* sampling;
};

// Flat shapes in colours of their own are drawn by the fixed pipeline (both shader
// programs take their colour from a texture); the program in use and texturing are put
// back afterwards. Blending stays on, as every frame has it.
class FlatDrawing {
public:
    FlatDrawing()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUseProgram(0);
        glDisable(GL_TEXTURE_2D);
    }
    ~FlatDrawing()
    {
        glEnable(GL_TEXTURE_2D);
        glUseProgram(static_cast<GLuint>(program));
    }
    FlatDrawing(const FlatDrawing&) = delete;
    FlatDrawing& operator=(const FlatDrawing&) = delete;

private:
    GLint program = 0;
};

// An offset in picture pixels, x to the right and y up.
struct Offset {
    float x;
    float y;
};

Offset operator+(Offset a, Offset b)
{
    return {a.x + b.x, a.y + b.y};
}

Offset operator*(Offset a, float k)
{
    return {a.x * k, a.y * k};
}

// Shapes laid out in picture pixels around a point of the screen, so that they keep their
// shape whichever way they turn.
struct PixelFrame {
    cues::ScreenPoint origin;
    cues::ScreenRadii perPixel;

    void vertex(Offset at) const { glVertex2f(origin.x + at.x * perPixel.x, origin.y + at.y * perPixel.y); }
};

void setColour(const Colour& colour, float alpha)
{
    glColor4f(colour.r, colour.g, colour.b, alpha);
}

// A stroke's cross-section: its colour at each signed distance (picture pixels) from the
// middle line, in increasing order; the colour runs smoothly from one to the next.
struct Stop {
    float offset;
    Colour colour;
    float alpha;
};

// The outward normal of the edge from a to b of a shape whose corners run anticlockwise.
Offset outwardNormal(Offset a, Offset b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    return length > 0 ? Offset{dy / length, -dx / length} : Offset{0, 0};
}

void strokeSegment(const PixelFrame& frame, Offset from, Offset to, const Stop* stops, int count)
{
    // The left-hand normal; the stops lie across the line either way.
    const Offset normal = outwardNormal(to, from);
    if (normal.x == 0 && normal.y == 0)
        return;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        setColour(stops[i].colour, stops[i].alpha);
        frame.vertex(from + normal * stops[i].offset);
        frame.vertex(to + normal * stops[i].offset);
    }
    glEnd();
}

void strokeCircle(const PixelFrame& frame, float radius, const Stop* stops, int count, int segments)
{
    for (int band = 0; band + 1 < count; ++band) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= segments; ++k) {
            const float angle = rules::twoPi * static_cast<float>(k % segments) / static_cast<float>(segments);
            const Offset radial{std::cos(angle), std::sin(angle)};
            for (int side = band; side <= band + 1; ++side) {
                setColour(stops[side].colour, stops[side].alpha);
                frame.vertex(radial * (radius + stops[side].offset));
            }
        }
        glEnd();
    }
}

// The edge from a to b of an anticlockwise shape, fading out over feather pixels outside
// it, so that a shape turned to any angle keeps smooth edges.
void featherEdge(const PixelFrame& frame, Offset a, Offset b, const Colour& colour, float feather)
{
    const Offset out = outwardNormal(a, b) * feather;
    glBegin(GL_TRIANGLE_STRIP);
    setColour(colour, colour.a);
    frame.vertex(a);
    frame.vertex(b);
    setColour(colour, 0);
    frame.vertex(a + out);
    frame.vertex(b + out);
    glEnd();
}

// A convex shape, its corners anticlockwise, with every edge and corner feathered.
void fillConvex(const PixelFrame& frame, const Offset* corners, int count, const Colour& colour, float feather)
{
    glBegin(GL_TRIANGLE_FAN);
    setColour(colour, colour.a);
    for (int i = 0; i < count; ++i)
        frame.vertex(corners[i]);
    glEnd();
    for (int i = 0; i < count; ++i) {
        const Offset a = corners[i];
        const Offset b = corners[(i + 1) % count];
        const Offset c = corners[(i + 2) % count];
        featherEdge(frame, a, b, colour, feather);
        glBegin(GL_TRIANGLES);
        setColour(colour, colour.a);
        frame.vertex(b);
        setColour(colour, 0);
        frame.vertex(b + outwardNormal(a, b) * feather);
        frame.vertex(b + outwardNormal(b, c) * feather);
        glEnd();
    }
}

// A triangle whose edge from a to b is on the outside of the shape it is part of: only that
// edge is feathered, so neighbouring triangles meet without a seam.
void fillTriangle(const PixelFrame& frame, Offset a, Offset b, Offset c, const Colour& colour, float feather)
{
    glBegin(GL_TRIANGLES);
    setColour(colour, colour.a);
    frame.vertex(a);
    frame.vertex(b);
    frame.vertex(c);
    glEnd();
    featherEdge(frame, a, b, colour, feather);
}

void fillDisc(const PixelFrame& frame, float radius, const Colour& colour, float feather)
{
    Offset corners[hubSegments];
    for (int k = 0; k < hubSegments; ++k) {
        const float angle = rules::twoPi * static_cast<float>(k) / hubSegments;
        corners[k] = Offset{std::cos(angle), std::sin(angle)} * radius;
    }
    fillConvex(frame, corners, hubSegments, colour, feather);
}

// One pixel of the window, in pixels of the picture: the width of a smooth edge.
float windowPixel(float pixelScale)
{
    return pixelScale > 0 ? 1 / pixelScale : 1;
}

float iconX(float aspect, int index)
{
    return iconColumnBase - aspect * iconColumnAspect + iconColumnSpacing * static_cast<float>(index % iconsPerRow);
}

float iconY(float topRowY, int index)
{
    return topRowY - iconRowSpacing * static_cast<float>(index / iconsPerRow);
}

bool withinDrawReach(float offsetX, float offsetY, float aspect, double reachUp)
{
    const double reachX = drawReach * aspect;
    return -reachX < offsetX && offsetX < reachX && -drawReach < offsetY && offsetY < reachUp;
}

// The level-complete and game-over signs fall in from the top and rise back out while the
// scene slides away (t runs from 0 to -2).
float signHeight(float t)
{
    return std::cos(rules::pi * t) + 0.5f;
}

void drawBorderAndHud(CCSprite& sprite, const Picture& picture)
{
    const float aspect = picture.aspect;
    sprite.drawQuad(slotBorder, aspect, 0, (1 - aspect) * layout::borderWidthFactor, 1);
    drawLives(sprite, picture.hud, aspect);
    drawLevels(sprite, picture.hud, aspect);
}

void drawDialogSign(CCSprite& sprite, int slot, float aspect)
{
    sprite.drawQuad(slot, layout::signX(aspect), 0, layout::dialogScaleX, layout::dialogScaleY);
}

void clearForOverlayFrame(CCSprite& sprite)
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    sprite.useProgram(plainProgram);
    sprite.setTexTransform(0, 0, 1, 1);
}

void drawTitle(CCSprite& sprite, const Picture& picture)
{
    clearForOverlayFrame(sprite);
    const float titleX = layout::titleX(picture.aspect);
    sprite.drawQuad(slotTitle, titleX, picture.titleY, 1, 1);
    drawBorderAndHud(sprite, picture);

    // The highlights and the sound-off mark are only recorded once the title rests at 0.
    static const int highlightSlot[] = {0, slotPlayHighlight, slotSoundHighlight, slotQuitHighlight};
    if (picture.highlightedItem >= menuItem::play && picture.highlightedItem <= menuItem::quit)
        sprite.drawQuad(highlightSlot[picture.highlightedItem], titleX, 0, 1, 1);
    if (picture.soundOff)
        sprite.drawQuad(slotSoundOff, titleX, 0, 1, 1);

    if (picture.quitSign)
        drawDialogSign(sprite, slotQuitSign, picture.aspect);
    if (picture.newContinueSign) {
        drawDialogSign(sprite, slotNewContinue, picture.aspect);
        if (picture.highlightedButton == dialogButton::newGame)
            drawDialogSign(sprite, slotNewGameHighlight, picture.aspect);
        else if (picture.highlightedButton == dialogButton::continueGame)
            drawDialogSign(sprite, slotContinueHighlight, picture.aspect);
    }
}

void drawTitleLeaving(CCSprite& sprite, const Picture& picture)
{
    clearForOverlayFrame(sprite);
    sprite.drawQuad(slotTitle, layout::titleX(picture.aspect), picture.titleY, 1, 1);
    drawBorderAndHud(sprite, picture);
}

void drawSign(CCSprite& sprite, const Picture& picture)
{
    const float signX = layout::signX(picture.aspect);
    const float t = picture.signTime;
    switch (picture.sign) {
    case SignKind::none:
        break;
    case SignKind::startNext:
        sprite.drawQuad(slotStartNext, signX, 0, startNextScale, picture.aspect * startNextScale);
        break;
    case SignKind::levelComplete: {
        const float scaleX = (std::cos(2 * rules::pi * t) + 2) * 0.5f;
        const float scaleY = (std::sin(3 * rules::pi * t) + 2) * 0.3f;
        sprite.drawQuad(slotLevelComplete, signX, signHeight(t), scaleX, scaleY);
        break;
    }
    case SignKind::gameOver:
        sprite.drawQuad(slotGameOver, signX, signHeight(t), gameOverScaleX, gameOverScaleY);
        break;
    }
}

void drawScene(CCSprite& scene, const Picture& picture, const PictureView& view, Smoothing& smoothing)
{
    const float aspect = picture.aspect;
    const float sceneOffsetX = picture.sceneOffsetX;
    const LevelPoint ship = picture.ship;
    const auto offsetX = [&](float x) { return layout::screenOffsetX(x, ship.x, aspect); };
    const auto offsetY = [&](float y) { return layout::screenOffsetY(y, ship.y); };

    scene.useProgram(litProgram);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    // The contact tests clear the stencil themselves.
    glClear(GL_COLOR_BUFFER_BIT);

    scene.setTexTransform(ship.x, ship.y, 4, 4);
    scene.drawQuad(slotLevelBackground, sceneOffsetX, 0, 1, 1);
    smoothing.mirrored(true);
    scene.drawQuad(slotLevelWalls, sceneOffsetX, 0, 1, 1);
    smoothing.mirrored(false);

    // The cues lie on the rock, under the ship, the hook and everything else in play.
    if (!view.paused)
        drawReachRing(picture, view.pixelScale);
    const float hookOffsetX = offsetX(picture.hook.x);
    const float hookOffsetY = offsetY(picture.hook.y);
    drawTether(
        {sceneOffsetX, 0}, {sceneOffsetX + hookOffsetX, hookOffsetY}, picture.tetherGrey, aspect, view.pixelScale);

    scene.useProgram(plainProgram);
    scene.setTexTransform(0, 0, 1, 1);
    if (picture.shipVisible)
        scene.drawQuad(slotShip, sceneOffsetX, 0, layout::shipScale, layout::shipScale);

    scene.useProgram(litProgram);
    scene.setTexTransform(0, 0, 1, 1);
    scene.drawQuad(slotHook, sceneOffsetX + hookOffsetX, hookOffsetY, layout::hookScale, layout::hookScale);

    for (int i = 0; i < picture.blockCount; ++i) {
        const BlockPicture& block = picture.blocks[i];
        const float bx = offsetX(block.at.x);
        const float by = offsetY(block.at.y);
        if (!withinDrawReach(bx, by, aspect, drawReach))
            continue;
        const int slot = block.vertical ? slotBlockVertical : slotBlockHorizontal;
        scene.drawQuad(slot, sceneOffsetX + bx, by, layout::blockScale, layout::blockScale);
    }

    for (int i = 0; i < picture.pickupCount; ++i) {
        const LevelPoint pickup = picture.pickups[i];
        if (pickup.x == 0 && pickup.y == 0)
            continue;
        const float px = offsetX(pickup.x);
        const float py = offsetY(pickup.y);
        if (withinDrawReach(px, py, aspect, drawReachUp))
            scene.drawQuad(slotPickup, sceneOffsetX + px, py, layout::pickupScale, layout::pickupScale);
    }

    drawEffects(scene, picture);

    scene.useProgram(plainProgram);
    scene.setTexTransform(0, 0, 1, 1);
    const float exitOffsetX = offsetX(picture.exit.x);
    const float exitOffsetY = offsetY(picture.exit.y);
    if (withinDrawReach(exitOffsetX, exitOffsetY, aspect, drawReachUp))
        scene.drawQuad(slotExit, sceneOffsetX + exitOffsetX, exitOffsetY, layout::exitScale, layout::exitScale);

    drawBorderAndHud(scene, picture);
    drawCompassNeedle(picture, view.pixelScale);
    drawSign(scene, picture);
    if (picture.quitSign)
        drawDialogSign(scene, slotQuitSign, aspect);
    if (view.paused)
        scene.drawQuad(slotPaused, layout::signX(aspect), 0, pausedScaleX, pausedScaleY);
}

} // namespace

void drawPicture(CCSprite& sprite, const Picture& picture, const PictureView& view)
{
    Smoothing smoothing(view);
    switch (picture.kind) {
    case PictureKind::none:
        return;
    case PictureKind::title:
        drawTitle(sprite, picture);
        break;
    case PictureKind::titleLeaving:
        drawTitleLeaving(sprite, picture);
        break;
    case PictureKind::play:
        drawScene(sprite, picture, view, smoothing);
        break;
    }
    glFlush();
}

void drawLives(CCSprite& sprite, const HudPicture& hud, float aspect)
{
    for (std::int32_t i = 0; i < hud.lives; ++i) {
        const float y = iconY(livesTopRowY, i);
        // Rows further down would be off the screen; a huge count (a damaged progress file)
        // must not cost a draw per life.
        if (y + iconHalfHeight <= screenBottom)
            break;
        sprite.setTexTransform(0, 0, 1, 1);
        sprite.drawQuad(slotShip, iconX(aspect, i), y, iconScale, iconScale);
    }
}

void drawLevels(CCSprite& sprite, const HudPicture& hud, float aspect)
{
    const std::int32_t count = std::min(hud.level, maxLevelIcons);
    for (std::int32_t i = 0; i < count; ++i) {
        // Levels from before this run started are shown dimmed; i + 1 is the level number.
        if (i + 1 < hud.runStartLevel)
            sprite.setAlpha(dimmedAlpha);
        sprite.setTexTransform(0, 0, 1, 1);
        sprite.drawQuad(slotExit, iconX(aspect, i), iconY(levelsTopRowY, i), iconScale, iconScale);
        sprite.setAlpha(fullAlpha);
    }
}

void drawEffects(CCSprite& sprite, const Picture& picture)
{
    for (std::int32_t i = 0; i < picture.effectCount; ++i) {
        const EffectPicture& effect = picture.effects[i];
        const float screenX
            = picture.sceneOffsetX + layout::levelToScreen * picture.aspect * (effect.at.x - picture.ship.x);
        const float screenY = layout::levelToScreen * (picture.ship.y - effect.at.y);
        sprite.setAlpha(effect.alpha);
        sprite.drawQuad(effect.slot, screenX, screenY, effect.scale, effect.scale);
        sprite.setAlpha(fullAlpha);
    }
}

void drawTether(cues::ScreenPoint from, cues::ScreenPoint to, float pulse, float aspect, float pixelScale)
{
    const cues::ScreenRadii perPixel = cues::screenPerPixel(aspect);
    const PixelFrame frame{from, perPixel};
    const Offset end{(to.x - from.x) / perPixel.x, (to.y - from.y) / perPixel.y};
    const float grey = cues::tetherCoreGrey(pulse);
    const Colour core{grey, grey, grey, 1};
    // Each change of colour is spread over one window pixel, centred on where it falls.
    const float soft = windowPixel(pixelScale) * 0.5f;
    const float coreHalf = cues::tetherCoreWidth * 0.5f;
    const float outer = coreHalf + cues::tetherEdgeWidth;
    const Stop stops[] = {
        {-outer - soft, outlineColour, 0},
        {-outer + soft, outlineColour, tetherEdgeAlpha},
        {-coreHalf - soft, outlineColour, tetherEdgeAlpha},
        {-coreHalf + soft, core, 1},
        {coreHalf - soft, core, 1},
        {coreHalf + soft, outlineColour, tetherEdgeAlpha},
        {outer - soft, outlineColour, tetherEdgeAlpha},
        {outer + soft, outlineColour, 0},
    };
    FlatDrawing flat;
    strokeSegment(frame, {0, 0}, end, stops, static_cast<int>(std::size(stops)));
}

void drawReachRing(const Picture& picture, float pixelScale)
{
    if (picture.reach <= 0)
        return;
    // Eased, so that the light is a moment's and then lingers faintly.
    const float flash = picture.recallFlash * picture.recallFlash;
    const float alpha = picture.reach * (reachAlpha + reachFlashAlpha * flash);
    const float half = reachHalfWidth + reachFlashHalfWidth * flash;
    const float soft = windowPixel(pixelScale);
    const Stop stops[] = {
        {-half - soft, reachColour, 0},
        {-half, reachColour, alpha},
        {half, reachColour, alpha},
        {half + soft, reachColour, 0},
    };
    const float radius = cues::reachRadiusPixels(picture.aspect, 1);
    FlatDrawing flat;
    strokeCircle({{picture.sceneOffsetX, 0}, cues::screenPerPixel(picture.aspect)}, radius, stops,
        static_cast<int>(std::size(stops)), reachSegments);
}

void drawCompassNeedle(const Picture& picture, float pixelScale)
{
    const PixelFrame frame{cues::compassCentre(picture.aspect), cues::screenPerPixel(picture.aspect)};
    const float soft = windowPixel(pixelScale);
    FlatDrawing flat;
    const cues::Bearing bearing = cues::exitBearing(picture.ship, picture.exit);
    if (bearing.known) {
        const Offset along{std::cos(bearing.angle), std::sin(bearing.angle)};
        const Offset across{-along.y, along.x};
        const Offset tip = along * cues::needleTipLength;
        const Offset tail = along * -cues::needleTailLength;
        const Offset left = across * cues::needleHalfWidth;
        const Offset right = across * -cues::needleHalfWidth;
        const Offset middle{0, 0};
        // The outline runs a little farther out at the sharp ends, where it is thinnest.
        const Offset outline[] = {
            along * (cues::needleTipLength + needleOutline * 2),
            across * (cues::needleHalfWidth + needleOutline),
            along * -(cues::needleTailLength + needleOutline * 1.5f),
            across * -(cues::needleHalfWidth + needleOutline),
        };
        fillConvex(frame, outline, static_cast<int>(std::size(outline)), outlineColour, soft);
        // Each end in two shades, lit from its left, so the needle reads as a ridge.
        fillTriangle(frame, tip, left, middle, needleTipLight, soft);
        fillTriangle(frame, right, tip, middle, needleTipShade, soft);
        fillTriangle(frame, left, tail, middle, needleTailLight, soft);
        fillTriangle(frame, tail, right, middle, needleTailShade, soft);
    }
    fillDisc(frame, cues::needleHubRadius + needleOutline, outlineColour, soft);
    fillDisc(frame, cues::needleHubRadius, hubColour, soft);
}
