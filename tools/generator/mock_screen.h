#pragma once

// An 800 by 600 frame buffer on the processor that draws the game's one quad the way the
// graphics card does: nearest sampling with clamped or mirrored coordinates, the texture
// transform, alpha blending, and both the plain and the lit program's colour rules.

#include <SFML/Graphics/Image.hpp>

#include <string>
#include <vector>

namespace gen {

constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
// The window's height over its width: the game scales x by it so that squares stay square.
constexpr float aspect = 0.75f;

struct Texture {
    const sf::Image* image = nullptr;
    bool mirrored = false;
};

// The uniforms and program a quad is drawn with.
struct Program {
    bool lit = false;
    float alpha = 1.0f;
    float scaleS = 1, scaleT = 1, offsetS = 0, offsetT = 0;
};

class MockScreen {
public:
    MockScreen();

    // The quad centred at (x, y) in normalised device coordinates, scaled by (scaleX, scaleY).
    void drawQuad(const Texture& colour, const Texture& normal, float x, float y, float scaleX, float scaleY,
        const Program& program);
    // The tether: a three-pixel grey line between two points in device coordinates.
    void drawLine(float x1, float y1, float x2, float y2, float grey);
    bool save(const std::string& path) const;

private:
    struct Sample {
        float r = 0, g = 0, b = 0, a = 0;
    };
    static Sample sampleNearest(const Texture& texture, float s, float t);
    Sample litColour(const Texture& colour, const Texture& normal, float s, float t, float nx, float ny) const;
    void blend(int px, int py, float r, float g, float b, float a);

    std::vector<float> pixels;
};

} // namespace gen
