// The title screen: a cave opening lit from within, the ship swinging on its tether, the
// game's name and the three menu items on their hit boxes; and the overlays drawn over it.
#include "layout.h"
#include "noise.h"
#include "panels.h"
#include "random.h"
#include "screens.h"
#include "sprite_kit.h"
#include "sprites.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Paints the title picture from back to front and then the separate overlays for its menu. Shapes
// mostly start as a distance or falloff function, become a Plane of coverage, and are laid onto a
// Canvas through paint, so a later call covers an earlier one. makeTitleScreens fixes that order.
// The menu boxes come from the layout namespace and are shared by the picture and the overlays,
// which keeps them aligned. Much of the scenery uses literal pixel positions that do not follow
// size. Random details come from fixed seeds, so the order of draws is part of the picture.
constexpr int size = layout::titleSize;

// A stalactite or stalagmite: a tapering spike at x.
struct Spike {
    // Length is measured from the surface the spike grows on, and halfWidth must not be zero
    // because spikeReach divides by it.
    float x, halfWidth, length;
};

// The length range comes before the width range here, while Spike holds halfWidth before length.
// Centres may lie up to 20 pixels outside the picture, so a spike can be cut by its edge.
std::vector<Spike> spikes(Random& random, int count, float minLength, float maxLength, float minWidth, float maxWidth)
{
    std::vector<Spike> result;
    // Each spike takes three draws, in the order x, width, length, which the braces guarantee. A
    // different count therefore shifts everything later drawn from the same generator.
    for (int i = 0; i < count; ++i)
        result.push_back({random.rangeFloat(-20.0f, size + 20.0f), random.rangeFloat(minWidth, maxWidth),
            random.rangeFloat(minLength, maxLength)});
    return result;
}

// How far the spikes reach from their surface at column x. Overlapping spikes give the longest
// reach, not the sum, so a cluster never grows beyond its longest member; an empty list gives 0.
float spikeReach(const std::vector<Spike>& list, float x)
{
    float reach = 0;
    for (const Spike& s : list) {
        // This is 1 on the spike's axis and 0 at halfWidth. The power hollows the sides: a spike
        // 100 long and 20 in half width, sampled 10 from its axis, has t = 0.5 and reaches about
        // 33 rather than 50.
        float t = 1.0f - std::fabs(x - s.x) / s.halfWidth;
        // Outside the spike t is negative, and a negative base with a fractional power would give
        // NaN.
        if (t > 0)
            reach = std::max(reach, s.length * std::pow(t, 1.6f));
    }
    return reach;
}

// A column where a stalactite has grown down into a stalagmite: narrow at its waist.
struct Pillar {
    // Half the width is waist at height waistY and grows by flare 300 pixels above or below it,
    // with the square of the distance between.
    float x, waist, flare, waistY;
};

// One layer of rock: how deep (in pixels) a point lies inside the ceiling, the floor, a
// side wall or a column; positive inside.
struct RockLayer {
    // makeTitleScreens fills these members by position, and most are plain floats, so reordering
    // them would still compile but give a different cave.
    std::uint32_t seed;
    float ceiling, ceilingRough;
    float floor, floorRough;
    float leftWall, rightWall, wallRough;
    std::vector<Spike> stalactites, stalagmites;
    std::vector<Pillar> pillars;

    // Each surface gives its own signed depth and the largest wins, which joins them into one body
    // of rock. The depths run straight up, down or sideways, not at right angles to the surface,
    // so on the steep side of a spike the value exceeds the true distance to the edge.
    float depth(float x, float y) const
    {
        // y grows downwards, so adding noise and spikes lowers the ceiling, while the floor below
        // subtracts both to rise.
        float top = ceiling + ceilingRough * fractalNoise(x / 90.0f, 0.5f, {NoiseBasis::value, Octaves{4}, seed})
            + spikeReach(stalactites, x);
        float bottom = floor - floorRough * fractalNoise(x / 80.0f, 3.5f, {NoiseBasis::value, Octaves{4}, seed + 7})
            - spikeReach(stalagmites, x);
        // The wall noise is shifted by half so that the wall wavers to both sides of its nominal
        // x; the ceiling and floor noise is not shifted.
        float left
            = leftWall + wallRough * (fractalNoise(1.5f, y / 70.0f, {NoiseBasis::value, Octaves{4}, seed + 13}) - 0.5f);
        float right = rightWall
            - wallRough * (fractalNoise(7.5f, y / 70.0f, {NoiseBasis::value, Octaves{4}, seed + 17}) - 0.5f);
        float d = std::max(std::max(top - y, y - bottom), std::max(left - x, x - right));
        for (const Pillar& p : pillars) {
            // With waist 14, flare 120 and waistY 300, the half width is 14 at y = 300 and 134 at
            // y = 0 or y = 600, before the noise roughens it.
            float t = (y - p.waistY) / 300.0f;
            float half = p.waist + p.flare * t * t
                + 10.0f * (fractalNoise(p.x, y / 40.0f, {NoiseBasis::value, Octaves{3}, seed + 29}) - 0.5f);
            d = std::max(d, half - std::fabs(x - p.x));
        }
        return d;
    }
};

// Lays one layer over what is already on the canvas, leaving pixels outside the rock as they were
// so that farther layers show through the openings.
void paintRock(
    Canvas& canvas, const RockLayer& layer, const Rgba& dark, const Rgba& light, const Rgba& rim, float rimStrength)
{
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = layer.depth(px, py);
            // Softens the edge over one pixel: depth -0.5 gives no cover, 0 gives half and 0.5
            // gives full.
            float cover = clamp01(d + 0.5f);
            if (cover <= 0)
                continue;
            float grain = fractalNoise(px / 22.0f, py / 22.0f, {NoiseBasis::value, Octaves{4}, layer.seed + 99});
            // Wavy bands about 57 pixels apart (9 times two pi), bent by the noise added to the
            // phase and kept within 0 to 1.
            float strata = 0.5f
                + 0.5f
                    * std::sin(py / 9.0f
                        + 4.0f * fractalNoise(px / 60.0f, py / 60.0f, {NoiseBasis::value, Octaves{2}, layer.seed + 5}));
            Rgba c = mixColour(dark, light, clamp01(grain * 0.8f + strata * 0.2f));
            // Edges catch the glow of the cavern.
            c = mixColour(c, rim, rimStrength * std::exp(-std::max(0.0f, d) / 3.0f));
            // The rim tint is at rimStrength on the edge and falls to about 37% of that 3 pixels
            // in. Depth was held at zero or above because edge pixels can be slightly negative,
            // which would push the tint past its strength.
            canvas.blend(x, y, c, cover);
        }
}

// An elliptical glow mask: 1 at the centre, about 0.14 at distance rx or ry, and smooth beyond.
// The radii are a scale, not a boundary, and must not be zero.
Plane radialFalloff(float cx, float cy, float rx, float ry)
{
    Plane plane(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            plane.at(x, y) = std::exp(-(dx * dx + dy * dy) * 2.0f);
        }
    return plane;
}

void paintBackdrop(Canvas& canvas)
{
    Plane all(size, size, 1.0f);
    paint(canvas, all, [](float x, float y) {
        // Both halves of the gradient yield the middle colour at t = 0.55, so there is no visible
        // step where they meet.
        float t = y / size;
        Rgba top = hexColour(0x050d15), middle = hexColour(0x103844), bottom = hexColour(0x061019);
        Rgba c = t < 0.55f ? mixColour(top, middle, t / 0.55f) : mixColour(middle, bottom, (t - 0.55f) / 0.45f);
        float mist = fractalNoise(x / 140.0f, y / 70.0f, {NoiseBasis::value, Octaves{4}, 3u});
        return mixColour(c, hexColour(0x2a6a72), mist * 0.18f);
    });
    // The far opening the light comes through.
    paint(canvas, radialFalloff(330, 300, 330, 260), hexColour(0x3c8c8c, 0.45f));
    paint(canvas, radialFalloff(330, 290, 150, 120), hexColour(0x8fd6c8, 0.18f));
}

void paintLightShafts(Canvas& canvas)
{
    // Soft beams slanting down from a crack in the roof.
    const float beams[][3] = {{350, 0.30f, 40}, {400, 0.32f, 26}, {300, 0.27f, 18}, {460, 0.36f, 30}};
    // The beams are summed in one plane and painted once, so they brighten where they cross.
    Plane light(size, size);
    for (const auto& beam : beams) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float along = y;
                // Each beam holds its x at the top, its leftward slant per pixel of descent and
                // its starting width. At y = 200 the first is centred at 350 - 60 = 290 and has
                // widened from 40 to 56.
                float centre = beam[0] - along * beam[1];
                float d = std::fabs(x + 0.5f - centre) / (beam[2] + along * 0.08f);
                // Fades in over the top 60 pixels, so the beam has no hard start, then dies away
                // slowly with depth.
                float fade = std::exp(-along / 420.0f) * smoothstep(0, 60, along);
                light.at(x, y) += std::exp(-d * d * 2.0f) * fade * 0.35f;
            }
    }
    paint(canvas, light, hexColour(0xd8fff0, 0.7f));
}

// Darkens the corners to gather the eye on the middle.
void paintVignette(Canvas& canvas)
{
    Plane shade(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - 300) / 300, dy = (y + 0.5f - 310) / 300;
            // Shading begins 165 pixels from (300, 310) and is complete at 405, since distances
            // are divided by 300.
            shade.at(x, y) = smoothstep(0.55f, 1.35f, std::sqrt(dx * dx + dy * dy));
        }
    paint(canvas, shade, hexColour(0x000000, 0.75f));
}

// A cluster of glowing crystal shards growing out of the rock at (baseX, baseY).
void paintCrystals(
    Canvas& canvas, float baseX, float baseY, float scale, float lean, const Rgba& tint, std::uint64_t seed)
{
    // A seed of its own keeps each cluster's shape independent of the other scenery's random
    // draws.
    Random random(seed);
    paint(canvas, radialFalloff(baseX, baseY - 18 * scale, 70 * scale, 60 * scale), Rgba{tint.r, tint.g, tint.b, 0.4f});
    Rgba lightFace = mixColour(tint, hexColour(0xffffff), 0.3f), darkFace = scaleColour(tint, 0.6f);
    for (int i = 0; i < 7; ++i) {
        // Angles are in radians from straight up, and positive leans right, because dx is the sine
        // and dy the negative cosine.
        float angle = lean + random.rangeFloat(-0.75f, 0.75f);
        // The first shard is lengthened by 30% so that the cluster tends to have a leading
        // crystal.
        float length = random.rangeFloat(22, 58) * scale * (i == 0 ? 1.3f : 1.0f);
        float width = random.rangeFloat(5, 9) * scale;
        float bx = baseX + random.rangeFloat(-16, 16) * scale;
        float dx = std::sin(angle), dy = -std::cos(angle);
        // (nx, ny) is the shard's axis turned a quarter, pointing right for an upright shard; it
        // sets the two sides at width from the axis.
        float nx = -dy, ny = dx;
        float tipX = bx + dx * length, tipY = baseY + dy * length;
        float shoulderX = bx + dx * length * 0.72f, shoulderY = baseY + dy * length * 0.72f;
        // Each face runs from the base up its outer side to a shoulder at 72% of the length, then
        // in to the tip. Both faces share the line from base to tip, which becomes the ridge.
        std::vector<float> left = {
            bx - nx * width, baseY - ny * width, shoulderX - nx * width, shoulderY - ny * width, tipX, tipY, bx, baseY};
        std::vector<float> right = {
            bx, baseY, tipX, tipY, shoulderX + nx * width, shoulderY + ny * width, bx + nx * width, baseY + ny * width};
        Plane leftCover = coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, left); });
        Plane rightCover = coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, right); });
        // The joined faces grown by a pixel give a dark outline; it must come before the faces,
        // which cover all but its rim.
        paint(canvas, grown(combineMax(leftCover, rightCover), 1.0f), hexColour(0x02060a, 0.7f));
        auto faceShade = [&](const Rgba& face) {
            // The returned shader refers to this shard's local values, so it may only be used
            // within the same pass of the loop.
            return [&, face](float x, float y) {
                // (dx, dy) has unit length, so this projection is 0 at the base and 1 at the tip,
                // brightening the face upwards.
                float along = clamp01(((x - bx) * dx + (y - baseY) * dy) / length);
                return mixColour(scaleColour(face, 0.7f), mixColour(face, hexColour(0xffffff), 0.35f), along);
            };
        };
        paint(canvas, leftCover, faceShade(lightFace));
        paint(canvas, rightCover, faceShade(darkFace));
        Plane edge = coverage(
            size, size, [&](float x, float y) { return segmentDistance(x, y, bx, baseY, tipX, tipY, 0.5f); });
        paint(canvas, edge, hexColour(0xffffff, 0.6f));
    }
    // Their own light spills over them.
    paint(
        canvas, radialFalloff(baseX, baseY - 20 * scale, 40 * scale, 40 * scale), Rgba{tint.r, tint.g, tint.b, 0.25f});
}

void paintMotes(Canvas& canvas)
{
    Random random(0x0de5a17u);
    for (int i = 0; i < 70; ++i) {
        float x = random.rangeFloat(20, size - 20), y = random.rangeFloat(120, size - 30);
        float r = random.rangeFloat(0.6f, 1.8f);
        float brightness = random.rangeFloat(0.25f, 0.8f);
        Plane dot = coverage(size, size, [&](float px, float py) { return circleDistance(px, py, x, y, r); });
        // Blurring by the mote's own radius softens large and small ones in proportion.
        paint(canvas, blurred(dot, r), hexColour(0xc8fff0, brightness));
    }
}

// The ship swinging on its tether from a hook in the left wall, with its path sketched.
void paintShipScene(Canvas& canvas)
{
    const float anchorX = 46, anchorY = 296, shipX = 168, shipY = 452;
    float rope = std::hypot(shipX - anchorX, shipY - anchorY);
    // With y downwards, this angle is about 0.91 radians, below the horizontal; taking from it
    // moves a point up and to the right along the arc.
    float start = std::atan2(shipY - anchorY, shipX - anchorX);
    // Dashes along the arc the ship is swinging through.
    for (int i = 1; i <= 9; ++i) {
        // Dots sit on the circle of the rope's length, about 198 pixels, and shrink and fade away
        // from the ship. The ninth has radius 0.67 and alpha 0.21; the radius would turn negative
        // from i = 13.
        float a = start - i * 0.075f;
        float x = anchorX + std::cos(a) * rope, y = anchorY + std::sin(a) * rope;
        float r = 2.2f - i * 0.17f;
        paint(canvas, coverage(size, size, [&](float px, float py) { return circleDistance(px, py, x, y, r); }),
            hexColour(0xbff6ff, 0.75f - i * 0.06f));
    }
    // The rope comes before the hook and ship so that their sprites lie over its ends.
    Plane line = coverage(
        size, size, [&](float x, float y) { return segmentDistance(x, y, anchorX, anchorY, shipX, shipY, 1.1f); });
    paint(canvas, grown(line, 1.0f), hexColour(0x000000, 0.5f));
    paint(canvas, line, hexColour(0xe8e2cc));
    SpriteArt hook = makeHook(28);
    // The hook sprite is painted dark for the lit program; here it is shown as lit.
    showAsLit(hook.colour, 1.8f);
    // 14 is half the hook's size of 28, which centres it on the anchor; change the two together.
    drawCanvas(canvas, hook.colour, static_cast<int>(anchorX) - 14, static_cast<int>(anchorY) - 14);
    const int shipSize = 84;
    paint(canvas, radialFalloff(shipX, shipY, 70, 70), hexColour(0xffd890, 0.18f));
    drawCanvas(canvas, makeShip(shipSize).colour, static_cast<int>(shipX) - shipSize / 2,
        static_cast<int>(shipY) - shipSize / 2);
}

// The exit glowing far down the cavern and a pickup drifting near it.
void paintDistantMarkers(Canvas& canvas)
{
    // The glow's centre is the middle of the 40-pixel exit placed at (478, 468).
    paint(canvas, radialFalloff(498, 488, 70, 60), hexColour(0x9ff0ff, 0.35f));
    drawCanvas(canvas, makeExit(40), 478, 468);
    Canvas pickup = makePickup(36);
    showAsLit(pickup, 1.5f);
    drawCanvas(canvas, pickup, 420, 400);
}

void paintName(Canvas& canvas, const Fonts& fonts)
{
    const float pixelSize = 92;
    Plane text = fonts.serifBold.centred(size, size, "Quillmoor", pixelSize, 300, 88);
    float cap = fonts.serifBold.capHeight(pixelSize);
    TextStyle style;
    // The gradient spans exactly the height of a capital centred on y = 88, the same height passed
    // to centred above.
    style.fill = goldLetters(88 - cap * 0.5f, 88 + cap * 0.5f);
    style.outlineWidth = 3.0f;
    style.shadowOffset = 4.0f;
    style.glowSigma = 10.0f;
    style.glowColour = hexColour(0xffb84a, 0.55f);
    drawStyledText(canvas, text, style);
    drawOrnament(canvas, 300, 150, 150);
}

struct MenuItem {
    const char* label;
    layout::Box box;
};

// makeTitleScreens picks these by index for the highlights, so a new order needs the indices there
// changed too.
const MenuItem menuItems[] = {{"Play", layout::playItem}, {"Sound", layout::soundItem}, {"Quit", layout::quitItem}};
constexpr float menuTextSize = 29;

// Shared by paintMenu and menuHighlight, so a highlighted word falls exactly on the one already in
// the title.
Plane itemLetters(const Fonts& fonts, const MenuItem& item)
{
    // Raised a little from the box's centre so that the descender of "Play" and its outline
    // stay inside the hit box.
    return fonts.serifBold.centred(size, size, item.label, menuTextSize, item.box.centreX(), item.box.centreY() - 1.5f);
}

void paintMenu(Canvas& canvas, const Fonts& fonts)
{
    PanelStyle panel;
    panel.fillTop = hexColour(0x0c1d26, 0.72f);
    panel.fillBottom = hexColour(0x050d12, 0.78f);
    panel.radius = 14;
    // The panel's corners are literal and do not follow the boxes in layout; moving an item may
    // mean resizing it here.
    drawPanel(canvas, 192, 174, 408, 360, panel);
    // Thin rules between the items.
    for (float y : {(layout::playItem.bottom + layout::soundItem.top) * 0.5f,
             (layout::soundItem.bottom + layout::quitItem.top) * 0.5f}) {
        paint(canvas,
            coverage(size, size, [&](float x, float py) { return segmentDistance(x, py, 250, y, 350, y, 0.5f); }),
            hexColour(0xd4aa52, 0.45f));
    }
    for (const MenuItem& item : menuItems) {
        TextStyle style;
        style.fill = creamLetters(item.box.top + 8, item.box.bottom - 8);
        style.outlineWidth = 2.0f;
        drawStyledText(canvas, itemLetters(fonts, item), style);
    }
}

// A hovered item: a warm glow across its box and its word re-lettered in gold over it.
Canvas menuHighlight(const Fonts& fonts, const MenuItem& item)
{
    // The overlay has the title's full size, so it uses the same coordinates and needs no offset
    // when laid over it.
    Canvas canvas(size, size);
    const layout::Box& b = item.box;
    Plane bar = coverage(size, size, [&](float x, float y) {
        return boxDistance(
            x, y, b.centreX(), b.centreY(), (b.right - b.left) * 0.5f - 3, (b.bottom - b.top) * 0.5f - 3, 8);
    });
    // The blurred copy goes down first as a halo; the sharp bar then covers its middle.
    paint(canvas, blurred(bar, 5.0f), hexColour(0xffb84a, 0.45f));
    paint(canvas, bar, [&](float, float y) {
        return mixColour(
            hexColour(0x6a4a14, 0.55f), hexColour(0x2a1a06, 0.55f), clamp01((y - b.top) / (b.bottom - b.top)));
    });
    // Runs twice, for -1 and 1, setting a small diamond 14 pixels in from each end of the box.
    for (int side = -1; side <= 1; side += 2) {
        float cx = b.centreX() + side * ((b.right - b.left) * 0.5f - 14), cy = b.centreY();
        std::vector<float> diamond = {cx, cy - 5, cx + 5, cy, cx, cy + 5, cx - 5, cy};
        paint(canvas, coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, diamond); }),
            hexColour(0xffe7a0));
    }
    TextStyle style;
    style.fill = goldLetters(b.top + 8, b.bottom - 8);
    style.outlineWidth = 2.0f;
    style.glowSigma = 4.0f;
    style.glowColour = hexColour(0xffd070, 0.6f);
    drawStyledText(canvas, itemLetters(fonts, item), style);
    return canvas;
}

// Music off: the word Sound struck through, and a small "off" beside it.
Canvas soundOffMark(const Fonts& fonts)
{
    Canvas canvas(size, size);
    const layout::Box& b = layout::soundItem;
    // Measured with the same label, font and size as the menu's item, so the strike overhangs the
    // painted word by 6 pixels at each end.
    Lettering::Extent word = fonts.serifBold.measure("Sound", menuTextSize);
    float left = b.centreX() - (word.right - word.left) * 0.5f - 6;
    float right = b.centreX() + (word.right - word.left) * 0.5f + 6;
    // The line climbs 10 pixels from left to right through the box's centre.
    Plane strike = coverage(size, size,
        [&](float x, float y) { return segmentDistance(x, y, left, b.centreY() + 5, right, b.centreY() - 5, 2.0f); });
    paint(canvas, grown(strike, 1.5f), hexColour(0x120404, 0.8f));
    paint(canvas, strike, hexColour(0xe0503a));
    Plane off = fonts.sansBold.centred(size, size, "off", 13, b.right - 12, b.centreY());
    TextStyle style;
    style.fill = [](float, float) { return hexColour(0xff8a6a); };
    style.outlineWidth = 1.5f;
    style.shadowOffset = 1.0f;
    drawStyledText(canvas, off, style);
    return canvas;
}

} // namespace

std::vector<NamedCanvas> makeTitleScreens(const Fonts& fonts)
{
    Canvas title(size, size);
    paintBackdrop(title);
    // One generator feeds the three random layers in turn, so changing a count in the distant
    // layer reshapes the spikes of the far and middle ones.
    Random random(0x7171e5u);
    // Far back, half lost in the haze: columns and the roof of a larger hall.
    RockLayer distant{5u, 95, 60, 545, 40, -200, 800, 0, {}, {}, {{118, 14, 120, 300}, {468, 22, 150, 320}}};
    distant.stalactites = spikes(random, 10, 20, 60, 12, 28);
    distant.stalagmites = spikes(random, 8, 15, 50, 14, 30);
    paintRock(title, distant, hexColour(0x174450), hexColour(0x225664), hexColour(0x7fd0c4), 0.3f);
    // Haze painted between the two layers veils the distant hall but not the rock in front.
    paint(title, radialFalloff(300, 330, 320, 260), hexColour(0x2f7478, 0.35f));
    RockLayer far{11u, 30, 70, 585, 60, 20, 580, 50, {}, {}, {}};
    far.stalactites = spikes(random, 14, 20, 70, 10, 26);
    paintRock(title, far, hexColour(0x0f2c36), hexColour(0x1d4650), hexColour(0x5fb0a8), 0.35f);
    // Painted here, the beams light the far layers, while the middle and near rock stand dark in
    // front of them.
    paintLightShafts(title);
    RockLayer middle{23u, 0, 45, 600, 55, 38, 562, 60, {}, {}, {}};
    middle.stalactites = spikes(random, 12, 30, 120, 12, 30);
    middle.stalagmites = spikes(random, 7, 20, 70, 14, 34);
    paintRock(title, middle, hexColour(0x07141b), hexColour(0x11262e), hexColour(0x4aa39a), 0.45f);
    // Foreground rocks in the lower corners and an overhang at the top right.
    RockLayer near{31u, -90, 10, 660, 10, -300, 900, 0, {{612, 60, 190}, {560, 26, 120}},
        {{-30, 95, 150}, {640, 110, 210}, {560, 30, 90}}, {}};
    paintRock(title, near, hexColour(0x03080b), hexColour(0x08141a), hexColour(0x3e8f88), 0.55f);
    paintVignette(title);
    // What glows is painted after the shadows.
    paintCrystals(title, 552, 386, 1.0f, -0.45f, hexColour(0x52e8dc), 41);
    paintCrystals(title, 46, 548, 0.9f, 0.5f, hexColour(0xa070ff), 43);
    paintDistantMarkers(title);
    paintMotes(title);
    paintShipScene(title);
    paintName(title, fonts);
    paintMenu(title, fonts);

    std::vector<NamedCanvas> result;
    result.push_back({"quillmoorTitle", title});
    result.push_back({"playFaded", menuHighlight(fonts, menuItems[0])});
    result.push_back({"soundFaded", menuHighlight(fonts, menuItems[1])});
    result.push_back({"quitFaded", menuHighlight(fonts, menuItems[2])});
    result.push_back({"soundDisabled", soundOffMark(fonts)});
    return result;
}

} // namespace gen
