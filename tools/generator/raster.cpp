/*
 * Draws antialiased shapes in floating point and turns them into images. Distance functions
 * describe shapes, coverage() samples them into a Plane of values from 0 to 1, and planes are
 * combined, shifted, blurred or grown before paint() or addLight() puts them on a Canvas. A Canvas
 * stores colour already multiplied by alpha, while Rgba values going in and out are not
 * multiplied, so pixels must be read through get(). toImage() and normalMap() round to bytes only
 * at the end, and saveImage() checks what reached the disk.
 */
#include "raster.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>

namespace gen {

// Takes red, green and blue from the low 24 bits; alpha comes separately. 0xffc860 gives 1.0, 200
// / 255 = 0.784 and 96 / 255 = 0.376.
Rgba hexColour(unsigned hex, float alpha)
{
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
        static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// Mixes alpha along with the colour. t is not clamped, so values outside 0 to 1 run past the two
// ends.
Rgba mixColour(const Rgba& from, const Rgba& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t};
}

// Leaves alpha alone. A factor above 1 may push a channel past 1, which is cut off only when the
// pixel becomes bytes.
Rgba scaleColour(const Rgba& colour, float factor)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

Plane::Plane(int width, int height, float fill)
    : width(width),
      height(height),
      values(static_cast<size_t>(width) * height, fill)
{}

// Bilinear lookup where whole numbers hit stored values exactly, with no half-pixel offset as in
// coverage(). x = 2.25 takes three quarters of column 2 and one quarter of column 3. Positions
// outside repeat the nearest edge value.
float Plane::sample(float x, float y) const
{
    x = std::min(std::max(x, 0.0f), static_cast<float>(width - 1));
    y = std::min(std::max(y, 0.0f), static_cast<float>(height - 1));
    int x0 = static_cast<int>(x);
    int y0 = static_cast<int>(y);
    // On the last column or row the neighbour would lie outside, so the same one is used twice.
    int x1 = std::min(x0 + 1, width - 1);
    int y1 = std::min(y0 + 1, height - 1);
    float fx = x - x0;
    float fy = y - y0;
    float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

// Distances are negative inside a shape. Taken at the pixel's centre, a distance of 0 gives 0.5,
// -0.5 or deeper gives 1, and 0.5 or farther gives 0, so the edge is one pixel wide.
Plane coverage(int width, int height, const Distance& shape)
{
    Plane plane(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.at(x, y) = clamp01(0.5f - shape(x + 0.5f, y + 0.5f));
    return plane;
}

float circleDistance(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaled circle distance, corrected by the gradient length: close enough near the edge,
    // which is all the antialiasing needs.
    float dx = (x - cx) / rx;
    float dy = (y - cy) / ry;
    float k = std::hypot(dx, dy);
    // At the very centre the gradient below would be 0 / 0, so the distance to the nearest edge is
    // given directly.
    if (k < 1e-6f)
        return -std::min(rx, ry);
    // With rx = 10, a point 12 to the right of the centre has k = 1.2 and a gradient of 0.12 / 1.2
    // = 0.1, giving 0.2 / 0.1 = 2 pixels outside.
    float gradient = std::hypot(dx / rx, dy / ry) / k;
    return (k - 1.0f) / gradient;
}

// Measures to a smaller box, shrunk by the corner radius, and then takes the radius off, which
// rounds the corners. For half sizes 10 and 6 with radius 2, a point 13 to the right of the centre
// gives qx = 5 and qy = -4, so 5 - 2 = 3 outside; the centre itself gives -4 - 2 = -6.
float boxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float cornerRadius)
{
    float qx = std::fabs(x - cx) - (halfW - cornerRadius);
    float qy = std::fabs(y - cy) - (halfH - cornerRadius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

float segmentDistance(float x, float y, float x0, float y0, float x1, float y1, float halfWidth)
{
    float dx = x1 - x0;
    float dy = y1 - y0;
    float lengthSquared = dx * dx + dy * dy;
    // Clamping t gives the line round ends. A segment of no length becomes a disc about its first
    // point instead of dividing by zero.
    float t = lengthSquared > 0 ? clamp01(((x - x0) * dx + (y - y0) * dy) / lengthSquared) : 0.0f;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
}

// points holds x, y pairs and the last corner joins back to the first. An empty list returns the
// huge starting distance, which coverage() turns into nothing.
float polygonDistance(float x, float y, const std::vector<float>& points)
{
    size_t count = points.size() / 2;
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        float xi = points[2 * i], yi = points[2 * i + 1];
        float xj = points[2 * j], yj = points[2 * j + 1];
        best = std::min(best, segmentDistance(x, y, xi, yi, xj, yj, 0.0f));
        // Even-odd test: each edge crossed to the right of the point flips inside. Comparing with
        // > on both ends counts a corner shared by two edges consistently, and skips level edges,
        // whose division would be by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

// Union of two masks: overlaps keep the stronger value instead of adding up. Here and in the next
// two functions both planes must have the same size, as the values are paired by index.
Plane combineMax(const Plane& a, const Plane& b)
{
    Plane result = a;
    for (size_t i = 0; i < result.values.size(); ++i)
        result.values[i] = std::max(a.values[i], b.values[i]);
    return result;
}

// Cuts b out of a; the clamp keeps places where b is stronger at 0.
Plane subtract(const Plane& a, const Plane& b)
{
    Plane result = a;
    for (size_t i = 0; i < result.values.size(); ++i)
        result.values[i] = clamp01(a.values[i] - b.values[i]);
    return result;
}

// Keeps a only where b covers it, with soft edges of both multiplied together.
Plane multiply(const Plane& a, const Plane& b)
{
    Plane result = a;
    for (size_t i = 0; i < result.values.size(); ++i)
        result.values[i] = a.values[i] * b.values[i];
    return result;
}

// Moves the picture right and down for positive dx and dy by looking backwards from each target
// pixel; fractions are interpolated.
Plane shifted(const Plane& plane, float dx, float dy)
{
    Plane result(plane.width, plane.height);
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x) {
            float sx = x - dx;
            float sy = y - dy;
            // sample() repeats edge values without end, so without this check a shape touching the
            // border would be smeared across the uncovered strip.
            if (sx < -1 || sy < -1 || sx > plane.width || sy > plane.height)
                continue;
            result.at(x, y) = plane.sample(sx, sy);
        }
    return result;
}

namespace {

// Reaches three sigmas to each side, so sigma 2 gives radius 6 and 13 weights. sigma must be above
// 0; blurred() returns early otherwise.
std::vector<float> gaussianKernel(float sigma)
{
    int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0f)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
        sum += kernel[i + radius];
    }
    // Weights summing to 1 keep the inside of a large flat area at its own value.
    for (float& k : kernel)
        k /= sum;
    return kernel;
}

// The rectangle holding every non-zero value, grown by margin and clipped to the plane.
struct Extent {
    // right and bottom are one past the last column and row.
    int left, top, right, bottom;
    bool empty() const { return left >= right || top >= bottom; }
};

Extent extentOf(const Plane& plane, int margin)
{
    // Starts inside out, so a plane with only zeros stays empty.
    Extent e{plane.width, plane.height, 0, 0};
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            if (plane.at(x, y) != 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x + 1);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y + 1);
            }
    // Must come before the growing: in a plane 10 wide, a margin of 6 would turn the inside-out 10
    // to 0 into 4 to 6, which looks like a real extent.
    if (e.empty())
        return e;
    return {std::max(0, e.left - margin), std::max(0, e.top - margin), std::min(plane.width, e.right + margin),
        std::min(plane.height, e.bottom + margin)};
}

// One pass of the separable blur, along (stepX, stepY), over the extent. Beyond the plane
// counts as empty.
void blurPass(const Plane& from, Plane& to, const Extent& e, const std::vector<float>& kernel, int stepX, int stepY)
{
    int radius = static_cast<int>(kernel.size() / 2);
    for (int y = e.top; y < e.bottom; ++y)
        for (int x = e.left; x < e.right; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                int sx = x + k * stepX;
                int sy = y + k * stepY;
                // Skipped weights are not made up for, so shapes at the border fade there.
                if (sx >= 0 && sy >= 0 && sx < from.width && sy < from.height)
                    sum += from.at(sx, sy) * kernel[k + radius];
            }
            to.at(x, y) = sum;
        }
}

} // namespace

Plane blurred(const Plane& plane, float sigma)
{
    if (sigma <= 0)
        return plane;
    std::vector<float> kernel = gaussianKernel(sigma);
    int radius = static_cast<int>(kernel.size() / 2);
    // Only the neighbourhood of what is drawn needs work: most planes hold small shapes.
    Extent e = extentOf(plane, radius);
    Plane result(plane.width, plane.height);
    if (e.empty())
        return result;
    Plane across(plane.width, plane.height);
    // Blurring rows and then columns equals one square blur at far less cost: 13 + 13 reads per
    // pixel for sigma 2 instead of 169. The extent already includes the kernel's radius, so it
    // holds the results of both passes.
    blurPass(plane, across, e, kernel, 1, 0);
    blurPass(across, result, e, kernel, 0, 1);
    return result;
}

// Thickens a shape by stamping a soft round brush on it and keeping the strongest value, so
// overlapping stamps do not add up.
Plane grown(const Plane& plane, float radius)
{
    int reach = static_cast<int>(std::ceil(radius)) + 1;
    std::vector<float> weights;
    std::vector<int> offsets;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // With radius 2, offsets up to 1.5 away weigh 1, those at 2 weigh 0.5 and those from
            // 2.5 on drop out, which gives the grown edge its antialiasing.
            float w = clamp01(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
            if (w > 0) {
                weights.push_back(w);
                offsets.push_back(dx);
                offsets.push_back(dy);
            }
        }
    Plane result(plane.width, plane.height);
    Extent e = extentOf(plane, reach);
    for (int y = e.top; y < e.bottom; ++y)
        for (int x = e.left; x < e.right; ++x) {
            float best = 0;
            for (size_t i = 0; i < weights.size(); ++i) {
                int sx = x + offsets[2 * i];
                int sy = y + offsets[2 * i + 1];
                if (sx >= 0 && sy >= 0 && sx < plane.width && sy < plane.height)
                    best = std::max(best, plane.at(sx, sy) * weights[i]);
            }
            result.at(x, y) = best;
        }
    return result;
}

// Zero in all four channels is a fully transparent canvas.
Canvas::Canvas(int width, int height)
    : width(width),
      height(height),
      pixels(static_cast<size_t>(width) * height * 4, 0.0f)
{}

// Puts the colour over what is there. White at half cover on an empty pixel stores 0.5 in all four
// channels, which get() reads back as white with alpha 0.5. x and y must lie on the canvas.
void Canvas::blend(int x, int y, const Rgba& colour, float cover)
{
    float a = clamp01(colour.a * cover);
    if (a <= 0)
        return;
    float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = colour.r * a + p[0] * (1 - a);
    p[1] = colour.g * a + p[1] * (1 - a);
    p[2] = colour.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Adds without touching alpha and ignores the colour's own alpha. The sum may exceed the pixel's
// alpha; toImage() clamps it.
void Canvas::addLight(int x, int y, const Rgba& colour, float amount)
{
    float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    // Light only shows where there is something to light: scale by coverage.
    p[0] += colour.r * amount * p[3];
    p[1] += colour.g * amount * p[3];
    p[2] += colour.b * amount * p[3];
}

Rgba Canvas::get(int x, int y) const
{
    const float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (p[3] <= 0)
        return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Loops over the canvas, so the mask must be at least as large.
void paint(Canvas& canvas, const Plane& mask, const Rgba& colour)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = mask.at(x, y);
            if (cover > 0)
                canvas.blend(x, y, colour, cover);
        }
}

void paint(Canvas& canvas, const Plane& mask, const Paint& colour)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = mask.at(x, y);
            // The colour is asked for at the pixel's centre, the same coordinates coverage() hands
            // to shapes, so gradients line up with them.
            if (cover > 0)
                canvas.blend(x, y, colour(x + 0.5f, y + 0.5f), cover);
        }
}

// strength scales the mask and may go above 1 for a brighter glow.
void addLight(Canvas& canvas, const Plane& mask, const Rgba& colour, float strength)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float amount = mask.at(x, y) * strength;
            if (amount > 0)
                canvas.addLight(x, y, colour, amount);
        }
}

void drawCanvas(Canvas& dst, const Canvas& src, int left, int top)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int dx = x + left;
            int dy = y + top;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height)
                continue;
            const float* s = &src.pixels[(static_cast<size_t>(y) * src.width + x) * 4];
            float* d = &dst.pixels[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            // Both sides are already multiplied by alpha, so one formula serves colour and alpha
            // alike. Parts of src beyond dst are clipped, and left and top may be negative.
            for (int c = 0; c < 4; ++c)
                d[c] = s[c] + d[c] * (1 - s[3]);
        }
}

// Clears the colour together with the alpha so that no trace is left under a transparent pixel.
// Alpha equal to the minimum stays.
void cutFaintAlpha(Canvas& canvas, float minimumAlpha)
{
    for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
        if (canvas.pixels[i + 3] < minimumAlpha) {
            for (int c = 0; c < 4; ++c)
                canvas.pixels[i + c] = 0;
        }
    }
}

namespace {

// Clamps before rounding, as overbright values would not fit a byte. 0.5 becomes 128.
sf::Uint8 toByte(float v)
{
    return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

sf::Image toImage(const Canvas& canvas)
{
    sf::Image image;
    image.create(static_cast<unsigned>(canvas.width), static_cast<unsigned>(canvas.height), sf::Color::Transparent);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            Rgba c = canvas.get(x, y);
            sf::Uint8 alpha = toByte(c.a);
            // Alpha that rounds to 0 leaves the pixel at the transparent start value, without a
            // stray colour.
            if (alpha == 0)
                continue;
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                sf::Color(toByte(c.r), toByte(c.g), toByte(c.b), alpha));
        }
    return image;
}

// Turns the slope of the height into a normal per pixel; a level spot gives 128, 128, 255. With
// 0.2 on the left, 0.6 on the right and strength 5, nx is -1 before scaling to unit length and
// -0.707 after, so red is 37 and blue 218.
sf::Image normalMap(const Plane& height, const Plane& inside, float strength)
{
    sf::Image image;
    // Pixels outside the shape keep a level normal with alpha 0.
    image.create(
        static_cast<unsigned>(height.width), static_cast<unsigned>(height.height), sf::Color(128, 128, 255, 0));
    for (int y = 0; y < height.height; ++y)
        for (int x = 0; x < height.width; ++x) {
            if (inside.at(x, y) <= 0)
                continue;
            // At the border the pixel stands in for its absent neighbour, so nothing is read
            // outside the plane.
            float left = height.at(std::max(x - 1, 0), y);
            float right = height.at(std::min(x + 1, height.width - 1), y);
            float up = height.at(x, std::max(y - 1, 0));
            float down = height.at(x, std::min(y + 1, height.height - 1));
            float nx = -(right - left) * 0.5f * strength;
            float ny = -(down - up) * 0.5f * strength;
            float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            nx /= length;
            ny /= length;
            float nz = 1.0f / length;
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                sf::Color(toByte(0.5f + 0.5f * nx), toByte(0.5f + 0.5f * ny), toByte(0.5f + 0.5f * nz), 255));
        }
    return image;
}

bool saveImage(const sf::Image& image, const std::string& path)
{
    // The image library does not look at how its writes went: the file is read back, so
    // that a full disk or a file size limit shows as an image that is not whole.
    sf::Image written;
    // The sizes are compared before the bytes, so the comparison cannot run past the end of a
    // smaller image. The match is exact, so path must name a lossless format that keeps alpha.
    const sf::Vector2u size = image.getSize();
    return image.saveToFile(path) && written.loadFromFile(path) && written.getSize() == size
        && std::equal(
            image.getPixelsPtr(), image.getPixelsPtr() + std::size_t(size.x) * size.y * 4, written.getPixelsPtr());
}

} // namespace gen
