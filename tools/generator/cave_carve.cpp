#include "cave_carve.h"

#include "distance_transform.h"
#include "maths.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr int size = caveMapSize;
// Rock kept along the map's edge whatever the noise does: the map texture wraps mirrored,
// and the ship must never reach the edge.
constexpr int edgeRock = 48;
// Rock islands smaller than this many pixels are specks, not pillars.
constexpr int smallestPillar = 1600;
// Fine grain of the walls: amplitude in pixels and wavelength.
constexpr float grainAmplitude = 3.5f;
constexpr float grainWavelength = 22.0f;

// The carving field: positive inside open space, roughly the depth into it in pixels.
class Field {
public:
    Field() : values(std::size_t(size) * size, -1e9f) {}

    // Raises the field to (radius - distance) inside a capsule whose radius runs linearly
    // from r0 at p0 to r1 at p1.
    void addCapsule(Vec p0, float r0, Vec p1, float r1, float reach)
    {
        const float extent = std::max(r0, r1) + reach;
        const int x0 = std::max(0, int(std::floor(std::min(p0.x, p1.x) - extent)));
        const int x1 = std::min(size - 1, int(std::ceil(std::max(p0.x, p1.x) + extent)));
        const int y0 = std::max(0, int(std::floor(std::min(p0.y, p1.y) - extent)));
        const int y1 = std::min(size - 1, int(std::ceil(std::max(p0.y, p1.y) + extent)));
        const Vec d = p1 - p0;
        const float d2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
        for (int y = y0; y <= y1; ++y) {
            float* row = values.data() + std::size_t(y) * size;
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) - p0.x;
                const float py = float(y) - p0.y;
                const float t = clamp01((px * d.x + py * d.y) / d2);
                const float ex = px - d.x * t;
                const float ey = py - d.y * t;
                const float value = (r0 + (r1 - r0) * t) - std::sqrt(ex * ex + ey * ey);
                row[x] = std::max(row[x], value);
            }
        }
    }

    // Lowers the field to (distance - radius) inside a disc: a pillar of rock.
    void addPillar(Vec centre, float radius, float reach)
    {
        const float extent = radius + reach;
        const int x0 = std::max(0, int(centre.x - extent));
        const int x1 = std::min(size - 1, int(centre.x + extent) + 1);
        const int y0 = std::max(0, int(centre.y - extent));
        const int y1 = std::min(size - 1, int(centre.y + extent) + 1);
        for (int y = y0; y <= y1; ++y) {
            float* row = values.data() + std::size_t(y) * size;
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) - centre.x;
                const float dy = float(y) - centre.y;
                row[x] = std::min(row[x], std::sqrt(dx * dx + dy * dy) - radius);
            }
        }
    }

    std::vector<float> values;
};

// Labels the four-connected region of equal mask values around seed with id; returns its
// pixels in members.
void floodFill(const std::vector<std::uint8_t>& mask, int seed, std::vector<std::int32_t>& label, std::int32_t id,
    std::vector<int>& members)
{
    const std::uint8_t value = mask[seed];
    members.clear();
    members.push_back(seed);
    label[seed] = id;
    for (std::size_t next = 0; next < members.size(); ++next) {
        const int i = members[next];
        const int x = i % size;
        const int y = i / size;
        const int neighbours[4]
            = {x > 0 ? i - 1 : -1, x + 1 < size ? i + 1 : -1, y > 0 ? i - size : -1, y + 1 < size ? i + size : -1};
        for (const int n : neighbours) {
            if (n >= 0 && label[n] < 0 && mask[n] == value) {
                label[n] = id;
                members.push_back(n);
            }
        }
    }
}

float clearanceAt(const std::vector<float>& clearance, Vec p)
{
    const int x = std::clamp(int(p.x), 0, size - 1);
    const int y = std::clamp(int(p.y), 0, size - 1);
    return clearance[std::size_t(y) * size + x];
}

bool openAt(const std::vector<std::uint8_t>& open, Vec p)
{
    const int x = int(std::floor(p.x));
    const int y = int(std::floor(p.y));
    return x >= 0 && y >= 0 && x < size && y < size && open[std::size_t(y) * size + x] != 0;
}

// Whether a pixel whose field is f (positive inside a shape) lies inside once the shape's
// edge is roughened: broad swells of amplitude roughness and a fine grain. Carving, rooms
// and pillars all use this one noise, so that their walls meet without a seam.
bool insideRoughened(float f, int x, int y, float roughness, std::uint32_t noiseSeed)
{
    const FractalNoise swells{NoiseBasis::gradient, Octaves{3}, noiseSeed, Wavelength{140.0f}};
    const FractalNoise grains{NoiseBasis::gradient, Octaves{2}, noiseSeed + 9u, Wavelength{grainWavelength}};
    const float broad = roughness * fractalNoise(float(x), float(y), swells);
    const float grain = grainAmplitude * fractalNoise(float(x), float(y), grains);
    return f + broad + grain > 0.0f;
}

// Sets to value every pixel inside a roughened disc, away from the map's edge rock.
void fillRoughDisc(std::vector<std::uint8_t>& open, Vec centre, float radius, float roughness, std::uint32_t noiseSeed,
    std::uint8_t value)
{
    const float extent = radius + roughness + grainAmplitude + 2.0f;
    const int x0 = std::max(edgeRock, int(centre.x - extent));
    const int x1 = std::min(size - edgeRock - 1, int(centre.x + extent));
    const int y0 = std::max(edgeRock, int(centre.y - extent));
    const int y1 = std::min(size - edgeRock - 1, int(centre.y + extent));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) - centre.x;
            const float dy = float(y) - centre.y;
            const float f = radius - std::sqrt(dx * dx + dy * dy);
            if (insideRoughened(f, x, y, roughness, noiseSeed)) {
                open[std::size_t(y) * size + x] = value;
            }
        }
    }
}

// Rock in a tapering cone from base (on the wall) along direction for length pixels.
void drawCone(std::vector<std::uint8_t>& open, Vec base, Vec direction, float length, float halfWidth, float bend)
{
    const Vec side = {-direction.y, direction.x};
    const float extent = length + halfWidth + 8.0f;
    const int x0 = std::max(0, int(base.x - extent));
    const int x1 = std::min(size - 1, int(base.x + extent));
    const int y0 = std::max(0, int(base.y - extent));
    const int y1 = std::min(size - 1, int(base.y + extent));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec p = {float(x) - base.x, float(y) - base.y};
            const float along = p.x * direction.x + p.y * direction.y;
            if (along < -8.0f || along > length) {
                continue;
            }
            const float t = std::max(0.0f, along) / length;
            // A slight curve, and sides that swell near the root like dripped stone.
            const float across = p.x * side.x + p.y * side.y - bend * t * t * length;
            const float width = halfWidth * (1.0f - t) * (1.0f + 0.35f * (1.0f - t) * (1.0f - t));
            if (std::abs(across) <= width) {
                open[std::size_t(y) * size + x] = 0;
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> carvePlan(const CaveGraph& graph, const CaveShapeParams& params, std::uint32_t noiseSeed)
{
    Field field;
    const float reach = params.wallNoise + grainAmplitude + 2.0f;
    for (const Chamber& chamber : graph.chambers) {
        field.addCapsule(chamber.centre, chamber.radius, chamber.centre, chamber.radius, reach);
    }
    for (const Passage& passage : graph.passages) {
        for (std::size_t i = 1; i < passage.points.size(); ++i) {
            field.addCapsule(passage.points[i - 1], passage.radii[i - 1], passage.points[i], passage.radii[i], reach);
        }
    }
    for (const Chamber& chamber : graph.chambers) {
        if (chamber.pillarRadius > 0.0f) {
            field.addPillar(chamber.centre, chamber.pillarRadius, reach);
        }
    }

    std::vector<std::uint8_t> open(std::size_t(size) * size, 0);
    for (int y = edgeRock; y < size - edgeRock; ++y) {
        for (int x = edgeRock; x < size - edgeRock; ++x) {
            const std::size_t i = std::size_t(y) * size + x;
            const float f = field.values[i];
            if (f < -reach) {
                continue;
            }
            if (f > reach) {
                open[i] = 1;
                continue;
            }
            open[i] = insideRoughened(f, x, y, params.wallNoise, noiseSeed) ? 1 : 0;
        }
    }
    return open;
}

void openRooms(std::vector<std::uint8_t>& open, const std::vector<Chamber>& rooms, const CaveShapeParams& params,
    std::uint32_t noiseSeed)
{
    for (const Chamber& room : rooms) {
        fillRoughDisc(open, room.centre, room.radius, params.wallNoise, noiseSeed, 1);
    }
}

void raisePillar(
    std::vector<std::uint8_t>& open, Vec centre, float radius, const CaveShapeParams& params, std::uint32_t noiseSeed)
{
    fillRoughDisc(open, centre, radius, 0.4f * params.wallNoise, noiseSeed, 0);
}

void growFormations(std::vector<std::uint8_t>& open, const std::vector<float>& clearance,
    const std::vector<Chamber>& keepClear, const CaveShapeParams& params, Random& random)
{
    int grown = 0;
    for (int attempt = 0; attempt < params.formationCount * 40 && grown < params.formationCount; ++attempt) {
        const int x = edgeRock + random.highBitsBelow(size - 2 * edgeRock);
        const int y = edgeRock + random.highBitsBelow(size - 2 * edgeRock);
        const Vec at = {float(x) + 0.5f, float(y) + 0.5f};
        const float here = clearanceAt(clearance, at);
        if (here < 1.0f || here > 2.5f) {
            continue;
        }
        // The wall's outward direction, from the clearance a few pixels around.
        const Vec normal = {clearanceAt(clearance, at + Vec{4, 0}) - clearanceAt(clearance, at - Vec{4, 0}),
            clearanceAt(clearance, at + Vec{0, 4}) - clearanceAt(clearance, at - Vec{0, 4})};
        const float n = length(normal);
        if (n < 1e-3f) {
            continue;
        }
        const Vec direction = normal * (1.0f / n);
        // Only from ceilings and floors: stone hangs and drips, it does not grow sideways.
        if (std::abs(direction.y) < 0.8f) {
            continue;
        }
        // How far across the open space to the opposite wall.
        float across = 0.0f;
        while (across < 900.0f && openAt(open, at + direction * (across + 1.0f))) {
            across += 1.0f;
        }
        const float room = across - 2.0f * leastRouteClearance - 14.0f;
        const float spike = std::min(room, across * float(random.rangeDouble(0.25, 0.5)));
        if (spike < 20.0f) {
            continue;
        }
        // Beside the tip there must still be a way wide enough for the ship.
        const Vec beyond = at + direction * (spike + leastRouteClearance + 6.0f);
        if (clearanceAt(clearance, beyond) < leastRouteClearance + 6.0f) {
            continue;
        }
        const float halfWidth = std::max(9.0f, spike * float(random.rangeDouble(0.2, 0.32)));
        const Vec tip = at + direction * spike;
        const bool intrudes = std::any_of(keepClear.begin(), keepClear.end(), [&](const Chamber& room) {
            return std::min(length(at - room.centre), length(tip - room.centre)) < room.radius + 70.0f;
        });
        if (intrudes) {
            continue;
        }
        drawCone(open, at - direction * 2.0f, direction, spike, halfWidth, float(random.rangeDouble(-0.12, 0.12)));
        ++grown;
    }
}

void tidyOpenSpace(std::vector<std::uint8_t>& open, int startIndex)
{
    std::vector<std::int32_t> label(open.size(), -1);
    std::vector<int> members;
    if (open[startIndex]) {
        floodFill(open, startIndex, label, 0, members);
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i] == 1 && label[i] != 0) {
            open[i] = 0;
        }
    }
    // The rock connected to the map's edge stays; small islands are opened.
    std::fill(label.begin(), label.end(), -1);
    floodFill(open, 0, label, 0, members);
    std::int32_t next = 1;
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i] != 0 || label[i] >= 0) {
            continue;
        }
        floodFill(open, int(i), label, next, members);
        if (members.size() < std::size_t(smallestPillar)) {
            for (const int m : members) {
                open[m] = 1;
            }
        }
        ++next;
    }
}

std::vector<float> distanceTo(const std::vector<std::uint8_t>& open, std::uint8_t target)
{
    std::vector<float> distance = squaredDistanceTo(open, size, size, target);
    for (float& d : distance) {
        d = std::sqrt(d);
    }
    return distance;
}

} // namespace gen
