// The ship, the spare ship and the desktop icon made from the ship.
#include "sprite_kit.h"
#include "sprites.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Lays the round hull, its sunken band and ten rivets over what the relief already holds. The
// coverage planes take the width for both sides, so the relief must be square. The order matters:
// the band replaces the hull's surface, and the rivets then rise from the band.
void addShipHull(Relief& relief, const Frame& f, const Rgba& hullLight, const Rgba& hullDark, const Rgba& band)
{
    int size = relief.albedo.width;
    auto hull = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(14.5f)); };
    relief.add(coverage(size, size, hull), verticalGradient(hullLight, hullDark, f.y(-14), f.y(14)),
        domeProfile(f.x(0), f.y(0), f.len(14.5f), f.len(7.0f), f.len(2.0f)), 0.9f);
    // A sunken band carrying the rivets, between the rim and the cockpit.
    auto ring
        = [&](float x, float y) { return std::fabs(circleDistance(x, y, f.x(0), f.y(0), f.len(11.0f))) - f.len(1.1f); };
    // The hull's own dome lowered by 1.5, so the band follows the curve of the hull.
    HeightProfile groove = [&, f](float x, float y) {
        return domeProfile(f.x(0), f.y(0), f.len(14.5f), f.len(7.0f), f.len(2.0f))(x, y) - f.len(1.5f);
    };
    relief.add(coverage(size, size, ring), band, groove, 0.4f);
    for (int i = 0; i < 10; ++i) {
        // The half step puts the rivets at 18, 54, 90 degrees and so on, which sets one exactly at
        // the top and one at the bottom.
        float a = (i + 0.5f) * 2 * pi / 10;
        float rx = f.x(std::cos(a) * 11.0f);
        float ry = f.y(std::sin(a) * 11.0f);
        // Each rivet starts from the groove's height at its own centre and rises by 1.0, so in a
        // groove 1.5 deep its top stays below the hull's surface.
        relief.add(coverage(size, size, [&](float x, float y) { return circleDistance(x, y, rx, ry, f.len(0.9f)); }),
            mixColour(hullLight, hexColour(0xffffff), 0.3f),
            domeProfile(rx, ry, f.len(0.9f), f.len(1.0f), groove(rx, ry)), 1.0f);
    }
}

} // namespace

// Builds the ship in one relief from the back forwards, shades it, then paints on the result. The
// returned relief holds the shapes only: lamps, glows, window and outline exist in the colour
// alone, where the baked light does not dim them.
SpriteArt makeShip(int size)
{
    Frame f = frameFor(size, 48);
    Relief relief(size, size);
    Rgba podLight = hexColour(0x4fb3b8), podDark = hexColour(0x1d4f5e);
    // Side pods on short struts: the winch motors that reel the tether.
    for (int side = -1; side <= 1; side += 2) {
        float px = f.x(side * 15.5f), py = f.y(3.0f);
        auto strut = [&](float x, float y) {
            return boxDistance(x, y, f.x(side * 11.0f), f.y(2.0f), f.len(5), f.len(2.2f), f.len(1));
        };
        relief.add(coverage(size, size, strut), hexColour(0x3a3f46), flatProfile(f.len(2.5f)), 0.3f);
        auto pod = [&](float x, float y) { return ellipseDistance(x, y, px, py, f.len(5.2f), f.len(9.0f)); };
        relief.add(coverage(size, size, pod), verticalGradient(podLight, podDark, py - f.len(9), py + f.len(9)),
            ellipseDomeProfile(px, py, f.len(5.2f), f.len(9.0f), f.len(4.5f)), 0.7f);
        // Fins sweeping back from the pods.
        std::vector<float> fin = {f.x(side * 18.5f), f.y(6.0f), f.x(side * 21.8f), f.y(15.0f), f.x(side * 20.6f),
            f.y(16.5f), f.x(side * 15.0f), f.y(11.5f)};
        // The points are x, y pairs mirrored by side, so they run the other way round on the left;
        // polygonDistance has to be negative inside for either winding.
        relief.add(coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, fin); }),
            hexColour(0x2a6873), flatProfile(f.len(2.0f)), 0.4f);
    }
    // Winch housing on top and a keel below.
    auto winch = [&](float x, float y) {
        return boxDistance(x, y, f.x(0), f.y(-14.5f), f.len(5.5f), f.len(3.2f), f.len(1.6f));
    };
    relief.add(coverage(size, size, winch),
        verticalGradient(hexColour(0x8d96a3), hexColour(0x3d434d), f.y(-18), f.y(-11)),
        bevelProfile(winch, f.len(1.5f), f.len(3.5f)), 0.6f);
    std::vector<float> keel
        = {f.x(-4.0f), f.y(11.0f), f.x(4.0f), f.y(11.0f), f.x(1.5f), f.y(19.5f), f.x(-1.5f), f.y(19.5f)};
    relief.add(coverage(size, size, [&](float x, float y) { return polygonDistance(x, y, keel); }), hexColour(0x6b4a22),
        flatProfile(f.len(2.0f)), 0.4f);
    // Added after the pods, winch and keel so that it covers their inner ends: a pod reaches in to
    // 15.5 - 5.2 = 10.3, well inside the hull's radius of 14.5.
    addShipHull(relief, f, hexColour(0xe9b85a), hexColour(0x8a5a22), hexColour(0x5e3d17));
    // The cockpit: a glass dome where the hook rests when it is stowed.
    auto dome = [&](float x, float y) { return circleDistance(x, y, f.x(0), f.y(0), f.len(7.6f)); };
    // The glass starts at 7 and rises to 12 at the centre, where the hull beneath is at 9, so it
    // is shaded as a dome of its own.
    relief.add(coverage(size, size, dome),
        radialGradient(hexColour(0x2fa9c9), hexColour(0x0b3a55), f.x(-1), f.y(-1), f.len(8)),
        domeProfile(f.x(0), f.y(0), f.len(7.6f), f.len(5.0f), f.len(7.0f)), 1.0f);

    BakedLight light;
    Canvas body = shade(relief, light);
    innerGlow(body, f.x(0), f.y(0.5f), f.len(6.0f), hexColour(0x7ff0ff), 0.45f);
    // Navigation lights: red to port, green to starboard.
    for (int side = -1; side <= 1; side += 2) {
        Rgba lamp = side < 0 ? hexColour(0xff5a4a) : hexColour(0x6dff8a);
        float lx = f.x(side * 15.5f), ly = f.y(9.5f);
        paint(body, coverage(size, size, [&](float x, float y) { return circleDistance(x, y, lx, ly, f.len(1.9f)); }),
            lamp);
        innerGlow(body, lx, ly, f.len(3.5f), lamp, 0.35f);
    }
    // Winch window.
    paint(body,
        coverage(size, size,
            [&](float x, float y) {
                return boxDistance(x, y, f.x(0), f.y(-15.0f), f.len(3.0f), f.len(1.0f), f.len(0.8f));
            }),
        hexColour(0xffd27a));
    // The outline takes its silhouette from solid, the coverage of all the parts together. The
    // faint alpha is cut afterwards, so that the outline's edge goes through that step as well.
    Canvas colour = withOutline(body, relief.solid, f.len(1.0f), hexColour(0x140c06, 0.85f));
    cutFaintAlpha(colour, spriteMinimumAlpha);
    return {colour, relief};
}

// Goes through the same stages as makeShip and with the same default light, so both ships are lit
// alike. The wings come first because their roots, 6 from the middle, lie under the hull.
SpriteArt makeSpareShip(int size)
{
    Frame f = frameFor(size, 48);
    Relief relief(size, size);
    // A slimmer scout: swept wings, a long hull and an amber canopy.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<float> wing = {f.x(side * 6.0f), f.y(-4.0f), f.x(side * 19.5f), f.y(9.0f), f.x(side * 19.0f),
            f.y(14.0f), f.x(side * 6.0f), f.y(9.0f)};
        auto shape = [&](float x, float y) { return polygonDistance(x, y, wing); };
        relief.add(coverage(size, size, shape),
            verticalGradient(hexColour(0x6fae7c), hexColour(0x2b5a3a), f.y(-4), f.y(14)),
            bevelProfile(shape, f.len(2.0f), f.len(3.0f)), 0.5f);
        float tx = f.x(side * 19.3f), ty = f.y(11.5f);
        relief.add(coverage(size, size, [&](float x, float y) { return circleDistance(x, y, tx, ty, f.len(2.2f)); }),
            hexColour(0x39414a), domeProfile(tx, ty, f.len(2.2f), f.len(2.0f), f.len(2.0f)), 0.6f);
    }
    auto hull = [&](float x, float y) { return ellipseDistance(x, y, f.x(0), f.y(1), f.len(9.0f), f.len(19.0f)); };
    relief.add(coverage(size, size, hull),
        verticalGradient(hexColour(0xcfd8d2), hexColour(0x56685e), f.y(-18), f.y(20)),
        ellipseDomeProfile(f.x(0), f.y(1), f.len(9.0f), f.len(19.0f), f.len(7.0f)), 0.9f);
    // The larger of two distances is negative only where both are, so the stripe is the hull
    // shrunk by 1, crossed with the band from 6.7 to 9.3.
    auto stripe
        = [&](float x, float y) { return std::max(hull(x, y) + f.len(1.0f), std::fabs(y - f.y(8.0f)) - f.len(1.3f)); };
    // The same dome as the hull's, so the height stays as it was and only colour and shininess
    // change.
    relief.add(coverage(size, size, stripe), hexColour(0x2e6a45),
        ellipseDomeProfile(f.x(0), f.y(1), f.len(9.0f), f.len(19.0f), f.len(7.0f)), 0.4f);
    auto canopy = [&](float x, float y) { return ellipseDistance(x, y, f.x(0), f.y(-5), f.len(4.5f), f.len(7.0f)); };
    relief.add(coverage(size, size, canopy),
        radialGradient(hexColour(0xffc45a), hexColour(0x6a3a08), f.x(-1), f.y(-8), f.len(9)),
        ellipseDomeProfile(f.x(0), f.y(-5), f.len(4.5f), f.len(7.0f), f.len(3.0f), f.len(6.0f)), 1.0f);
    Canvas body = shade(relief, BakedLight{});
    innerGlow(body, f.x(0), f.y(-5), f.len(4.0f), hexColour(0xffd080), 0.3f);
    Canvas colour = withOutline(body, relief.solid, f.len(1.0f), hexColour(0x0c140e, 0.85f));
    cutFaintAlpha(colour, spriteMinimumAlpha);
    return {colour, relief};
}

Canvas makeIcon(int size)
{
    Canvas canvas(size, size);
    float c = size * 0.5f;
    // A round tile of cave glow with the ship hanging from its tether.
    auto tile = [&](float x, float y) { return circleDistance(x, y, c, c, size * 0.48f); };
    paint(canvas, coverage(size, size, tile), [&](float x, float y) {
        float d = std::hypot(x - size * 0.4f, y - size * 0.35f) / (size * 0.6f);
        return mixColour(hexColour(0x2a6f7a), hexColour(0x08161f), clamp01(d));
    });
    // tile is zero on the edge and negative inside, so the rim covers distances from -0.029 to
    // -0.001 of the size and stays just within the tile.
    auto rim = [&](float x, float y) { return std::fabs(tile(x, y) + size * 0.015f) - size * 0.014f; };
    paint(canvas, coverage(size, size, rim), hexColour(0xd9a441));
    // Large icons have room for the tether; small ones show the ship as big as it fits.
    bool roomy = size >= 96;
    // At 96 the ship is 59.52, rounded to 60 pixels; at 48 it is 38.4, rounded to 38.
    int shipSize = static_cast<int>(std::lround(size * (roomy ? 0.62f : 0.8f)));
    float shipX = c - shipSize * 0.5f + (roomy ? size * 0.02f : 0.0f);
    float shipY = c - shipSize * 0.5f + (roomy ? size * 0.1f : 0.0f);
    if (roomy) {
        // The tether only reads at sizes where it is more than a pixel or two.
        float ax = size * 0.74f, ay = size * 0.2f;
        // Runs to the ship's centre: the ship is drawn last, over the lower end, and the hook over
        // the upper one.
        paint(canvas,
            coverage(size, size,
                [&](float x, float y) {
                    return segmentDistance(
                        x, y, ax, ay, shipX + shipSize * 0.5f, shipY + shipSize * 0.5f, size * 0.008f);
                }),
            hexColour(0xe8e0c8, 0.9f));
        SpriteArt hook = makeHook(static_cast<int>(size * 0.16f));
        Canvas hookShown = hook.colour;
        showAsLit(hookShown, 1.5f);
        drawCanvas(canvas, hookShown, static_cast<int>(ax - hookShown.width * 0.5f),
            static_cast<int>(ay - hookShown.height * 0.5f));
    }
    // The colour from makeShip already has its light painted in by shade, so it is drawn as it is.
    // Rounding to whole pixels moves the ship at most half a pixel from the tether's end.
    drawCanvas(
        canvas, makeShip(shipSize).colour, static_cast<int>(std::lround(shipX)), static_cast<int>(std::lround(shipY)));
    return canvas;
}

} // namespace gen
