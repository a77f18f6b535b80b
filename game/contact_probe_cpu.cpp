/*
 * Answers contact questions on the CPU by placing each object's quad on the canvas and looking up,
 * pixel by pixel, the artwork texel it samples. maskWalls starts a pass by emptying the mask and
 * putting the walls in first; maskBlock and maskShip add to it, and the touch tests compare one
 * more object with what has been masked so far. The order of calls therefore decides what an
 * object can touch. shipWithin asks the same of the ship widened by some pixels, and keeps that
 * widened shape between calls.
 */
#include "game/contact_probe_cpu.h"

#include "game/contact_quads.h"
#include "game/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The quad every object is drawn with, square on the 800 by 600 canvas.
constexpr float quadHalfWidth = static_cast<float>(rules::windowHeight) / static_cast<float>(rules::windowWidth);

QuadRaster onCanvas(const QuadDraw& quad)
{
    return QuadRaster(quad, quadHalfWidth, rules::windowWidth, rules::windowHeight);
}

// Right and top are exclusive, so areas that only share an edge do not overlap: columns 0 to 10
// and 10 to 20 have no pixel in common.
bool overlap(const QuadRaster& a, const QuadRaster& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

} // namespace

// Sets up one table entry for each pixel column and row, with -1 for a texel not yet worked out.
// The tables stay empty when the quad covers no pixel or the art has no width, so callers must
// check both before asking for a texel. The art is held by pointer and must outlive this object.
ArtworkContactProbe::Placed::Placed(const QuadDraw& quad, const SolidMask& art, TextureWrap wrap)
    : raster(onCanvas(quad)),
      art(&art),
      wrap(wrap)
{
    if (raster.empty() || art.width() == 0)
        return;
    columns.assign(static_cast<std::size_t>(raster.right - raster.left), -1);
    rows.assign(static_cast<std::size_t>(raster.top - raster.bottom), -1);
}

// Works out a texel on first use and remembers it, even though the method is const, so one Placed
// must not be read from two threads at once. x must lie from raster.left up to but not including
// raster.right; nothing checks it here.
int ArtworkContactProbe::Placed::column(int x) const
{
    int& texel = columns[static_cast<std::size_t>(x - raster.left)];
    if (texel < 0)
        texel = nearestTexel(raster.u(x), art->width(), wrap);
    return texel;
}

int ArtworkContactProbe::Placed::row(int y) const
{
    int& texel = rows[static_cast<std::size_t>(y - raster.bottom)];
    if (texel < 0)
        texel = nearestTexel(raster.v(y), art->height(), wrap);
    return texel;
}

ArtworkContactProbe::ArtworkContactProbe(const ContactArtwork& objects, const SolidMask& walls)
    : objects(objects),
      walls(walls)
{}

void ArtworkContactProbe::maskWalls(const ContactView& view)
{
    // Each pass starts a new mask, as the card clears its stencil.
    masked.clear();
    // The walls must stay at index 0: touches, shipWithin and wallsMayTouch all find them there
    // once wallsMasked is set.
    masked.emplace_back(contactQuad::walls(view), walls, TextureWrap::mirroredRepeat);
    wallsMasked = true;
}

bool ArtworkContactProbe::hookTouches(const ContactView& view, LevelPoint hook)
{
    return touches(contactQuad::hook(view, hook), objects.hook);
}

bool ArtworkContactProbe::shipTouches(const ContactView& view)
{
    return touches(contactQuad::ship(view), objects.ship);
}

void ArtworkContactProbe::maskBlock(const ContactView& view, LevelPoint block, bool vertical)
{
    masked.emplace_back(contactQuad::block(view, block), vertical ? objects.blockVertical : objects.blockHorizontal,
        TextureWrap::clamp);
}

// From here on the ship is part of the mask, so shipTouches or shipWithin asked later with the
// same view would meet the ship's own pixels. Ask those first.
void ArtworkContactProbe::maskShip(const ContactView& view)
{
    masked.emplace_back(contactQuad::ship(view), objects.ship, TextureWrap::clamp);
}

bool ArtworkContactProbe::pickupTouches(const ContactView& view, LevelPoint pickup)
{
    return touches(contactQuad::pickup(view, pickup), objects.pickup);
}

bool ArtworkContactProbe::exitTouches(const ContactView& view, LevelPoint exit)
{
    return touches(contactQuad::exit(view, exit), objects.exit);
}

// Any pixel where the object's texel passes the alpha test and the mask holds: a sample the
// card's occlusion query would count.
bool ArtworkContactProbe::touches(const QuadDraw& quad, const SolidMask& art) const
{
    const Placed object(quad, art, TextureWrap::clamp);
    const QuadRaster& area = object.raster;
    if (area.empty() || art.width() == 0 || masked.empty())
        return false;
    // A cheap test before the pixel walk: a no here is final, a yes only means that the pixels
    // have to be looked at.
    bool anyOverlap = wallsMayTouch(area);
    // Starts after the walls when they are masked, as wallsMayTouch has already answered for them.
    for (std::size_t i = wallsMasked ? 1 : 0; i < masked.size() && !anyOverlap; ++i)
        anyOverlap = overlap(area, masked[i].raster) && masked[i].art->width() > 0;
    if (!anyOverlap)
        return false;
    for (int y = area.bottom; y < area.top; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (object.solidAt(x, y) && maskHolds(x, y))
                return true;
        }
    }
    return false;
}

// Rebuilds the remembered widened ship: marks every canvas pixel within the given distance of a
// solid ship pixel, then stores the marks as row stretches. The key is saved and the old rows
// cleared before the early return, so a ship with no pixels is remembered as having none.
void ArtworkContactProbe::growShip(const QuadDraw& quad, int pixels) const
{
    grown.quad = quad;
    grown.pixels = pixels;
    grown.rows.clear();
    const Placed object(quad, objects.ship, TextureWrap::clamp);
    const QuadRaster& r = object.raster;
    grown.box = r;
    if (r.empty() || objects.ship.width() == 0)
        return;
    // Only the edges of this copy are widened and used later; its texture mapping is still that of
    // the plain ship.
    QuadRaster& box = grown.box;
    // Clipped to the canvas, so the widened ship has no pixels outside it: a left edge at 2
    // widened by 5 stops at 0.
    box.left = std::max(0, r.left - pixels);
    box.bottom = std::max(0, r.bottom - pixels);
    box.right = std::min(rules::windowWidth, r.right + pixels);
    box.top = std::min(rules::windowHeight, r.top + pixels);
    const int width = box.right - box.left;
    std::vector<std::uint8_t> near(static_cast<std::size_t>(width * (box.top - box.bottom)));
    for (int y = r.bottom; y < r.top; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (!object.solidAt(x, y))
                continue;
            // The + 1 makes the far side inclusive: a distance of 2 around y = 10 marks rows 8 to
            // 12. The marked area is a square, so its corners count as near too.
            for (int ny = std::max(box.bottom, y - pixels); ny < std::min(box.top, y + pixels + 1); ++ny) {
                for (int nx = std::max(box.left, x - pixels); nx < std::min(box.right, x + pixels + 1); ++nx)
                    near[static_cast<std::size_t>((ny - box.bottom) * width + nx - box.left)] = 1;
            }
        }
    }
    // Each row's stretches of the grown ship.
    for (int y = box.bottom; y < box.top; ++y) {
        const std::uint8_t* row = &near[static_cast<std::size_t>((y - box.bottom) * width)];
        // Both paths in the body move x on. With box.left at 100, the marks 0 1 1 0 1 give the
        // stretches 101 to 103 and 104 to 105, their ends exclusive.
        for (int x = 0; x < width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && row[x])
                ++x;
            grown.rows.push_back({y, box.left + from, box.left + x});
        }
    }
}

bool ArtworkContactProbe::shipWithin(const ContactView& view, int pixels) const
{
    const QuadDraw quad = contactQuad::ship(view);
    const QuadDraw& known = grown.quad;
    // Widening is the costly part, so it is redone only when the distance or a number of the
    // ship's quad differs. The artwork is not compared, so it must not change between calls.
    // Written as a negated match, the test also rebuilds when a number is NaN.
    if (!(grown.pixels == pixels && known.x == quad.x && known.y == quad.y && known.scaleX == quad.scaleX
            && known.scaleY == quad.scaleY && known.texOffsetX == quad.texOffsetX && known.texOffsetY == quad.texOffsetY
            && known.texScaleX == quad.texScaleX && known.texScaleY == quad.texScaleY))
        growShip(quad, pixels);
    if (grown.rows.empty() || masked.empty())
        return false;
    // The walls a stretch at a time: a stretch of pixels within one repeat of the texture
    // samples every texel between its ends' (the walls are drawn larger than their map),
    // so the mask's summary answers for it at once.
    if (wallsMasked && walls.width() > 0 && wallsMayTouch(grown.box)) {
        const Placed& wall = masked.front();
        const QuadRaster& w = wall.raster;
        for (const Stretch& s : grown.rows) {
            if (s.y < w.bottom || s.y >= w.top)
                continue;
            const int x0 = std::max(s.from, w.left);
            const int x1 = std::min(s.to, w.right);
            if (x0 >= x1)
                continue;
            const int row = wall.row(s.y);
            // Both ends must lie in the same repeat. From u = 0.9 to 1.1 the mirroring folds both
            // ends to about 0.9, and the texels between there and the map's edge would be missed;
            // such a stretch is walked pixel by pixel below.
            if (std::floor(w.u(x0)) == std::floor(w.u(x1 - 1))) {
                const int c0 = wall.column(x0);
                const int c1 = wall.column(x1 - 1);
                // In a mirrored repeat the columns run backwards, so the right end may have the
                // smaller one.
                if (walls.anySolid(std::min(c0, c1), std::max(c0, c1), row, row))
                    return true;
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                if (wall.solidAt(x, s.y))
                    return true;
            }
        }
    }
    // The other masked quads are checked a pixel at a time, without the summary used for the
    // walls.
    for (std::size_t i = wallsMasked ? 1 : 0; i < masked.size(); ++i) {
        const Placed& quadOn = masked[i];
        const QuadRaster& r = quadOn.raster;
        if (!overlap(grown.box, r) || quadOn.art->width() == 0)
            continue;
        for (const Stretch& s : grown.rows) {
            if (s.y < r.bottom || s.y >= r.top)
                continue;
            for (int x = std::max(s.from, r.left); x < std::min(s.to, r.right); ++x) {
                if (quadOn.solidAt(x, s.y))
                    return true;
            }
        }
    }
    return false;
}

bool ArtworkContactProbe::maskHolds(int x, int y) const
{
    for (const Placed& quad : masked) {
        const QuadRaster& r = quad.raster;
        // The bounds and width tests must come before solidAt, which looks into tables that cover
        // only the quad's own pixels.
        if (x >= r.left && x < r.right && y >= r.bottom && y < r.top && quad.art->width() > 0 && quad.solidAt(x, y))
            return true;
    }
    return false;
}

// Whether any texel of the walls that the area's pixels sample is solid.
bool ArtworkContactProbe::wallsMayTouch(const QuadRaster& area) const
{
    if (!wallsMasked || walls.width() == 0)
        return false;
    const Placed& wallQuad = masked.front();
    const QuadRaster& r = wallQuad.raster;
    const int x0 = std::max(area.left, r.left), x1 = std::min(area.right, r.right);
    const int y0 = std::max(area.bottom, r.bottom), y1 = std::min(area.top, r.top);
    if (x0 >= x1 || y0 >= y1)
        return false;
    int c0 = wallQuad.column(x0), c1 = c0, r0 = wallQuad.row(y0), r1 = r0;
    // Looks at every column and not just the two ends, because a mirrored fold can put the largest
    // or smallest texel in the middle.
    for (int x = x0; x < x1; ++x) {
        c0 = std::min(c0, wallQuad.column(x));
        c1 = std::max(c1, wallQuad.column(x));
    }
    for (int y = y0; y < y1; ++y) {
        r0 = std::min(r0, wallQuad.row(y));
        r1 = std::max(r1, wallQuad.row(y));
    }
    // Asks about the whole rectangle of texels between the extremes, which can include some that
    // no pixel samples. A true answer therefore means only a possible touch, while false rules one
    // out.
    return walls.anySolid(c0, c1, r0, r1);
}
