#include "game/contact_probe_cpu.h"

#include "game/contact_quads.h"
#include "game/numbers.h"

#include <algorithm>

namespace {

// The quad every object is drawn with, square on the 800 by 600 canvas.
constexpr float quadHalfWidth = static_cast<float>(rules::windowHeight) / static_cast<float>(rules::windowWidth);

QuadRaster onCanvas(const QuadDraw& quad)
{
    return QuadRaster(quad, quadHalfWidth, rules::windowWidth, rules::windowHeight);
}

bool overlap(const QuadRaster& a, const QuadRaster& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

} // namespace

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
    bool anyOverlap = wallsMayTouch(area);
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

bool ArtworkContactProbe::shipWithin(const ContactView& view, int pixels) const
{
    const Placed object(contactQuad::ship(view), objects.ship, TextureWrap::clamp);
    if (object.raster.empty() || objects.ship.width() == 0 || masked.empty())
        return false;
    QuadRaster area = object.raster;
    area.left = std::max(0, area.left - pixels);
    area.bottom = std::max(0, area.bottom - pixels);
    area.right = std::min(rules::windowWidth, area.right + pixels);
    area.top = std::min(rules::windowHeight, area.top + pixels);
    bool anyOverlap = wallsMayTouch(area);
    for (std::size_t i = wallsMasked ? 1 : 0; i < masked.size() && !anyOverlap; ++i)
        anyOverlap = overlap(area, masked[i].raster) && masked[i].art->width() > 0;
    if (!anyOverlap)
        return false;
    // The mask over the grown area once, then each solid pixel's neighbourhood in it.
    const int width = area.right - area.left;
    const int height = area.top - area.bottom;
    std::vector<std::uint8_t> held(static_cast<std::size_t>(width * height));
    for (int y = area.bottom; y < area.top; ++y) {
        for (int x = area.left; x < area.right; ++x)
            held[static_cast<std::size_t>((y - area.bottom) * width + x - area.left)] = maskHolds(x, y) ? 1 : 0;
    }
    const QuadRaster& r = object.raster;
    for (int y = r.bottom; y < r.top; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (!object.solidAt(x, y))
                continue;
            for (int ny = std::max(area.bottom, y - pixels); ny < std::min(area.top, y + pixels + 1); ++ny) {
                for (int nx = std::max(area.left, x - pixels); nx < std::min(area.right, x + pixels + 1); ++nx) {
                    if (held[static_cast<std::size_t>((ny - area.bottom) * width + nx - area.left)])
                        return true;
                }
            }
        }
    }
    return false;
}

bool ArtworkContactProbe::maskHolds(int x, int y) const
{
    for (const Placed& quad : masked) {
        const QuadRaster& r = quad.raster;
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
    for (int x = x0; x < x1; ++x) {
        c0 = std::min(c0, wallQuad.column(x));
        c1 = std::max(c1, wallQuad.column(x));
    }
    for (int y = y0; y < y1; ++y) {
        r0 = std::min(r0, wallQuad.row(y));
        r1 = std::max(r1, wallQuad.row(y));
    }
    return walls.anySolid(c0, c1, r0, r1);
}
