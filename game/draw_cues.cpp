// The cues drawn over the play picture (cues.h): flat shapes in colours of their own, laid
// out in picture pixels and smoothed at their edges over one window pixel.
#include "game/cues.h"
#include "game/draw_picture.h"
#include "game/flat_shapes.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace flat;

// The cues (cues.h), in colours of their own: the ring a pale blue-white, faint until a
// hook flies out of it; the compass needle's pointing end warm, its tail steel.
constexpr Colour reachColour{0.78f, 0.93f, 1.0f, 1.0f};
constexpr float reachAlpha = 0.3f;
constexpr float reachFlashAlpha = 0.65f;
// Half the ring's light core in picture pixels, and what the flash adds to it.
constexpr float reachHalfWidth = 0.85f;
constexpr float reachFlashHalfWidth = 1.0f;
// The ring's dark edge on either side of its core, as the tether's: it keeps the ring in
// sight on light rock, where the pale core all but vanishes, and is lost in dark rock,
// where the core shows. Nearly opaque, so that over the grey rocks, as light as the core,
// the ring reads as a dark double line round a pale one. The core turns into it over the
// first part of its width, and it ends within a quarter of a window pixel, so the ring
// stays thin.
constexpr float reachEdgeWidth = 0.7f;
constexpr float reachEdgeAlpha = 0.9f;
constexpr float reachFlashEdgeAlpha = 0.2f;
// Sides of the ring's polygon: at the ring's radius of some 145 picture pixels a side's
// middle lies within a tenth of a pixel of the circle, and each of its five bands is two
// triangles a side, which the software rasterizer pays for one by one.
constexpr int reachSegments = 96;
constexpr float tetherEdgeAlpha = 0.85f;
constexpr Colour needleTipLight{1.0f, 0.62f, 0.3f, 1.0f};
constexpr Colour needleTipShade{0.8f, 0.33f, 0.12f, 1.0f};
// The tail is short and dark, so the needle reads one way only, whatever the colours seen.
constexpr Colour needleTailLight{0.32f, 0.36f, 0.41f, 1.0f};
constexpr Colour needleTailShade{0.17f, 0.2f, 0.24f, 1.0f};
constexpr Colour hubColour{0.96f, 0.84f, 0.52f, 1.0f};
// The release guide: a light dot every guideDotPasses passes of the path, in a dark ring,
// clear near the ship and fainter towards the end of its two seconds; a cross of two bars
// where it touches.
constexpr Colour guideColour{0.93f, 0.96f, 1.0f, 1.0f};
constexpr int guideDotPasses = 3;
constexpr float guideDotRadius = 1.6f;
constexpr float guideDotEdge = 1.0f;
constexpr float guideNearAlpha = 0.95f;
constexpr float guideFarAlpha = 0.35f;
constexpr float guideCrossHalf = 5.0f;
constexpr float guideCrossHalfWidth = 1.1f;
// A dot is one quad of its own image: dozens of small polygons a picture cost the software
// rasterizer more than the rest of the play picture's cues together. The image reaches
// guideDotHalf picture pixels from its centre, where its feather has faded to nothing, and
// has room for its detail at four times the 800 by 600 picture's size.
constexpr int guideDotImageSide = 64;
constexpr float guideDotFeather = 1.0f;
constexpr float guideDotHalf = guideDotRadius + guideDotEdge + guideDotFeather;
// The swing held on: a thin light line in a dark edge, fainter than the dots it stands
// beside, and along it the release stretch, a wider green band; a small cross where the
// swing touches.
constexpr Colour holdColour{0.86f, 0.92f, 1.0f, 0.6f};
constexpr float holdHalfWidth = 0.5f;
constexpr Colour releaseColour{0.42f, 1.0f, 0.5f, 0.95f};
constexpr float releaseHalfWidth = 1.4f;
constexpr float holdCrossHalf = 3.5f;
constexpr float holdCrossHalfWidth = 0.6f;
// The hook's strike: a small ring on the rock where it anchors; a warm bar across its flight
// where it falls short.
constexpr float strikeRadius = 3.5f;
constexpr float strikeHalfWidth = 0.8f;
constexpr Colour strikeColour = guideColour;
constexpr Colour shortColour{1.0f, 0.62f, 0.28f, 1.0f};
constexpr float shortHalfLength = 5.0f;
constexpr float shortHalfWidth = 1.1f;
constexpr int markSegments = 24;
// The sight: a ring with four ticks, its middle dotted green over rock within reach, and
// crossed in red over rock beyond it.
constexpr float sightRadius = 6.0f;
constexpr float sightHalfWidth = 0.6f;
constexpr float sightTickIn = 3.0f;
constexpr float sightTickOut = 10.0f;
constexpr Colour sightOpen{0.9f, 0.93f, 0.96f, 0.9f};
constexpr Colour sightInReach{0.45f, 1.0f, 0.55f, 1.0f};
constexpr Colour sightBeyondReach{1.0f, 0.4f, 0.32f, 1.0f};
// A block's track: a faint light band as wide as the block, between two dark lines.
constexpr Colour trackColour{0.85f, 0.9f, 1.0f, 0.1f};
constexpr float trackEdgeAlpha = 0.35f;
constexpr float trackEdgeHalfWidth = 0.5f;
// The needle's dark outline reaches this far beyond it, in picture pixels.
constexpr float needleOutline = 1.2f;

// The guide's dot at a distance r (picture pixels) from its centre, as its colour
// premultiplied by its alpha: the light core over the dark ring, each fading to nothing
// over guideDotFeather beyond its radius, as the other cues' edges do.
struct DotSample {
    float r, g, b, a;
};

DotSample guideDotAt(float r)
{
    const auto fade = [](float edge, float at) { return std::clamp((edge - at) / guideDotFeather + 1, 0.0f, 1.0f); };
    const float core = fade(guideDotRadius, r);
    const float ring = fade(guideDotRadius + guideDotEdge, r) * outlineColour.a * (1 - core);
    return {core * guideColour.r + ring * outlineColour.r, core * guideColour.g + ring * outlineColour.g,
        core * guideColour.b + ring * outlineColour.b, core + ring};
}

// The dot's image, side texels across guideDotHalf * 2 picture pixels, each texel the mean
// of a few samples over its area.
std::vector<std::uint8_t> guideDotImage(int side)
{
    constexpr int samples = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    const float perTexel = guideDotHalf * 2 / static_cast<float>(side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            DotSample sum{0, 0, 0, 0};
            for (int v = 0; v < samples; ++v) {
                for (int u = 0; u < samples; ++u) {
                    const float x = (static_cast<float>(column) + (static_cast<float>(u) + 0.5f) / samples) * perTexel;
                    const float y = (static_cast<float>(row) + (static_cast<float>(v) + 0.5f) / samples) * perTexel;
                    const DotSample at = guideDotAt(std::hypot(x - guideDotHalf, y - guideDotHalf));
                    sum = {sum.r + at.r, sum.g + at.g, sum.b + at.b, sum.a + at.a};
                }
            }
            // Straight colour for the blending; where the dot has faded out, the ring's, so
            // that smooth sampling brings no other colour into its edge.
            const float alpha = sum.a / (samples * samples);
            const DotSample straight = sum.a > 0 ? DotSample{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, alpha}
                                                 : DotSample{outlineColour.r, outlineColour.g, outlineColour.b, 0};
            std::uint8_t* texel = &rgba[(static_cast<std::size_t>(row) * side + column) * 4];
            const float channels[4] = {straight.r, straight.g, straight.b, straight.a};
            for (int k = 0; k < 4; ++k)
                texel[k] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255));
        }
    }
    return rgba;
}

// The dots are drawn by the fixed pipeline from their image on the first texture unit,
// tinted by their alpha; the program, the unit and its texture are put back afterwards.
class DotDrawing {
public:
    explicit DotDrawing(std::uint32_t texture)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    ~DotDrawing()
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
        if (!textured)
            glDisable(GL_TEXTURE_2D);
        glActiveTexture(static_cast<GLenum>(unit));
        glUseProgram(static_cast<GLuint>(program));
    }
    DotDrawing(const DotDrawing&) = delete;
    DotDrawing& operator=(const DotDrawing&) = delete;

private:
    GLint program = 0;
    GLint unit = GL_TEXTURE0;
    GLint binding = 0;
    bool textured = false;
};

} // namespace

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
    const float edgeAlpha = picture.reach * (reachEdgeAlpha + reachFlashEdgeAlpha * flash);
    const float core = reachHalfWidth + reachFlashHalfWidth * flash;
    const float outer = core + reachEdgeWidth;
    const float soft = windowPixel(pixelScale) * 0.25f;
    const Stop stops[] = {
        {-outer - soft, outlineColour, 0},
        {-outer, outlineColour, edgeAlpha},
        {-core, reachColour, alpha},
        {core, reachColour, alpha},
        {outer, outlineColour, edgeAlpha},
        {outer + soft, outlineColour, 0},
    };
    const float radius = cues::reachRadiusPixels(picture.aspect, 1);
    FlatDrawing flat;
    strokeCircle({{picture.sceneOffsetX, 0}, cues::screenPerPixel(picture.aspect)}, radius, stops,
        static_cast<int>(std::size(stops)), reachSegments);
}

void makeGuideDot(CCSprite& sprite)
{
    const std::vector<std::uint8_t> image = guideDotImage(guideDotImageSide);
    uploadTexture(sprite.guideDotTexture, image.data(), guideDotImageSide, guideDotImageSide, TextureWrap::clamp);
    sampleSmoothly(sprite.guideDotTexture);
    // A level sharper than the driver would choose: the dot is small, its edges already
    // smooth in the image, and its thin ring must not blur into the rock.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -1);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void drawGuide(const CCSprite& sprite, const Picture& picture, float pixelScale)
{
    if (picture.guideCount <= 0)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(picture.aspect);
    const auto placed = [&](LevelPoint at) {
        return cues::ScreenPoint{picture.sceneOffsetX + layout::screenOffsetX(at.x, picture.ship.x, picture.aspect),
            layout::screenOffsetY(at.y, picture.ship.y)};
    };
    if (sprite.guideDotTexture != 0) {
        const DotDrawing dots(sprite.guideDotTexture);
        glBegin(GL_QUADS);
        for (int i = 0; i < picture.guideCount; ++i) {
            if ((picture.guideFirstPass + i) % guideDotPasses != 0)
                continue;
            const float along = static_cast<float>(i) / static_cast<float>(rules::guidePasses);
            glColor4f(1, 1, 1, guideNearAlpha + (guideFarAlpha - guideNearAlpha) * along);
            const PixelFrame frame{placed(picture.guide[i]), perPixel};
            const float h = guideDotHalf;
            glTexCoord2f(0, 1);
            frame.vertex({-h, -h});
            glTexCoord2f(1, 1);
            frame.vertex({h, -h});
            glTexCoord2f(1, 0);
            frame.vertex({h, h});
            glTexCoord2f(0, 0);
            frame.vertex({-h, h});
        }
        glEnd();
    }
    if (!picture.guideTouches)
        return;
    const float soft = windowPixel(pixelScale);
    FlatDrawing flat;
    const PixelFrame frame{placed(picture.guide[picture.guideCount - 1]), perPixel};
    // Two bars at right angles, each a light core in a dark edge.
    const float core = guideCrossHalfWidth;
    const float outer = core + guideDotEdge;
    const Stop stops[] = {
        {-outer - soft * 0.5f, outlineColour, 0},
        {-outer + soft * 0.5f, outlineColour, outlineColour.a},
        {-core, guideColour, guideNearAlpha},
        {core, guideColour, guideNearAlpha},
        {outer - soft * 0.5f, outlineColour, outlineColour.a},
        {outer + soft * 0.5f, outlineColour, 0},
    };
    const int count = static_cast<int>(std::size(stops));
    strokeSegment(frame, {-guideCrossHalf, -guideCrossHalf}, {guideCrossHalf, guideCrossHalf}, stops, count);
    strokeSegment(frame, {-guideCrossHalf, guideCrossHalf}, {guideCrossHalf, -guideCrossHalf}, stops, count);
}

namespace {

// A cross of two bars at right angles around the centre of frame.
void strokeCross(const PixelFrame& frame, float half, const Stop* stops, int count)
{
    strokeSegment(frame, {-half, -half}, {half, half}, stops, count);
    strokeSegment(frame, {-half, half}, {half, -half}, stops, count);
}

} // namespace

void drawHeldSwing(const Picture& picture, float pixelScale)
{
    if (picture.holdCount <= 0)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(picture.aspect);
    const PixelFrame frame{{picture.sceneOffsetX, 0}, perPixel};
    const auto offset = [&](LevelPoint at) {
        return Offset{layout::screenOffsetX(at.x, picture.ship.x, picture.aspect) / perPixel.x,
            layout::screenOffsetY(at.y, picture.ship.y) / perPixel.y};
    };
    // Point k is the ship after k passes of holding on, the first the ship now.
    std::vector<Offset> path;
    path.reserve(static_cast<std::size_t>(picture.holdCount) + 1);
    path.push_back({0, 0});
    for (int i = 0; i < picture.holdCount; ++i)
        path.push_back(offset(picture.hold[i]));
    const float soft = windowPixel(pixelScale) * 0.5f;
    FlatDrawing flat;
    const EdgedStops line = edged(holdColour, holdHalfWidth, guideDotEdge * 0.8f, soft);
    strokePath(frame, path, line.stops, 6);
    // Each run of good passes as one band; a lone pass as the step to the next.
    const EdgedStops band = edged(releaseColour, releaseHalfWidth, guideDotEdge, soft);
    const int last = std::min(picture.releaseCount, picture.holdCount);
    for (int k = 0; k <= last; ++k) {
        if (!picture.releaseGood[k])
            continue;
        const int from = k;
        while (k + 1 <= last && picture.releaseGood[k + 1])
            ++k;
        const int to = std::min(std::max(k, from + 1), picture.holdCount);
        const std::vector<Offset> run(path.begin() + from, path.begin() + to + 1);
        strokePath(frame, run, band.stops, 6);
    }
    if (picture.holdTouches) {
        const PixelFrame at{{picture.sceneOffsetX + path.back().x * perPixel.x, path.back().y * perPixel.y}, perPixel};
        const EdgedStops cross = edged(holdColour, holdCrossHalfWidth, guideDotEdge * 0.8f, soft);
        strokeCross(at, holdCrossHalf, cross.stops, 6);
    }
}

void drawHookStrike(const Picture& picture, float pixelScale)
{
    if (picture.strike == StrikeKind::none)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(picture.aspect);
    const Offset at{layout::screenOffsetX(picture.strikeAt.x, picture.ship.x, picture.aspect) / perPixel.x,
        layout::screenOffsetY(picture.strikeAt.y, picture.ship.y) / perPixel.y};
    const PixelFrame frame{{picture.sceneOffsetX + at.x * perPixel.x, at.y * perPixel.y}, perPixel};
    const float soft = windowPixel(pixelScale) * 0.5f;
    FlatDrawing flat;
    if (picture.strike == StrikeKind::anchors) {
        const EdgedStops ring = edged(strikeColour, strikeHalfWidth, guideDotEdge, soft);
        strokeCircle(frame, strikeRadius, ring.stops, 6, markSegments);
        return;
    }
    // Across the line from the ship, where the hook gives up.
    const float length = std::hypot(at.x, at.y);
    const Offset along = length > 0 ? at * (1 / length) : Offset{1, 0};
    const Offset across{-along.y, along.x};
    const EdgedStops bar = edged(shortColour, shortHalfWidth, guideDotEdge, soft);
    strokeSegment(frame, across * -shortHalfLength, across * shortHalfLength, bar.stops, 6);
}

void drawSight(const Picture& picture, float pixelScale)
{
    if (!picture.sightShown)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(picture.aspect);
    const cues::ScreenPoint centre{
        picture.sightX * 2 / rules::windowWidth - 1, picture.sightY * 2 / rules::windowHeight - 1};
    const PixelFrame frame{centre, perPixel};
    const float soft = windowPixel(pixelScale) * 0.5f;
    const Colour colour = picture.sight == SightKind::rockInReach
        ? sightInReach
        : (picture.sight == SightKind::rockBeyondReach ? sightBeyondReach : sightOpen);
    FlatDrawing flat;
    const EdgedStops line = edged(colour, sightHalfWidth, guideDotEdge, soft);
    strokeCircle(frame, sightRadius, line.stops, 6, markSegments);
    const Offset ticks[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const Offset tick : ticks)
        strokeSegment(frame, tick * (sightRadius + 1), tick * sightTickOut, line.stops, 6);
    if (picture.sight == SightKind::rockInReach) {
        fillDisc(frame, 1.6f + guideDotEdge, outlineColour, soft);
        fillDisc(frame, 1.6f, colour, soft);
    } else if (picture.sight == SightKind::rockBeyondReach) {
        strokeCross(frame, sightTickIn, line.stops, 6);
    }
}

void drawBlockTracks(const Picture& picture, float pixelScale)
{
    if (picture.blockCount <= 0)
        return;
    const cues::ScreenRadii perPixel = cues::screenPerPixel(picture.aspect);
    const PixelFrame frame{{picture.sceneOffsetX, 0}, perPixel};
    const auto offset = [&](LevelPoint at) {
        return Offset{layout::screenOffsetX(at.x, picture.ship.x, picture.aspect) / perPixel.x,
            layout::screenOffsetY(at.y, picture.ship.y) / perPixel.y};
    };
    // The block's side in picture pixels: its quad reaches halfSideInLevel either way.
    const float half = layout::halfSideInLevel(layout::blockScale) * layout::levelToScreen / perPixel.y;
    const float soft = windowPixel(pixelScale) * 0.5f;
    const Colour edge{outlineColour.r, outlineColour.g, outlineColour.b, trackEdgeAlpha};
    FlatDrawing flat;
    for (int i = 0; i < picture.blockCount; ++i) {
        const BlockPicture& block = picture.blocks[i];
        const Offset from = offset(block.trackFrom);
        const Offset to = offset(block.trackTo);
        // Off the screen by far: nothing to draw.
        const float nearest
            = std::min(std::max(std::abs(from.x), std::abs(from.y)), std::max(std::abs(to.x), std::abs(to.y)));
        const bool crosses = (from.x < 0) != (to.x < 0) || (from.y < 0) != (to.y < 0);
        if (nearest > 900 && !crosses)
            continue;
        // Out to the block's far sides at either end.
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const Offset along = length > 0 ? Offset{(to.x - from.x) / length, (to.y - from.y) / length}
                                        : (block.vertical ? Offset{0, 1} : Offset{1, 0});
        const Offset a = from + along * -half;
        const Offset b = to + along * half;
        const Stop stops[] = {
            {-half - trackEdgeHalfWidth * 2 - soft, edge, 0},
            {-half - trackEdgeHalfWidth * 2, edge, edge.a},
            {-half, edge, edge.a},
            {-half + soft, trackColour, trackColour.a},
            {half - soft, trackColour, trackColour.a},
            {half, edge, edge.a},
            {half + trackEdgeHalfWidth * 2, edge, edge.a},
            {half + trackEdgeHalfWidth * 2 + soft, edge, 0},
        };
        strokeSegment(frame, a, b, stops, static_cast<int>(std::size(stops)));
    }
}

void drawCompassNeedle(const Picture& picture, float pixelScale)
{
    drawCompassNeedleAt(picture.aspect, {picture.compassKnown, picture.compassAngle}, pixelScale);
}

void drawCompassNeedleAt(float aspect, NeedleAngle angle, float pixelScale)
{
    drawCompassNeedle(aspect, cues::bearingFromDegrees(angle), pixelScale);
}

void drawCompassNeedle(float aspect, cues::Bearing bearing, float pixelScale)
{
    const PixelFrame frame{cues::compassCentre(aspect), cues::screenPerPixel(aspect)};
    const float soft = windowPixel(pixelScale);
    FlatDrawing flat;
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
