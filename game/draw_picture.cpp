#include "game/draw_picture.h"

#include "game/draw_way.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/lives_tally.h"
#include "game/numbers.h"
#include "game/options_panel.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/smooth_sampling.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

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
constexpr float livesTopRowY = 0.8f;
constexpr float levelsTopRowY = -0.2f;
// Seven icons fill three rows, at -0.2, -0.36 and -0.52, and so end at -0.6, above the compass
// face, whose top is at about -0.69 (540 - 34 = 506 pixels down, at 300 pixels to a unit). A
// fourth row would run into it.
constexpr std::int32_t maxLevelIcons = 7;
constexpr float dimmedAlpha = 0.3f;
constexpr float fullAlpha = 1.0f;

constexpr float startNextScale = 0.8f;
constexpr float gameOverScaleX = 0.5f;
constexpr float gameOverScaleY = 0.2f;
constexpr float pausedScaleX = 0.5f;
constexpr float pausedScaleY = 0.2f;

// Samples linearly while it lives, when the picture is drawn larger than its pixels.
class Smoothing {
public:
    // Leaves sampling null when the picture is not enlarged, or when the view's smoothing is
    // absent or not ready; each later step tests for that, so callers need no check of their own.
    // The SmoothSampling belongs to the view and is only borrowed here.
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
    // A copy would call end() a second time for the same begin().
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

// A texture's own sampling on unit 0 while it lives, where a sampler object stood in for it
// (Smoothing): the pickup's effect image blends between its mipmaps, which the sampler
// would skip.
class OwnSampling {
public:
    OwnSampling()
    {
        if (glBindSampler == nullptr)
            return;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_SAMPLER_BINDING, &held);
        if (held != 0)
            glBindSampler(0, 0);
    }
    ~OwnSampling()
    {
        if (held != 0)
            glBindSampler(0, static_cast<GLuint>(held));
    }
    OwnSampling(const OwnSampling&) = delete;
    OwnSampling& operator=(const OwnSampling&) = delete;

private:
    GLint held = 0;
};

// Columns go by the remainder and rows by whole division. With aspect 0.75 the first column is at
// 1.01 - 0.375 = 0.635; index 4 falls in column 1, row 1, so a life there stands at x 0.755, y
// 0.64.
float iconX(float aspect, int index)
{
    return iconColumnBase - aspect * iconColumnAspect + iconColumnSpacing * static_cast<float>(index % iconsPerRow);
}

float iconY(float topRowY, int index)
{
    return topRowY - iconRowSpacing * static_cast<float>(index / iconsPerRow);
}

// Takes offsets from the ship, before sceneOffsetX is added, so a slide of the scene does not
// change which objects are drawn. With aspect 0.75 the reach across is 0.825 either way; an offset
// exactly on a bound is left out.
bool withinDrawReach(float offsetX, float offsetY, float aspect, double reachUp)
{
    const double reachX = drawReach * aspect;
    return -reachX < offsetX && offsetX < reachX && -drawReach < offsetY && offsetY < reachUp;
}

// The level-complete and game-over signs fall in from the top and rise back out while the
// scene slides away (t runs from 0 to -2).
float signHeight(float t)
{
    // Starts at 1.5, sinks to -0.5 at t = -1 and is back at 1.5 at t = -2.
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

// A stencil or alpha test still on from earlier drawing would cut pieces out of the title, so both
// go off before anything is drawn. The texture transform is reset too, since the play scene sets
// one that follows the ship.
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
    // The range check comes before the table lookup: an item outside play to quit has no highlight
    // and must not be used as an index.
    if (picture.highlightedItem >= menuItem::play && picture.highlightedItem <= menuItem::quit)
        sprite.drawQuad(highlightSlot[picture.highlightedItem], titleX, 0, 1, 1);
    if (picture.soundOff)
        sprite.drawQuad(slotSoundOff, titleX, 0, 1, 1);

    if (picture.quitSign)
        drawDialogSign(sprite, slotQuitSign, picture.aspect);
    if (picture.newContinueSign) {
        // The highlight is drawn with the same place and size as the sign, so it has to come after
        // it to lie on top.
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
        // The width swings between 0.5 and 1.5 and the height between 0.3 and 0.9, at different
        // rates, so the sign wobbles as it moves. At t = -0.5 it is at its narrowest and tallest,
        // 0.5 by 0.9.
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
    drawBlockTracks(picture, view.pixelScale);
    if (!view.paused) {
        drawReachRing(picture, view.pixelScale);
        drawHeldSwing(picture, view.pixelScale);
        drawGuide(scene, picture, view.pixelScale);
        drawHookStrike(picture, view.pixelScale);
        if (picture.wayShown && view.way)
            drawWayTrail(picture, *view.way, view.pixelScale);
        // Under the player's own ship and rope, which it must never hide.
        if (picture.ghostShown) {
            const RunPlace ghost{picture.ghostShip.x, picture.ghostShip.y, picture.ghostHook.x, picture.ghostHook.y};
            drawGhost(scene, picture, ghost, wayGhostTint, view.pixelScale);
        }
        if (view.bestGhost)
            drawGhost(scene, picture, *view.bestGhost, bestGhostTint, view.pixelScale);
    }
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
    if (view.clock && view.clock->shown)
        drawCaveClock(scene, *view.clock, aspect);
    drawCompassNeedle(picture, view.pixelScale);
    drawSign(scene, picture);
    if (picture.quitSign)
        drawDialogSign(scene, slotQuitSign, aspect);
    if (sightDrawn(view))
        drawSight(picture, view.pixelScale);
}

} // namespace

bool sightDrawn(const PictureView& view)
{
    return !view.paused && !(view.options && view.options->isOpen());
}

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
    if (view.options)
        drawOptions(sprite, *view.options);
    // Over everything, the panel too: the click it asks for only lets the game go on.
    if (view.paused && picture.kind == PictureKind::play) {
        sprite.useProgram(plainProgram);
        sprite.setTexTransform(0, 0, 1, 1);
        sprite.drawQuad(slotPaused, layout::signX(picture.aspect), 0, pausedScaleX, pausedScaleY);
    }
    glFlush();
}

void drawLives(CCSprite& sprite, const HudPicture& hud, float aspect)
{
    // The frame has places for so many; a tenth life, or a damaged progress file's millions,
    // would run out of it.
    const std::int32_t icons = std::min(hud.lives, livesTally::mostIcons);
    for (std::int32_t i = 0; i < icons; ++i) {
        sprite.setTexTransform(0, 0, 1, 1);
        sprite.drawQuad(slotShip, iconX(aspect, i), iconY(livesTopRowY, i), iconScale, iconScale);
    }
    drawLivesCount(sprite, hud, aspect);
}

void drawLivesCount(CCSprite& sprite, const HudPicture& hud, float aspect)
{
    const livesTally::Count count = livesTally::countFor(hud.lives);
    if (count.length == 0 || sprite.textures[slotLivesFigures] == 0)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(aspect);
    const float centreX = aspect + (livesTally::plateImageX - cues::borderImageWidth * 0.5f) * perPixel.x;
    const float centreY = 1 - (livesTally::plateTop + livesTally::plateBottom) * 0.5f * perPixel.y;
    // The quad is as high as the picture at scale 1, and as wide.
    const float scaleX = livesTally::figureWidth / rules::windowHeight;
    const float scaleY = livesTally::figureHeight / rules::windowHeight;
    const float advance = livesTally::figureAdvance * perPixel.x;
    const float firstX = centreX - static_cast<float>(count.length - 1) * 0.5f * advance;
    const OwnSampling own;
    for (int i = 0; i < count.length; ++i) {
        const int cell = livesTally::figureCell(count.glyphs[i]);
        // The glyph's cell of the figures, a row of figureCount cells.
        sprite.setTexTransform(static_cast<float>(cell) / livesTally::figureCount, 0, livesTally::figureCount, 1);
        const float x = firstX + static_cast<float>(i) * advance;
        sprite.drawQuad(slotLivesFigures, x, centreY, scaleX, scaleY);
    }
    sprite.setTexTransform(0, 0, 1, 1);
}

namespace {

// One line of the clock centred at (centreX, centreY) of the screen, each glyph's cell taken
// from the tone's row.
void drawClockLine(
    CCSprite& sprite, const std::string& text, int row, float centreX, float centreY, float scale, float aspect)
{
    const cues::ScreenRadii perPixel = cues::screenPerPixel(aspect);
    float width = 0;
    for (const char glyph : text)
        width += caveClock::glyphAdvance(glyph);
    // The quad is as high as the picture at scale 1, and as wide.
    const float scaleX = caveClock::glyphWidth / rules::windowHeight * scale;
    const float scaleY = caveClock::glyphHeight / rules::windowHeight * scale;
    float pen = centreX - width * 0.5f * scale * perPixel.x;
    for (const char glyph : text) {
        const float advance = caveClock::glyphAdvance(glyph) * scale * perPixel.x;
        const int cell = caveClock::glyphCell(glyph);
        if (cell >= 0) {
            sprite.setTexTransform(static_cast<float>(cell) / caveClock::glyphCount,
                static_cast<float>(row) / caveClock::toneRows, caveClock::glyphCount, caveClock::toneRows);
            sprite.drawQuad(slotClockFigures, pen + advance * 0.5f, centreY, scaleX, scaleY);
        }
        pen += advance;
    }
}

} // namespace

void drawCaveClock(CCSprite& sprite, const caveClock::ClockPicture& clock, float aspect)
{
    if (sprite.textures[slotClockFigures] == 0)
        return;
    const caveClock::Lines lines = caveClock::clockLines(clock);
    const cues::ScreenRadii perPixel = cues::screenPerPixel(aspect);
    const auto screenX = [&](float imageX) { return aspect + (imageX - cues::borderImageWidth * 0.5f) * perPixel.x; };
    const auto screenY = [&](float imageY) { return 1 - imageY * perPixel.y; };
    const OwnSampling own;
    drawClockLine(sprite, lines.time, 0, screenX(caveClock::centreX), screenY(caveClock::timeCentreY),
        caveClock::timeScale, aspect);
    using Tone = caveClock::Lines::Tone;
    const int row = lines.lowerTone == Tone::better ? 1 : lines.lowerTone == Tone::worse ? 2 : 0;
    if (lines.lowerTone == Tone::dim)
        sprite.setAlpha(caveClock::dimAlpha);
    drawClockLine(sprite, lines.lower, row, screenX(caveClock::bestCentreX), screenY(caveClock::bestCentreY),
        caveClock::bestScale, aspect);
    sprite.setAlpha(fullAlpha);
    sprite.setTexTransform(0, 0, 1, 1);
}

void drawLevels(CCSprite& sprite, const HudPicture& hud, float aspect)
{
    // A level of zero or less gives no icons. With a run started at level 3, icons 1 and 2 are
    // dimmed and the rest are full.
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
        // A picked-up life swells far beyond the pickup's small image: it is drawn from an
        // image of its own, sampled smoothly, once that is loaded.
        if (effect.slot == slotPickup && sprite.textures[slotPickupEffect] != 0) {
            const OwnSampling own;
            sprite.drawQuad(slotPickupEffect, screenX, screenY, effect.scale, effect.scale);
        } else {
            sprite.drawQuad(effect.slot, screenX, screenY, effect.scale, effect.scale);
        }
        sprite.setAlpha(fullAlpha);
    }
}
