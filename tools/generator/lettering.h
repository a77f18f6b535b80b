#pragma once

// Lettering for the artwork: one TrueType face rendered by FreeType into antialiased
// coverage planes, with kerning and sub-pixel pen positions. Text is plain ASCII.

#include "raster.h"

#include <string>

namespace gen {

// The Debian fonts the artwork is lettered with.
extern const char* const serifBoldFont;
extern const char* const sansBoldFont;
extern const char* const sansFont;

class Lettering {
public:
    // Opens the face; loaded() tells whether that worked.
    explicit Lettering(const std::string& fontPath);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    bool loaded() const { return face != nullptr; }

    // Ink bounds of the text, in pixels, relative to the pen's start on the baseline (y grows
    // downwards, so top is negative above the baseline), and the pen's total advance.
    struct Extent {
        float left = 0, right = 0, top = 0, bottom = 0, advance = 0;
    };
    Extent measure(const std::string& text, float pixelSize, float tracking = 0) const;
    // Height of the capitals above the baseline.
    float capHeight(float pixelSize) const;

    // Adds the text's coverage to plane with the pen starting at (x, baseline).
    void draw(
        Plane& plane, const std::string& text, float pixelSize, float x, float baseline, float tracking = 0) const;
    // The text in a new plane of the given size, its ink centred horizontally on centreX and
    // its capitals centred vertically on centreY (descenders hang below).
    Plane centred(int width, int height, const std::string& text, float pixelSize, float centreX, float centreY,
        float tracking = 0) const;

private:
    // Calls visit(bitmap, left, top) for each rendered glyph and returns the pen's end.
    template <typename Visit>
    float forEachGlyph(const std::string& text, float pixelSize, float tracking, float pen, Visit visit) const;

    void* library = nullptr;
    void* face = nullptr;
};

} // namespace gen
