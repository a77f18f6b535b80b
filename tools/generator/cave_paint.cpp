#include "cave_paint.h"

#include "level/map_parser.h"
#include "maths.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// The game shows unlit texels at 1.5 times their colour and lights the far wall only a
// little (its relief is shallow), so two bounds on the painted brightness keep rock and open
// space apart under any light: the darkest rock still shows brighter than the brightest far
// wall the ship's light can reach. Brightness is weighed as the eye weighs it (luma).
constexpr float rockLeastLuma = 32.0f;
constexpr float farWallMostLuma = 24.0f;

struct Rgb {
    float r;
    float g;
    float b;
};

Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, float s)
{
    return {c.r * s, c.g * s, c.b * s};
}

float luma(Rgb c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The colour brightened to the given luma when it is darker: by scaling, which keeps its
// hue, as far as twice; the rest as grey, which a nearly black colour needs.
Rgb atLeast(Rgb c, float least)
{
    const float l = luma(c);
    if (l >= least) {
        return c;
    }
    const float gain = l > 0.0f ? std::min(2.0f, least / l) : 2.0f;
    const Rgb lifted = scaled(c, gain);
    const float grey = least - luma(lifted);
    return {lifted.r + grey, lifted.g + grey, lifted.b + grey};
}

// The colour darkened to the given luma when it is brighter, hue kept.
Rgb atMost(Rgb c, float most)
{
    const float l = luma(c);
    return l > most ? scaled(c, most / l) : c;
}

// A triangle wave with period 1 in [0, 1]; used where a sine would do, without relying on
// the maths library's rounding.
float triangle(float x)
{
    const float f = x - std::floor(x);
    return f < 0.5f ? 2.0f * f : 2.0f - 2.0f * f;
}

// The look of a rock at one point: its colour and a relief added to the edge bevel (in
// pixels of height), which the normal map turns into light and shade.
struct RockSample {
    Rgb colour;
    float relief;
};

struct StyleLook {
    // How far into the rock the rounded edge reaches, in pixels.
    float bevelWidth;
    // The lit rim every edge of the rock carries, and how far into the rock it fades.
    Rgb rim;
    float rimWidth;
    // The far wall behind the open space: a dark, cool colour, and a second one that it
    // drifts into in broad, soft patches.
    Rgb farWall;
    Rgb farAccent;
};

StyleLook lookOf(RockStyle style)
{
    switch (style) {
    case RockStyle::sandstone:
        return {22.0f, {150, 112, 70}, 9.0f, {23, 23, 34}, {34, 25, 30}};
    case RockStyle::moss:
        return {18.0f, {70, 112, 38}, 7.0f, {19, 26, 31}, {17, 33, 24}};
    case RockStyle::ice:
        return {26.0f, {150, 186, 206}, 10.0f, {16, 26, 52}, {24, 22, 56}};
    case RockStyle::basalt:
        return {14.0f, {118, 122, 134}, 6.0f, {22, 25, 36}, {28, 26, 39}};
    case RockStyle::crystal:
        return {16.0f, {176, 124, 216}, 7.0f, {24, 20, 42}, {33, 19, 47}};
    case RockStyle::lava:
        return {16.0f, {196, 92, 34}, 6.0f, {25, 22, 36}, {46, 17, 22}};
    case RockStyle::obsidian:
        return {20.0f, {104, 116, 150}, 7.0f, {17, 25, 41}, {14, 34, 40}};
    }
    return {18.0f, {90, 90, 90}, 7.0f, {18, 18, 24}, {20, 20, 26}};
}

RockSample sandstone(float x, float y, float depth, std::uint32_t seed)
{
    // Tilted, gently folded strata of uneven thickness, mottled and gritty.
    const float fold = 45.0f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed, Wavelength{500.0f}})
        + 5.0f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 1, Wavelength{50.0f}});
    const float v = y + 0.12f * x + fold;
    const float raw
        = 0.5f + 0.5f * gradientNoise(v / 30.0f, 3.7f, seed + 2) + 0.25f * gradientNoise(v / 9.0f, 9.1f, seed + 3);
    const float tone = smoothstep(0.15f, 0.85f, raw);
    Rgb colour = mix(Rgb{50, 35, 23}, Rgb{92, 66, 42}, tone);
    const float mottle = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 4, Wavelength{70.0f}});
    const float grit = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{1}, seed + 5, Wavelength{5.0f}});
    colour = scaled(colour, (0.88f + 0.12f * mottle) * (0.94f + 0.06f * grit));
    const float relief = 4.0f * tone + 1.5f * mottle + 0.6f * grit - 1.0f * smoothstep(0.0f, 60.0f, depth);
    return {colour, relief};
}

RockSample moss(float x, float y, float depth, std::uint32_t seed)
{
    // Lumpy grey-green stone with dark cracks, and moss thickest along the open edges.
    const float lump = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{4}, seed + 3, Wavelength{90.0f}});
    Rgb colour = scaled(Rgb{54, 59, 51}, 0.82f + 0.3f * lump);
    const float ridge
        = 1.0f - std::abs(fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 4, Wavelength{170.0f}}));
    const float crack = smoothstep(0.975f, 0.995f, ridge);
    colour = scaled(colour, 1.0f - 0.22f * crack);
    const float fuzz = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 5, Wavelength{5.0f}});
    const float patch = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 6, Wavelength{110.0f}})
        + 0.75f * (1.0f - smoothstep(0.0f, 36.0f, depth));
    const float mossy = smoothstep(0.4f, 0.6f, patch + 0.15f * fuzz);
    const Rgb mossColour = mix(Rgb{30, 54, 22}, Rgb{52, 84, 30}, clamp01(0.5f + 0.8f * fuzz));
    colour = mix(colour, mossColour, mossy);
    const float relief = 5.0f * lump - 2.5f * crack + mossy * (2.0f + 1.2f * fuzz);
    return {colour, relief};
}

RockSample ice(float x, float y, float depth, std::uint32_t seed)
{
    // Clear ice, pale at the surface and deep blue inside, with long cracks and frost.
    const float streak = fractalNoise(x * 0.3f, y, {NoiseBasis::gradient, Octaves{3}, seed + 5, Wavelength{150.0f}});
    const float surface = 1.0f - smoothstep(0.0f, 90.0f, depth);
    Rgb colour = mix(Rgb{20, 38, 60}, Rgb{64, 94, 118}, clamp01(0.3f + 0.5f * surface + 0.25f * streak));
    const float ridge
        = 1.0f - std::abs(fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 6, Wavelength{260.0f}}));
    const float crack = smoothstep(0.982f, 0.996f, ridge);
    colour = mix(colour, Rgb{118, 148, 168}, crack * 0.85f);
    const float frost
        = smoothstep(0.3f, 0.7f, fractalNoise(x, y, {NoiseBasis::gradient, Octaves{1}, seed + 7, Wavelength{4.0f}}))
        * (1.0f - smoothstep(0.0f, 9.0f, depth));
    colour = mix(colour, Rgb{110, 140, 160}, frost * 0.6f);
    const float relief = 4.0f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 8, Wavelength{180.0f}})
        - 2.0f * crack + frost;
    return {colour, relief};
}

RockSample basalt(float x, float y, float, std::uint32_t seed)
{
    // Tall jointed columns seen from the side, each a little differently shaded.
    const CellSample column = cellNoise(x / 26.0f, y / 150.0f, seed);
    const float joint = smoothstep(0.0f, 0.07f, column.second - column.nearest);
    const float shade = 0.8f + 0.35f * float(column.cell & 255u) / 255.0f;
    const float grit = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 8, Wavelength{6.0f}});
    // Cross joints break the columns into drums.
    const float drums = triangle(
        y / 95.0f + 0.5f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 9, Wavelength{120.0f}}));
    const float cross = 1.0f - smoothstep(0.0f, 0.04f, drums);
    Rgb colour
        = scaled(Rgb{50, 53, 62}, shade * (0.72f + 0.28f * joint) * (1.0f - 0.22f * cross) * (0.94f + 0.06f * grit));
    const float relief = 2.5f * std::sqrt(joint) - 1.5f * cross + 0.5f * grit;
    return {colour, relief};
}

RockSample crystal(float x, float y, float depth, std::uint32_t seed)
{
    // Dark host rock; near the open edges, clusters of faceted violet crystals.
    const float grain = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 9, Wavelength{40.0f}});
    Rgb colour = scaled(Rgb{62, 44, 76}, 0.85f + 0.2f * grain);
    float relief = 1.2f * grain;
    const float cluster = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 10, Wavelength{160.0f}})
        + 0.6f * (1.0f - smoothstep(0.0f, 70.0f, depth));
    if (cluster > 0.35f) {
        const CellSample cell = cellNoise(x / 24.0f, y / 24.0f, seed + 11);
        const float facet = float(cell.cell & 255u) / 255.0f;
        const float edge = clamp01((cell.second - cell.nearest) / 0.08f);
        const Rgb gem = mix(Rgb{92, 44, 128}, Rgb{150, 96, 196}, facet);
        const float amount = smoothstep(0.35f, 0.5f, cluster);
        colour = mix(colour, scaled(gem, 0.5f + 0.5f * edge), amount);
        // Each facet is a tilted plane: it flashes when the light falls on it just so.
        const float tiltX = (float((cell.cell >> 8) & 255u) / 255.0f - 0.5f) * 1.6f;
        const float tiltY = (float((cell.cell >> 16) & 255u) / 255.0f - 0.5f) * 1.6f;
        const float plane = tiltX * (x - cell.pointX * 24.0f) + tiltY * (y - cell.pointY * 24.0f);
        relief += amount * (6.0f + plane) * edge;
    }
    return {colour, relief};
}

RockSample lava(float x, float y, float depth, std::uint32_t seed)
{
    // Black volcanic rock split by glowing veins, hottest away from the open edges.
    const float rough = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 12, Wavelength{18.0f}});
    Rgb colour = scaled(Rgb{64, 53, 49}, 0.8f + 0.25f * rough);
    const float ridge
        = 1.0f - std::abs(fractalNoise(x, y, {NoiseBasis::gradient, Octaves{4}, seed + 13, Wavelength{190.0f}}));
    const float vein = smoothstep(0.9f, 0.985f, ridge) * smoothstep(4.0f, 16.0f, depth);
    const Rgb glow = mix(Rgb{120, 28, 10}, Rgb{230, 120, 30}, smoothstep(0.95f, 1.0f, ridge));
    colour = mix(colour, glow, vein);
    const float relief = 2.2f * rough - 3.0f * vein;
    return {colour, relief};
}

RockSample obsidian(float x, float y, float depth, std::uint32_t seed)
{
    // Glassy black rock with flow banding and sharp glints, and pale glowing fungus along
    // the open edges.
    const float flow = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 14, Wavelength{260.0f}});
    const float band = clamp01(0.5f + 0.5f * gradientNoise((x * 0.5f + y + 90.0f * flow) / 38.0f, 1.3f, seed + 15));
    Rgb colour = mix(Rgb{30, 34, 48}, Rgb{58, 64, 88}, band * band);
    const float ridge
        = 1.0f - std::abs(fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 16, Wavelength{150.0f}}));
    const float glint = smoothstep(0.982f, 0.996f, ridge);
    colour = mix(colour, Rgb{100, 108, 140}, glint * 0.8f);
    float relief = 3.0f * band + 1.5f * glint;
    const CellSample spot = cellNoise(x / 13.0f, y / 13.0f, seed + 17);
    if ((spot.cell & 255u) < 90u && depth < 20.0f) {
        const float glow = 1.0f - smoothstep(0.1f, 0.34f, spot.nearest);
        colour = mix(colour, Rgb{64, 150, 140}, glow * (1.0f - smoothstep(8.0f, 20.0f, depth)));
        relief += 2.0f * glow;
    }
    return {colour, relief};
}

RockSample sampleRock(RockStyle style, float x, float y, float depth, std::uint32_t seed)
{
    switch (style) {
    case RockStyle::sandstone:
        return sandstone(x, y, depth, seed);
    case RockStyle::moss:
        return moss(x, y, depth, seed);
    case RockStyle::ice:
        return ice(x, y, depth, seed);
    case RockStyle::basalt:
        return basalt(x, y, depth, seed);
    case RockStyle::crystal:
        return crystal(x, y, depth, seed);
    case RockStyle::lava:
        return lava(x, y, depth, seed);
    case RockStyle::obsidian:
        return obsidian(x, y, depth, seed);
    }
    return {{50, 50, 50}, 0.0f};
}

// The rounded edge of the rock: rises steeply from the open space, then levels off.
float bevel(float depth, float width)
{
    const float t = 1.0f - clamp01(depth / width);
    return width * (1.0f - t * t * std::sqrt(t));
}

// The far wall behind the open space: calm where the rock is busy, darker and cooler, with
// broad swells and hollows and soft patches of the cave's second colour, so that the open
// space reads as a deep cave rather than a hole, and never as more rock.
Rgb farWall(const StyleLook& look, float x, float y, std::uint32_t seed)
{
    const float broad = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 20, Wavelength{420.0f}});
    const float cloud = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 22, Wavelength{130.0f}});
    const float patch = fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 23, Wavelength{260.0f}});
    // Faint ridges of rock further off, soft at this distance.
    const float ridge
        = 1.0f - std::abs(fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 24, Wavelength{320.0f}}));
    const float distant = smoothstep(0.7f, 0.95f, ridge);
    const Rgb base = mix(look.farWall, look.farAccent, smoothstep(-0.1f, 0.35f, patch));
    return atMost(scaled(base, 0.84f + 0.3f * broad + 0.1f * cloud + 0.14f * distant), farWallMostLuma);
}

// Shallow, so that the ship's light only grazes it.
float farWallRelief(float x, float y, std::uint32_t seed)
{
    return 3.0f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{3}, seed + 21, Wavelength{150.0f}})
        + 6.0f * fractalNoise(x, y, {NoiseBasis::gradient, Octaves{2}, seed + 20, Wavelength{420.0f}});
}

void writeMarker(std::vector<std::uint8_t>& map, int size, CavePixel at, std::uint8_t code)
{
    for (int i = 0; i < markerRunLength; ++i) {
        std::uint8_t* p = &map[(std::size_t(at.y) * size + at.x + i) * 4];
        p[0] = p[1] = p[2] = code;
        p[3] = 255;
    }
}

std::uint8_t colourByte(float value)
{
    return std::uint8_t(std::clamp(int(std::lround(value)), 0, 255));
}

} // namespace

std::uint8_t rockByte(float value)
{
    int v = std::clamp(int(std::lround(value)), 1, 254);
    if (v >= markerVerticalDown && v <= markerPickup) {
        v = v < markerVerticalUp ? markerVerticalDown - 1 : markerPickup + 1;
    }
    return std::uint8_t(v);
}

CaveImages paintCave(const CaveLayout& layout, RockStyle style, std::uint32_t seed, int detailSize)
{
    const StyleLook look = lookOf(style);
    const int size = layout.size;
    CaveImages images;
    images.mapSize = size;
    images.map.assign(std::size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = std::size_t(y) * size + x;
            if (layout.open[i]) {
                continue;
            }
            const float depth = layout.depth[i];
            const RockSample rock = sampleRock(style, float(x), float(y), depth, seed);
            // Deep rock a little duller and a lit rim along every edge, so that the walls
            // read as solid bodies against the far wall.
            const float shade = 0.86f + 0.14f * (1.0f - smoothstep(10.0f, 140.0f, depth));
            const float rim = 1.0f - smoothstep(0.0f, look.rimWidth, depth);
            const Rgb colour = atLeast(mix(scaled(rock.colour, shade), look.rim, 0.8f * rim), rockLeastLuma);
            std::uint8_t* p = &images.map[i * 4];
            p[0] = rockByte(colour.r);
            p[1] = rockByte(colour.g);
            p[2] = colourByte(colour.b);
            p[3] = 255;
        }
    }
    writeMarker(images.map, size, layout.start, markerStart);
    writeMarker(images.map, size, layout.exit, markerExit);
    for (const CavePixel& pickup : layout.pickups) {
        writeMarker(images.map, size, pickup, markerPickup);
    }
    for (const CaveBlockSite& block : layout.blocks) {
        writeMarker(images.map, size, block.marker, block.code);
    }

    // Normal map and background share one grid, detailSize on a side.
    const int detail = detailSize;
    const int step = size / detail;
    images.detailSize = detail;
    images.bump.assign(std::size_t(detail) * detail * 4, 0);
    images.background.assign(std::size_t(detail) * detail * 4, 0);
    std::vector<float> rockHeight(std::size_t(detail) * detail);
    std::vector<float> wallHeight(std::size_t(detail) * detail);
    std::vector<std::uint8_t> isRock(std::size_t(detail) * detail);
    for (int v = 0; v < detail; ++v) {
        for (int u = 0; u < detail; ++u) {
            const int x = u * step + step / 2;
            const int y = v * step + step / 2;
            const std::size_t m = std::size_t(y) * size + x;
            const std::size_t d = std::size_t(v) * detail + u;
            const float depth = layout.depth[m];
            isRock[d] = layout.open[m] ? 0 : 1;
            rockHeight[d] = bevel(depth, look.bevelWidth) + sampleRock(style, float(x), float(y), depth, seed).relief;
            wallHeight[d] = farWallRelief(float(x), float(y), seed);

            // The background: the far wall, darkened in the shadow of the nearby rock; the
            // shadow also sets the near rock's rim off against it.
            const float shadow = 0.4f + 0.6f * smoothstep(0.0f, 64.0f, layout.clearance[m]);
            const Rgb wall = scaled(farWall(look, float(x), float(y), seed), shadow);
            std::uint8_t* b = &images.background[d * 4];
            b[0] = colourByte(wall.r);
            b[1] = colourByte(wall.g);
            b[2] = colourByte(wall.b);
            b[3] = 255;
        }
    }
    // Normals from the height fields, in image directions (x right, y down). The game's
    // lighting reads red and green around one half and takes blue unshifted into the
    // length, so blue holds half the upward part: the three then keep the true direction.
    const float spacing = float(step);
    for (int v = 0; v < detail; ++v) {
        for (int u = 0; u < detail; ++u) {
            const std::size_t d = std::size_t(v) * detail + u;
            const std::vector<float>& h = isRock[d] ? rockHeight : wallHeight;
            const int left = std::max(u - 1, 0);
            const int right = std::min(u + 1, detail - 1);
            const int up = std::max(v - 1, 0);
            const int down = std::min(v + 1, detail - 1);
            const float dx = (h[std::size_t(v) * detail + right] - h[std::size_t(v) * detail + left])
                / (float(right - left) * spacing);
            const float dy
                = (h[std::size_t(down) * detail + u] - h[std::size_t(up) * detail + u]) / (float(down - up) * spacing);
            const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
            std::uint8_t* n = &images.bump[d * 4];
            n[0] = colourByte(128.0f - 127.0f * dx / length);
            n[1] = colourByte(128.0f - 127.0f * dy / length);
            n[2] = colourByte(127.0f / length);
            n[3] = 255;
        }
    }
    return images;
}

} // namespace gen
