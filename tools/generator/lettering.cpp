/*
 * Renders text through FreeType into a plane of coverage values, one glyph at a time. Measuring
 * and drawing share a single walk over the glyphs, so the box used for centring follows the same
 * kerning and advances as the painted pixels. Centring measures from a pen at zero, then draws at
 * the offset that brings the inked middle to the requested point. The walk changes the face's size
 * and transform, so one object must not serve two threads at once.
 */
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace gen {

const char* const serifBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* const sansBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const sansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

FT_Face asFace(void* face)
{
    return static_cast<FT_Face>(face);
}

} // namespace

Lettering::Lettering(const std::string& fontPath)
{
    FT_Library ftLibrary = nullptr;
    if (FT_Init_FreeType(&ftLibrary) != 0)
        return;
    // Stored before the font is opened, so the destructor still releases the library if that
    // fails.
    library = ftLibrary;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(ftLibrary, fontPath.c_str(), 0, &ftFace) != 0)
        return;
    face = ftFace;
}

Lettering::~Lettering()
{
    // The face goes first, since closing the library destroys its faces and would leave this
    // handle dangling.
    if (face)
        FT_Done_Face(asFace(face));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

// Calls visit(bitmap, left, top) for each rendered glyph, the pen placed at sub-pixel
// positions; left and top locate the bitmap relative to the text's start on the baseline.
template <typename Visit>
float Lettering::forEachGlyph(const std::string& text, float pixelSize, float tracking, float pen, Visit visit) const
{
    if (!face)
        return pen;
    FT_Face ftFace = asFace(face);
    // Sizes in 26.6 fixed point keep fractional sizes exact.
    FT_Set_Char_Size(ftFace, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72);
    FT_UInt previous = 0;
    // Each byte is looked up as one character code, so a multi-byte UTF-8 sequence would come out
    // as several glyphs.
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(ftFace, c);
        if (previous && index && FT_HAS_KERNING(ftFace)) {
            FT_Vector kerning;
            if (FT_Get_Kerning(ftFace, previous, index, FT_KERNING_UNFITTED, &kerning) == 0)
                pen += static_cast<float>(kerning.x) / 64.0f;
        }
        // The bitmap lands on whole pixels and the outline is shifted by the rest: a pen at 12.25
        // gives 12 and a shift of 16/64.
        float whole = std::floor(pen);
        FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - whole) * 64.0f)), 0};
        FT_Set_Transform(ftFace, nullptr, &delta);
        // Hinting would snap outlines to the pixel grid and spoil that shift. A glyph that fails
        // to load leaves the pen where it is.
        if (FT_Load_Glyph(ftFace, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
            FT_GlyphSlot slot = ftFace->glyph;
            visit(slot->bitmap, whole + slot->bitmap_left, -static_cast<float>(slot->bitmap_top));
            // The linear advance is unhinted, in 16.16 fixed point. Tracking follows the last
            // glyph too.
            pen += static_cast<float>(slot->linearHoriAdvance) / 65536.0f + tracking;
        }
        previous = index;
    }
    FT_Set_Transform(ftFace, nullptr, nullptr);
    return pen;
}

Lettering::Extent Lettering::measure(const std::string& text, float pixelSize, float tracking) const
{
    Extent extent;
    bool any = false;
    extent.advance = forEachGlyph(text, pixelSize, tracking, 0.0f, [&](const FT_Bitmap& bitmap, float left, float top) {
        if (bitmap.buffer == nullptr)
            return;
        float right = left + bitmap.width;
        float bottom = top + bitmap.rows;
        // The first inked glyph sets the box outright; merging it with the initial values could
        // stretch the box beyond the ink.
        if (!any) {
            extent.left = left;
            extent.right = right;
            extent.top = top;
            extent.bottom = bottom;
            any = true;
            return;
        }
        extent.left = std::min(extent.left, left);
        extent.right = std::max(extent.right, right);
        extent.top = std::min(extent.top, top);
        extent.bottom = std::max(extent.bottom, bottom);
    });
    return extent;
}

float Lettering::capHeight(float pixelSize) const
{
    return -measure("H", pixelSize).top;
}

void Lettering::draw(
    Plane& plane, const std::string& text, float pixelSize, float x, float baseline, float tracking) const
{
    int originX = static_cast<int>(std::floor(x));
    int originY = static_cast<int>(std::lround(baseline));
    // The fractional part of x goes into the pen so that centring stays exact.
    forEachGlyph(text, pixelSize, tracking, x - originX, [&](const FT_Bitmap& bitmap, float left, float top) {
        if (bitmap.buffer == nullptr)
            return;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int px = originX + static_cast<int>(left) + static_cast<int>(column);
                int py = originY + static_cast<int>(top) + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= plane.width || py >= plane.height)
                    continue;
                float value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0f;
                // Coverage adds up to a ceiling of 1, so touching glyphs blend and earlier content
                // stays.
                plane.at(px, py) = std::min(1.0f, plane.at(px, py) + value);
            }
    });
}

Plane Lettering::centred(
    int width, int height, const std::string& text, float pixelSize, float centreX, float centreY, float tracking) const
{
    Plane plane(width, height);
    Extent extent = measure(text, pixelSize, tracking);
    // Centres the ink, not the advance, so trailing tracking has no effect: ink from 2 to 102
    // centred on 150 starts the text at 98.
    float x = centreX - (extent.left + extent.right) * 0.5f;
    // Capital height alone sets the baseline, so descenders do not shift a line.
    float baseline = centreY + capHeight(pixelSize) * 0.5f;
    draw(plane, text, pixelSize, x, baseline, tracking);
    return plane;
}

} // namespace gen
