// The hook, the moving blocks, the extra-life pickup, the exit and the crash burst.
#include "sprites.h"

#include "noise.h"
#include "random.h"
#include "sprite_kit.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Builds the relief in layers, the prongs first, then the hub over their inner ends and the core
// on the hub. The colour picture is shaded from that relief and outlined afterwards, so the dark
// rim is in the colour only and the returned relief has no shape for it.
SpriteArt makeHook(int size)
{
    Frame f = frameFor(size, 18);
    Relief relief(size, size);
    // A grapnel: four barbed prongs round a hub. Stowed, it sits on the ship's cockpit.
    for (int i = 0; i < 4; ++i) {
        // The quarter-pi offset sets the prongs on the diagonals, at 45, 135, 225 and 315 degrees.
        // A tip 7.6 units out is then only about 5.4 units from the centre on each axis, which
        // leaves room for its thickness and the outline within the 9 units to the edge.
        float a = pi / 4 + i * pi / 2;
        float ca = std::cos(a), sa = std::sin(a);
        float tipX = f.x(ca * 7.6f), tipY = f.y(sa * 7.6f);
        auto prong = [&](float x, float y) { return segmentDistance(x, y, f.x(0), f.y(0), tipX, tipY, f.len(1.25f)); };
        // The barb bends back along the rim.
        float barbX = f.x(ca * 6.0f - sa * 2.6f), barbY = f.y(sa * 6.0f + ca * 2.6f);
        // Measured along and across the prong, the barb runs from (7.6, 0) to (6.0, 2.6): 1.6
        // units back towards the hub and 2.6 to the side. The side has the same sign for each
        // prong, so the four barbs turn the same way round.
        auto barb = [&](float x, float y) { return segmentDistance(x, y, tipX, tipY, barbX, barbY, f.len(0.9f)); };
        auto shape = [&](float x, float y) { return std::min(prong(x, y), barb(x, y)); };
        // Each prong is ridged along its middle and lowers towards its tip.
        HeightProfile ridge = [&](float x, float y) {
            // In design units the first term is 2.5 at the centre and about 1.3 at the tip. The
            // second adds about 0.6 on the middle line, where shape is near -1.25, and nothing at
            // the edge.
            return f.len(2.5f) * (1.0f - 0.5f * std::hypot(x - f.x(0), y - f.y(0)) / f.len(8))
                + f.len(0.6f) * std::max(0.0f, -shape(x, y)) / f.len(1.2f);
        };
        relief.add(coverage(size, size, shape), hexColour(0xa9b4bf), ridge, 0.8f);
    }
    auto hub = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(4.2f)); };
    relief.add(coverage(size, size, hub),
        radialGradient(hexColour(0xd8e0e8), hexColour(0x4c5662), f.x(-1), f.y(-1), f.len(5)),
        domeProfile(f.x(0), f.y(0), f.len(4.2f), f.len(3.0f), f.len(2.5f)), 1.0f);
    auto core = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(1.8f)); };
    relief.add(coverage(size, size, core), hexColour(0xffb347),
        domeProfile(f.x(0), f.y(0), f.len(1.8f), f.len(1.0f), f.len(5.0f)), 1.0f);
    Canvas body = shade(relief, BakedLight{0.85f, 0.3f, 0.3f, 12.0f});
    Canvas colour = withOutline(body, relief.solid, f.len(0.7f), hexColour(0x0a0c10, 0.8f));
    prepareForLitProgram(colour);
    // The cut comes last because the outline and soft edges leave faint alpha behind: a pixel of
    // 0.05 would be visible yet count as no contact.
    cutFaintAlpha(colour, spriteMinimumAlpha);
    return {colour, relief};
}

SpriteArt makeBlock(int size, bool horizontal)
{
    Frame f = frameFor(size, 48);
    Relief relief(size, size);
    // An iron-framed crusher with a hot core; chevrons show the way it travels.
    auto frame
        = [&](float x, float y) { return boxDistance(x, y, f.x(0), f.y(0), f.len(22.5f), f.len(22.5f), f.len(5.0f)); };
    Paint iron = [&](float x, float y) {
        // Dividing by a length in design units ties the grain to the sprite, not to its pixels: 48
        // units always span 8 noise cells. The fixed seed gives the same iron on every run.
        float n = fractalNoise(x / f.len(6), y / f.len(6), {NoiseBasis::value, Octaves{3}, 71u});
        return mixColour(hexColour(0x4a4e57), hexColour(0x2a2c33), n);
    };
    relief.add(coverage(size, size, frame), iron, bevelProfile(frame, f.len(4.0f), f.len(6.0f)), 0.6f);
    auto panel
        = [&](float x, float y) { return boxDistance(x, y, f.x(0), f.y(0), f.len(16.0f), f.len(16.0f), f.len(3.0f)); };
    // The panel is sunk: its height is 3.5 units at the edge and falls to 2.5 from 3 units
    // inwards, where the clamp keeps it level.
    relief.add(
        coverage(size, size, panel),
        radialGradient(hexColour(0x9a2a1c), hexColour(0x3a0d0b), f.x(0), f.y(0), f.len(20)),
        [&](float x, float y) { return f.len(3.5f) - f.len(1.0f) * clamp01(-panel(x, y) / f.len(3)); }, 0.3f);
    // Chevrons pointing both ways along the axis of travel.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<float> chevron;
        // Six corners as pairs of along and across: the point at 12, the back ends at 4 and the
        // notch at 7.5. With side -1 in a vertical block the point (12, 0) lands 12 units above
        // the centre. Mirroring and swapping the axes each reverse the corner order, so
        // polygonDistance has to accept either winding.
        const float pts[] = {4.0f, -8.0f, 12.0f, 0.0f, 4.0f, 8.0f, 4.0f, 3.5f, 7.5f, 0.0f, 4.0f, -3.5f};
        for (int i = 0; i < 6; ++i) {
            float along = pts[2 * i] * side, across = pts[2 * i + 1];
            chevron.push_back(horizontal ? f.x(along) : f.x(across));
            chevron.push_back(horizontal ? f.y(across) : f.y(along));
        }
        auto shape = [&](float x, float y) { return polygonDistance(x, y, chevron); };
        relief.add(coverage(size, size, shape), hexColour(0xffa040),
            bevelProfile(shape, f.len(1.2f), f.len(4.5f), f.len(3.0f)), 0.8f);
    }
    // A rivet in each corner.
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the next bit the row: 0 is (-19, -19), 1 is (19,
        // -19), 2 is (-19, 19). Reaching from 17.2 to 20.8 units, a rivet stays on the iron
        // between the panel's edge at 16 and the frame's at 22.5.
        float rx = f.x((i % 2 ? 1 : -1) * 19.0f), ry = f.y((i / 2 ? 1 : -1) * 19.0f);
        relief.add(coverage(size, size, [&](float x, float y) { return circleDistance(x, y, rx, ry, f.len(1.8f)); }),
            hexColour(0x8a909c), domeProfile(rx, ry, f.len(1.8f), f.len(1.5f), f.len(6.0f)), 1.0f);
    }
    Canvas body = shade(relief, BakedLight{0.8f, 0.35f, 0.25f, 14.0f});
    // Added after shading, the glow changes the colour but not the relief, and before the
    // adjustment, so that it is darkened with the rest.
    innerGlow(body, f.x(0), f.y(0), f.len(9.0f), hexColour(0xff6a2a), 0.25f);
    prepareForLitProgram(body);
    cutFaintAlpha(body, spriteMinimumAlpha);
    return {body, relief};
}

namespace {

// Paints from back to front and leaves faint alpha in place, since its two callers differ only in
// whether they cut it.
Canvas paintPickup(int size)
{
    Frame f = frameFor(size, 60);
    Canvas canvas(size, size);
    // A drifting spark of life: a glass bubble holding a bright cross, in a faint halo.
    Plane halo
        = coverage(size, size, [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(24.0f)); });
    paint(canvas, halo, [&](float x, float y) {
        // The halo starts to fade at 14.4 units, under the orb, and reaches nothing at 24. It
        // falls below the minimum alpha at about 21 units, which is where makePickup's cut ends
        // it.
        float d = std::hypot(x - f.x(0), y - f.y(0)) / f.len(24);
        return hexColour(0x58ffc8, 0.6f * (1.0f - smoothstep(0.6f, 1.0f, d)));
    });
    auto orb = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(17.0f)); };
    paint(canvas, coverage(size, size, orb), [&](float x, float y) {
        float d = std::hypot(x - f.x(-4), y - f.y(-5)) / f.len(22);
        return mixColour(hexColour(0x3fe0b0), hexColour(0x0b4a52), clamp01(d));
    });
    // Taking the absolute value turns the disc into a ring: orb is the distance less 17, so this
    // is negative between 14.0 and 16.8 units from the centre.
    auto rim = [&](float x, float y) { return std::fabs(orb(x, y) + f.len(1.6f)) - f.len(1.4f); };
    paint(canvas, coverage(size, size, rim), hexColour(0xa8fff0, 0.9f));
    auto cross = [&](float x, float y) {
        return std::min(boxDistance(x, y, f.x(0), f.y(0), f.len(9.5f), f.len(3.2f), f.len(1.5f)),
            boxDistance(x, y, f.x(0), f.y(0), f.len(3.2f), f.len(9.5f), f.len(1.5f)));
    };
    paint(canvas, blurred(coverage(size, size, cross), f.len(2.5f)), hexColour(0xffffff, 0.5f));
    paint(canvas, coverage(size, size, cross), hexColour(0xffffff));
    auto glint
        = [&](float x, float y) { return ellipseDistance(x, y, f.x(-8.5f), f.y(-8.5f), f.len(2.8f), f.len(1.7f)); };
    paint(canvas, coverage(size, size, glint), hexColour(0xffffff, 0.8f));
    prepareForLitProgram(canvas);
    return canvas;
}

} // namespace

Canvas makePickup(int size)
{
    Canvas canvas = paintPickup(size);
    cutFaintAlpha(canvas, spriteMinimumAlpha);
    return canvas;
}

// The pickup itself, its halo fading out to nothing: it decides no contact, and large as
// it is drawn, a cut in the halo would show.
Canvas makePickupEffect(int size)
{
    return paintPickup(size);
}

// The whirl is painted flat, and only the ring goes through a relief and baked light. The colours
// stay as chosen, without the adjustment for the lit program.
Canvas makeExit(int size)
{
    Frame f = frameFor(size, 48);
    Canvas canvas(size, size);
    // A ring of old gold round a whirl of daylight: the way out of the cave.
    auto disc = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(22.5f)); };
    paint(canvas, coverage(size, size, disc), hexColour(0x140a04));
    auto inner = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(17.5f)); };
    paint(canvas, coverage(size, size, inner), [&](float x, float y) {
        float dx = (x - f.x(0)) / f.len(17.5f), dy = (y - f.y(0)) / f.len(17.5f);
        // The floor keeps the logarithm below finite at the very centre.
        float r = std::max(0.02f, std::hypot(dx, dy));
        // The angle jumps by a full turn at the left, from pi to -pi. Multiplied by a whole number
        // of arms, the jump is whole turns of the sine and leaves no seam; a fractional count
        // would show one.
        float a = std::atan2(dy, dx);
        // Three arms winding in along a logarithmic spiral.
        float arms = 0.5f + 0.5f * std::sin(3.0f * a + 5.5f * std::log(r));
        float centre = std::exp(-r * r * 6.0f);
        Rgba deep = hexColour(0x142a6a), mid = hexColour(0x2fb6d8), bright = hexColour(0xe8ffff);
        Rgba c = mixColour(deep, mid, clamp01(arms * (1.1f - r)));
        return mixColour(c, bright, clamp01(centre * 1.2f));
    });
    Relief ring(size, size);
    // The band covers 17.4 to 22.6 units, just over the whirl's edge at 17.5 and the dark disc's
    // at 22.5, so no gap shows between them.
    auto band
        = [&](float x, float y) { return std::fabs(circleDistance(x, y, f.x(0), f.y(0), f.len(20.0f))) - f.len(2.6f); };
    // The square root rounds the band: 3 units high on its middle line, about 2.1 halfway out and
    // 0 at the edges. The clamp also keeps negative values from the root outside the band.
    ring.add(
        coverage(size, size, band), verticalGradient(hexColour(0xf6d37a), hexColour(0x8a5a1a), f.y(-22), f.y(22)),
        [&](float x, float y) { return f.len(3.0f) * std::sqrt(clamp01(-band(x, y) / f.len(2.6f))); }, 1.0f);
    // Four teal stones set in the ring.
    for (int i = 0; i < 4; ++i) {
        float a = i * pi / 2 + pi / 4;
        float gx = f.x(std::cos(a) * 20.0f), gy = f.y(std::sin(a) * 20.0f);
        ring.add(coverage(size, size, [&](float x, float y) { return circleDistance(x, y, gx, gy, f.len(2.4f)); }),
            hexColour(0x3fd6c0), domeProfile(gx, gy, f.len(2.4f), f.len(2.0f), f.len(2.0f)), 1.0f);
    }
    drawCanvas(canvas, shade(ring, BakedLight{0.55f, 0.7f, 0.7f, 16.0f}), 0, 0);
    // A glint at the heart of the whirl.
    std::vector<float> across = {f.x(-6), f.y(0), f.x(0), f.y(-1), f.x(6), f.y(0), f.x(0), f.y(1)};
    std::vector<float> down = {f.x(0), f.y(-6), f.x(1), f.y(0), f.x(0), f.y(6), f.x(-1), f.y(0)};
    paint(canvas,
        coverage(size, size,
            [&](float x, float y) { return std::min(polygonDistance(x, y, across), polygonDistance(x, y, down)); }),
        hexColour(0xffffff));
    cutFaintAlpha(canvas, spriteMinimumAlpha);
    return canvas;
}

Canvas makeExplosion(int size)
{
    Frame f = frameFor(size, 96);
    Canvas canvas(size, size);
    // With a fixed seed the burst is the same on every run. Each draw depends on those before it,
    // so adding or moving one changes everything painted after it.
    Random random(0x5eed0001u);
    // Two ragged star bursts, the outer one red and the inner one yellow, with a white core.
    auto burst = [&](int spikes, float inner, float outer, float jitter) {
        std::vector<float> points;
        for (int i = 0; i < spikes * 2; ++i) {
            // Even corners are outer, odd ones inner. With 13 spikes the step is about 0.242
            // radians, just over the 0.24 by which two neighbours can close in, so corners keep
            // their order round the centre. With 14 they could swap and the outline cross itself.
            float a = i * pi / spikes + random.rangeFloat(-0.12f, 0.12f);
            float r = (i % 2 ? inner : outer) * (1.0f + random.rangeFloat(-jitter, jitter));
            points.push_back(f.x(std::cos(a) * r));
            points.push_back(f.y(std::sin(a) * r));
        }
        return coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, points); });
    };
    // With its jitter the longest spike reaches 46.2 of the 48 units to the edge.
    Plane outer = burst(13, 23.0f, 42.0f, 0.1f);
    paint(canvas, outer, [&](float x, float y) {
        float d = std::hypot(x - f.x(0), y - f.y(0)) / f.len(46);
        return mixColour(hexColour(0xff7a1a), hexColour(0xa0150c), clamp01(d * 1.2f - 0.2f));
    });
    Plane middle = burst(11, 16.0f, 31.0f, 0.15f);
    paint(canvas, middle, radialGradient(hexColour(0xffe27a), hexColour(0xff8a1c), f.x(0), f.y(0), f.len(30)));
    paint(canvas,
        blurred(coverage(size, size, [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(11)); }),
            f.len(4)),
        hexColour(0xffffff));
    // Flying shards.
    for (int i = 0; i < 14; ++i) {
        float a = random.rangeFloat(0, 2 * pi);
        // The farthest shard ends at 38 + 5 units, plus 1.2 for its thickness, which is 44.2 and
        // inside the picture.
        float r = random.rangeFloat(28.0f, 38.0f);
        float sx = f.x(std::cos(a) * r), sy = f.y(std::sin(a) * r);
        float len = random.rangeFloat(2.5f, 5.0f);
        Plane shard = coverage(size, size, [&](float x, float y) {
            return segmentDistance(
                x, y, sx, sy, sx + std::cos(a) * f.len(len), sy + std::sin(a) * f.len(len), f.len(1.2f));
        });
        paint(canvas, shard, hexColour(i % 3 ? 0xffb040 : 0xfff0b0));
    }
    prepareForLitProgram(canvas);
    cutFaintAlpha(canvas, spriteMinimumAlpha);
    return canvas;
}

} // namespace gen
