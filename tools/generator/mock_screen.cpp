/*
 * Quads and lines end up in one float RGB buffer, which save turns into an image. A quad is
 * clipped to the window, each covered pixel centre is mapped back to texture coordinates, sampled
 * plainly or through the lighting, and blended over what is there. Nothing is sorted or
 * depth-tested, so callers draw from back to front. Rows count upwards from the bottom until save
 * flips them.
 */
#include "mock_screen.h"

#include "maths.h"

#include <algorithm>
#include <cmath>

namespace gen {

MockScreen::Sample MockScreen::sampleNearest(const Texture& texture, float s, float t)
{
    const sf::Image& image = *texture.image;
    int w = static_cast<int>(image.getSize().x);
    int h = static_cast<int>(image.getSize().y);
    auto index = [&](float c, int size) {
        int i = static_cast<int>(std::floor(c * size));
        if (texture.mirrored) {
            int period = 2 * size;
            i %= period;
            if (i < 0)
                i += period;
            // Odd repeats run backwards: with size 4, index 5 reads texel 2, and -1 wraps to 7 and
            // reads texel 0.
            return i < size ? i : period - 1 - i;
        }
        return std::min(std::max(i, 0), size - 1);
    };
    sf::Color c = image.getPixel(static_cast<unsigned>(index(s, w)), static_cast<unsigned>(index(t, h)));
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

MockScreen::MockScreen() : pixels(static_cast<size_t>(screenWidth) * screenHeight * 3, 0.0f)
{}

// At scale 1 a quad fills the window's height but only 600 of its 800 columns, because x is also
// multiplied by aspect.
void MockScreen::drawQuad(
    const Texture& colour, const Texture& normal, float x, float y, float scaleX, float scaleY, const Program& program)
{
    float left = x - std::fabs(scaleX) * aspect, right = x + std::fabs(scaleX) * aspect;
    float bottom = y - std::fabs(scaleY), top = y + std::fabs(scaleY);
    // These bounds are deliberately a little wide and only limit the loop; the test on the pixel
    // centre decides coverage.
    int px0 = std::max(0, static_cast<int>(std::floor((left + 1) * 400 - 0.5f)));
    int px1 = std::min(screenWidth - 1, static_cast<int>(std::ceil((right + 1) * 400)));
    int py0 = std::max(0, static_cast<int>(std::floor((bottom + 1) * 300 - 0.5f)));
    int py1 = std::min(screenHeight - 1, static_cast<int>(std::ceil((top + 1) * 300)));
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            float nx = (px + 0.5f) / 400.0f - 1.0f;
            float ny = (py + 0.5f) / 300.0f - 1.0f;
            // Half-open edges keep abutting quads from blending a shared pixel twice. A zero scale
            // makes left equal right, so every pixel is skipped before the divisions below.
            if (nx < left || nx >= right || ny < bottom || ny >= top)
                continue;
            // The scale keeps its sign here, unlike in the bounds, so a negative one flips the
            // picture.
            float u = (nx - x) / (scaleX * aspect);
            float v = (ny - y) / scaleY;
            float s = (u + 1) * 0.5f / program.scaleS + program.offsetS;
            float t = (1 - v) * 0.5f / program.scaleT + program.offsetT;
            Sample c = program.lit ? litColour(colour, normal, s, t, nx, ny) : sampleNearest(colour, s, t);
            blend(px, py, c.r, c.g, c.b, c.a * program.alpha);
        }
}

void MockScreen::drawLine(float x1, float y1, float x2, float y2, float grey)
{
    float ax = (x1 + 1) * 400, ay = (y1 + 1) * 300, bx = (x2 + 1) * 400, by = (y2 + 1) * 300;
    // The added 1 keeps steps above zero for a line of no length and successive points less than a
    // pixel apart.
    int steps = static_cast<int>(std::hypot(bx - ax, by - ay)) + 1;
    for (int i = 0; i <= steps; ++i) {
        float cx = ax + (bx - ax) * i / steps, cy = ay + (by - ay) * i / steps;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int px = static_cast<int>(cx) + dx, py = static_cast<int>(cy) + dy;
                if (px >= 0 && py >= 0 && px < screenWidth && py < screenHeight)
                    blend(px, py, grey, grey, grey, 1.0f);
            }
    }
}

bool MockScreen::save(const std::string& path) const
{
    sf::Image image;
    image.create(screenWidth, screenHeight);
    for (int py = 0; py < screenHeight; ++py)
        for (int px = 0; px < screenWidth; ++px) {
            const float* p = &pixels[(static_cast<size_t>(py) * screenWidth + px) * 3];
            auto byte = [](float v) { return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255)); };
            // Window rows count from the bottom; image rows from the top.
            image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(screenHeight - 1 - py),
                sf::Color(byte(p[0]), byte(p[1]), byte(p[2])));
        }
    return image.saveToFile(path);
}

MockScreen::Sample MockScreen::litColour(
    const Texture& colour, const Texture& normal, float s, float t, float nx, float ny) const
{
    Sample a = sampleNearest(colour, s, t);
    // A second tap slightly along the diagonal softens texel edges; on an 800-texel side it lies
    // 0.4 texel away.
    Sample b = sampleNearest(colour, s + 0.0005f, t + 0.0005f);
    Sample c{(a.r + b.r) * 0.5f, (a.g + b.g) * 0.5f, (a.b + b.b) * 0.5f, (a.a + b.a) * 0.5f};
    Sample n = sampleNearest(normal, s, t);
    // Blue is the height and is not centred, so (0.5, 0.5, 1) is flat. Eight-bit red never gives
    // exactly 0.5, so the length cannot be zero.
    float tx = n.r - 0.5f, ty = n.b, tz = n.g - 0.5f;
    float tl = std::sqrt(tx * tx + ty * ty + tz * tz);
    tx /= tl;
    tz /= tl;
    // The light sits at (-0.25, 0) in device coordinates; the floor on ll avoids dividing by zero
    // there.
    float lx = nx + 0.25f, lz = -ny;
    float ll = std::max(1e-6f, std::sqrt(lx * lx + lz * lz));
    float dist = 2.9f * ll, dist2 = 1.9f * ll;
    float att = clamp01(1.0f / (1.0f + dist + dist2 * dist2));
    float diff = -(lx * tx + lz * tz) / ll;
    // Slopes turned away keep the base gain of 1.5. At distance 1 att is about 0.13, so a slope
    // facing the light fully reaches about 2.2.
    float k = 1.5f + 5.0f * clamp01(att * diff);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void MockScreen::blend(int px, int py, float r, float g, float b, float a)
{
    // Callers must have clipped px and py. Colours are capped before mixing, so an overbright lit
    // sample cannot outweigh its alpha.
    a = clamp01(a);
    float* p = &pixels[(static_cast<size_t>(py) * screenWidth + px) * 3];
    p[0] = std::min(1.0f, r) * a + p[0] * (1 - a);
    p[1] = std::min(1.0f, g) * a + p[1] * (1 - a);
    p[2] = std::min(1.0f, b) * a + p[2] * (1 - a);
}

} // namespace gen
