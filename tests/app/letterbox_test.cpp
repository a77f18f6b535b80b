/*
 * Checks, with no window opened, how an 800 by 600 picture is placed in a window, how a pointer
 * position is carried back into it, and what size a window starts at. Each test runs a table of
 * rows through plain functions and shares no state with the others. The pointer test feeds the box
 * from fitPicture into windowToPicture, so a wrong fit fails there too.
 */
#include "app/letterbox.h"
#include "app/window_size.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, ThePictureFillsAsMuchOfTheWindowAsItsShapeAllows)
{
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
        int left, top, width, height;
        float scale;
    };
    // The smaller of the two side ratios sets the scale: 1920/800 is 2.4 and 1080/600 is 1.8, so
    // 1.8 gives a width of 1440 and leaves 240 on each side.
    const Case cases[] = {
        {"the design's own size", 800, 600, 0, 0, 800, 600, 1},
        {"twice as large", 1600, 1200, 0, 0, 1600, 1200, 2},
        {"a wide screen: bars beside", 1920, 1080, 240, 0, 1440, 1080, 1.8f},
        {"a 4K screen", 3840, 2160, 480, 0, 2880, 2160, 3.6f},
        {"a tall window: bars above and below", 800, 1000, 0, 200, 800, 600, 1},
        {"smaller than the design", 400, 300, 0, 0, 400, 300, 0.5f},
        {"an odd size keeps the middle", 1001, 600, 100, 0, 800, 600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = fitPicture(c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        // Bars on both sides are as wide as each other, give or take a pixel.
        EXPECT_LE(std::abs((c.windowWidth - box.left - box.width) - box.left), 1);
        EXPECT_LE(std::abs((c.windowHeight - box.top - box.height) - box.top), 1);
    }
    // A window with no width must give an empty picture, even though its height is usable.
    EXPECT_EQ(fitPicture(0, 600).width, 0);
}

TEST(LetterboxTest, ThePointerLandsOnTheSamePicturePixelAtAnySize)
{
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
        float x, y;
        float pictureX, pictureY;
    };
    // Points in the bars are not clamped to the picture: x 120 gives (120 - 240) / 1.8, about
    // -66.67.
    const Case cases[] = {
        {"800 by 600 is the picture itself", 800, 600, 300, 210, 300, 210},
        {"twice the size", 1600, 1200, 600, 420, 300, 210},
        {"the Play item through the wide screen's bar", 1920, 1080, 240 + 300 * 1.8f, 210 * 1.8f, 300, 210},
        {"the picture's top-left corner", 1920, 1080, 240, 0, 0, 0},
        {"the picture's bottom-right corner", 1920, 1080, 1680, 1080, 800, 600},
        {"in the left bar: left of the picture", 1920, 1080, 120, 540, -66.66667f, 300},
        {"in the right bar: right of it", 1920, 1080, 1800, 540, 866.66667f, 300},
        {"above the picture in a tall window", 800, 1000, 400, 100, 400, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GamePoint p = windowToPicture(fitPicture(c.windowWidth, c.windowHeight), c.x, c.y);
        // The tolerance covers float rounding and expected values written to five decimals.
        EXPECT_NEAR(p.x, c.pictureX, 1e-3);
        EXPECT_NEAR(p.y, c.pictureY, 1e-3);
    }
}

TEST(WindowSizeTest, AFirstWindowIsTheLargestWholeMultipleThatFitsAndALaterOneAsItWasLeft)
{
    struct Case {
        const char* name;
        Settings settings;
        WindowSize desktop;
        WindowSize expected;
    };
    // Empty settings hold 0 by 0, which asks for a chosen size. On 2560 by 1440, nine tenths is
    // 2304 by 1296, so twice fits and three times does not. A saved size is cut to the desktop
    // side by side, without keeping its shape.
    const Case cases[] = {
        {"a small desktop", {}, {1024, 768}, {800, 600}},
        {"full HD: twice would not fit nine tenths", {}, {1920, 1080}, {800, 600}},
        {"2560 by 1440", {}, {2560, 1440}, {1600, 1200}},
        {"4K", {}, {3840, 2160}, {2400, 1800}},
        {"a desktop smaller than the game", {}, {640, 480}, {800, 600}},
        {"as it was left", {false, 1000, 700}, {1920, 1080}, {1000, 700}},
        {"left larger than this desktop", {false, 2500, 1900}, {1920, 1080}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowSize size = chooseWindowSize(c.settings, c.desktop);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

} // namespace
