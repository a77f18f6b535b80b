#pragma once

// Flat shapes for the cues drawn over the play picture (draw_cues.cpp, draw_way.cpp): laid
// out in picture pixels around a point of the screen and smoothed at their edges over one
// window pixel. Only for the drawing's own files; it needs an OpenGL context.
#include "game/cues.h"
#include "game/numbers.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace flat {

struct Colour {
    float r, g, b, a;
};

// The dark edge most cues stand in, so that they read on light rock and dark alike.
constexpr Colour outlineColour{0.02f, 0.03f, 0.04f, 0.9f};
// Sides of a small disc's polygon.
constexpr int discSegments = 20;

// Flat shapes in colours of their own are drawn by the fixed pipeline (both shader
// programs take their colour from a texture); the program in use and texturing are put
// back afterwards. Blending stays on, as every frame has it.
class FlatDrawing {
public:
    FlatDrawing()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUseProgram(0);
        glDisable(GL_TEXTURE_2D);
    }
    ~FlatDrawing()
    {
        glEnable(GL_TEXTURE_2D);
        glUseProgram(static_cast<GLuint>(program));
    }
    FlatDrawing(const FlatDrawing&) = delete;
    FlatDrawing& operator=(const FlatDrawing&) = delete;

private:
    GLint program = 0;
};

// An offset in picture pixels, x to the right and y up.
struct Offset {
    float x;
    float y;
};

inline Offset operator+(Offset a, Offset b)
{
    return {a.x + b.x, a.y + b.y};
}

inline Offset operator*(Offset a, float k)
{
    return {a.x * k, a.y * k};
}

// Shapes laid out in picture pixels around a point of the screen, so that they keep their
// shape whichever way they turn.
struct PixelFrame {
    cues::ScreenPoint origin;
    cues::ScreenRadii perPixel;

    void vertex(Offset at) const { glVertex2f(origin.x + at.x * perPixel.x, origin.y + at.y * perPixel.y); }
};

inline void setColour(const Colour& colour, float alpha)
{
    glColor4f(colour.r, colour.g, colour.b, alpha);
}

// A stroke's cross-section: its colour at each signed distance (picture pixels) from the
// middle line, in increasing order; the colour runs smoothly from one to the next.
struct Stop {
    float offset;
    Colour colour;
    float alpha;
};

// The outward normal of the edge from a to b of a shape whose corners run anticlockwise.
inline Offset outwardNormal(Offset a, Offset b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    return length > 0 ? Offset{dy / length, -dx / length} : Offset{0, 0};
}

inline void strokeSegment(const PixelFrame& frame, Offset from, Offset to, const Stop* stops, int count)
{
    // The left-hand normal; the stops lie across the line either way.
    const Offset normal = outwardNormal(to, from);
    if (normal.x == 0 && normal.y == 0)
        return;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        setColour(stops[i].colour, stops[i].alpha);
        frame.vertex(from + normal * stops[i].offset);
        frame.vertex(to + normal * stops[i].offset);
    }
    glEnd();
}

inline void strokeCircle(const PixelFrame& frame, float radius, const Stop* stops, int count, int segments)
{
    for (int band = 0; band + 1 < count; ++band) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= segments; ++k) {
            const float angle = rules::twoPi * static_cast<float>(k % segments) / static_cast<float>(segments);
            const Offset radial{std::cos(angle), std::sin(angle)};
            for (int side = band; side <= band + 1; ++side) {
                setColour(stops[side].colour, stops[side].alpha);
                frame.vertex(radial * (radius + stops[side].offset));
            }
        }
        glEnd();
    }
}

// A light core of half width core in a dark edge of edge pixels, smoothed over soft pixels.
struct EdgedStops {
    Stop stops[6];
};

inline EdgedStops edged(const Colour& colour, float core, float edge, float soft)
{
    const float outer = core + edge;
    return {{
        {-outer - soft, outlineColour, 0},
        {-outer + soft, outlineColour, outlineColour.a * colour.a},
        {-core, colour, colour.a},
        {core, colour, colour.a},
        {outer - soft, outlineColour, outlineColour.a * colour.a},
        {outer + soft, outlineColour, 0},
    }};
}

// A path through points (picture pixels in frame), each band of the cross-section one strip,
// turned at each point along the mean of its two segments' normals.
inline void strokePath(const PixelFrame& frame, const std::vector<Offset>& points, const Stop* stops, int count)
{
    const std::size_t n = points.size();
    if (n < 2)
        return;
    std::vector<Offset> normals(n, Offset{0, 0});
    for (std::size_t i = 0; i < n; ++i) {
        const Offset before = i > 0 ? outwardNormal(points[i], points[i - 1]) : Offset{0, 0};
        const Offset after = i + 1 < n ? outwardNormal(points[i + 1], points[i]) : Offset{0, 0};
        Offset sum = before + after;
        const float length = std::hypot(sum.x, sum.y);
        // A path turning back on itself keeps the last normal.
        normals[i] = length > 0.1f ? sum * (1 / length) : (i > 0 ? normals[i - 1] : after);
    }
    for (int band = 0; band + 1 < count; ++band) {
        glBegin(GL_TRIANGLE_STRIP);
        for (std::size_t i = 0; i < n; ++i) {
            for (int side = band; side <= band + 1; ++side) {
                setColour(stops[side].colour, stops[side].alpha);
                frame.vertex(points[i] + normals[i] * stops[side].offset);
            }
        }
        glEnd();
    }
}

// The edge from a to b of an anticlockwise shape, fading out over feather pixels outside
// it, so that a shape turned to any angle keeps smooth edges.
inline void featherEdge(const PixelFrame& frame, Offset a, Offset b, const Colour& colour, float feather)
{
    const Offset out = outwardNormal(a, b) * feather;
    glBegin(GL_TRIANGLE_STRIP);
    setColour(colour, colour.a);
    frame.vertex(a);
    frame.vertex(b);
    setColour(colour, 0);
    frame.vertex(a + out);
    frame.vertex(b + out);
    glEnd();
}

// A convex shape, its corners anticlockwise, with every edge and corner feathered.
inline void fillConvex(const PixelFrame& frame, const Offset* corners, int count, const Colour& colour, float feather)
{
    glBegin(GL_TRIANGLE_FAN);
    setColour(colour, colour.a);
    for (int i = 0; i < count; ++i)
        frame.vertex(corners[i]);
    glEnd();
    for (int i = 0; i < count; ++i) {
        const Offset a = corners[i];
        const Offset b = corners[(i + 1) % count];
        const Offset c = corners[(i + 2) % count];
        featherEdge(frame, a, b, colour, feather);
        glBegin(GL_TRIANGLES);
        setColour(colour, colour.a);
        frame.vertex(b);
        setColour(colour, 0);
        frame.vertex(b + outwardNormal(a, b) * feather);
        frame.vertex(b + outwardNormal(b, c) * feather);
        glEnd();
    }
}

// A triangle whose edge from a to b is on the outside of the shape it is part of: only that
// edge is feathered, so neighbouring triangles meet without a seam.
inline void fillTriangle(const PixelFrame& frame, Offset a, Offset b, Offset c, const Colour& colour, float feather)
{
    glBegin(GL_TRIANGLES);
    setColour(colour, colour.a);
    frame.vertex(a);
    frame.vertex(b);
    frame.vertex(c);
    glEnd();
    featherEdge(frame, a, b, colour, feather);
}

inline void fillDisc(const PixelFrame& frame, float radius, const Colour& colour, float feather)
{
    Offset corners[discSegments];
    for (int k = 0; k < discSegments; ++k) {
        const float angle = rules::twoPi * static_cast<float>(k) / discSegments;
        corners[k] = Offset{std::cos(angle), std::sin(angle)} * radius;
    }
    fillConvex(frame, corners, discSegments, colour, feather);
}

// One pixel of the window, in pixels of the picture: the width of a smooth edge.
inline float windowPixel(float pixelScale)
{
    return pixelScale > 0 ? 1 / pixelScale : 1;
}
} // namespace flat
