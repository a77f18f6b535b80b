#include "game/cues.h"
#include "game/draw_picture.h"
#include "game/layout.h"
#include "level/exit_way.h"
#include "render/shaders.h"
#include "render/sprite.h"
#include "support/gl_test.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The cues drawn for real into the 800 by 600 test window and read back: the tether, the
// ring of the hook's reach, the release guide and the compass needle. Screen position (x, y) lands on pixel
// ((x + 1) x 400, (y + 1) x 300), rows counted from the bottom. Their geometry and timing
// are in cues_test.cpp; where they stand among the scene's objects in play_frame_test.cpp.
namespace {

constexpr float aspect = 0.75f;
const Rgba nothing{0, 0, 0, 0};

class CueDrawingTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_shared<CCSprite>();
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
        sprite->useProgram(plainProgram);
        glViewport(0, 0, 800, 600);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        clear(0);

        // The scene in place: the ship at pixel (300, 300).
        picture.kind = PictureKind::play;
        picture.aspect = aspect;
        picture.sceneOffsetX = aspect - 1;
        picture.ship = {0.5f, 0.5f};
    }

    void TearDown() override
    {
        glDeleteTextures(1, &sprite->guideDotTexture);
        glUseProgram(0);
        glDeleteProgram(sprite->programs[plainProgram]);
    }

    static void clear(float grey)
    {
        glClearColor(grey, grey, grey, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The program in use, blending and texturing are as every frame leaves them.
    void expectStateKept() const
    {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(static_cast<GLuint>(program), sprite->programs[plainProgram]);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }

    // The pixel r pixels from (x, y) at a screen angle.
    static Rgba pixelFrom(float x, float y, float angle, float r)
    {
        return pixelAt(static_cast<int>(std::floor(x + r * std::cos(angle))),
            static_cast<int>(std::floor(y + r * std::sin(angle))));
    }

    // The mean red of the pixels on a circle of radius r around the ship, which stands on
    // the corner where pixels 299 and 300 of row and column meet.
    static double meanRedAround(float r)
    {
        double sum = 0;
        constexpr int samples = 90;
        for (int k = 0; k < samples; ++k)
            sum += pixelFrom(300.0f, 300.0f, 6.2831853f * static_cast<float>(k) / samples, r)[0];
        return sum / samples;
    }

    std::shared_ptr<CCSprite> sprite;
    Picture picture;
};

// Over black rock the core stands out; over pale rock the dark edge does. The core keeps
// the tether's pulse in the light greys.
TEST_F(CueDrawingTest, TetherIsALightCoreInADarkEdgeOnAnyRock)
{
    for (const float rock : {0.0f, 0.85f}) {
        for (const float pulse : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "rock " << rock << ", pulse " << pulse);
            clear(rock);
            drawTether({-0.5f, 0}, {0.5f, 0}, pulse, aspect);

            // The core is two pixels wide about the line y = 0 (between rows 299 and 300).
            const float core = cues::tetherCoreGrey(pulse) * 255;
            for (const int row : {299, 300}) {
                const Rgba pixel = pixelAt(400, row);
                EXPECT_NEAR(pixel[0], core, 2);
                EXPECT_EQ(pixel[1], pixel[0]);
                EXPECT_EQ(pixel[2], pixel[0]);
            }
            EXPECT_GT(core, 130) << "light even at the bottom of its pulse";
            // A pixel of dark edge on either side, then the rock as it was.
            for (const int row : {298, 301})
                EXPECT_LT(pixelAt(400, row)[0], 50) << "row " << row;
            const auto rockGrey = static_cast<std::uint8_t>(std::lround(rock * 255));
            for (const int row : {297, 302})
                EXPECT_EQ(pixelAt(400, row)[0], rockGrey) << "row " << row;
            EXPECT_EQ(pixelAt(150, 300)[0], rockGrey) << "ends at the given points";
        }
    }
    expectStateKept();

    // Any direction keeps its width: across a diagonal tether, 45 degrees up to the right.
    clear(0);
    drawTether({-0.5f, -0.5f}, {0.25f, 0.5f}, 1, aspect);
    // From pixel (200, 150) to (500, 450); its middle is the centre of pixel (350, 300).
    const float across = 3 * 3.14159265f / 4;
    EXPECT_GT(pixelFrom(350.5f, 300.5f, across, 0)[0], 200);
    EXPECT_LT(pixelFrom(350.5f, 300.5f, across, 1.5f)[0], 60);
    EXPECT_EQ(pixelFrom(350.5f, 300.5f, across, 3.5f), nothing);
    EXPECT_EQ(pixelFrom(350.5f, 300.5f, across, -3.5f), nothing);
}

TEST_F(CueDrawingTest, ReachRingStandsAtTheHooksRangeAndBrightensOnARecall)
{
    const float radius = cues::reachRadiusPixels(aspect, 1);
    picture.reach = 1;
    drawReachRing(picture);
    expectStateKept();
    const double steady = meanRedAround(radius);
    EXPECT_GT(steady, 40) << "faint but there";
    EXPECT_LT(steady, 110) << "faint";
    // Every pixel of the circle is lit, none a few pixels inside or outside it.
    for (int k = 0; k < 90; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / 90;
        EXPECT_GT(pixelFrom(300.0f, 300.0f, angle, radius)[0], 25) << "step " << k;
        EXPECT_EQ(pixelFrom(300.0f, 300.0f, angle, radius - 3), nothing) << "step " << k;
        EXPECT_EQ(pixelFrom(300.0f, 300.0f, angle, radius + 3), nothing) << "step " << k;
    }

    struct Case {
        const char* name;
        float reach;
        float flash;
        double low;
        double high;
    };
    const Case cases[] = {
        {"hidden", 0, 0, 0, 0},
        {"hidden, though a recall flashed", 0, 1, 0, 0},
        {"half faded in", 0.5f, 0, steady * 0.4, steady * 0.6},
        {"at a recall", 1, 1, steady * 2.5, 255},
        {"the recall half over", 1, 0.5f, steady * 1.5, steady * 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear(0);
        picture.reach = c.reach;
        picture.recallFlash = c.flash;
        drawReachRing(picture);
        const double lit = meanRedAround(radius);
        EXPECT_GE(lit, c.low);
        EXPECT_LE(lit, c.high);
    }
}

// The guide's path runs right from the ship, 4 pixels a pass, from pixel (304, 300) on:
// a dot every third pass of the game's count, each a light core in a dark ring, and a
// cross at its end where it touches.
TEST_F(CueDrawingTest, ReleaseGuideIsADotEveryThirdPassToACross)
{
    makeGuideDot(*sprite);
    ASSERT_NE(sprite->guideDotTexture, 0u);
    const float perPass = 4.0f / 400 / (aspect * layout::levelToScreen);
    const auto along = [&](Picture& path, std::int64_t firstPass, int count) {
        path.guideFirstPass = firstPass;
        path.guideCount = count;
        for (int i = 0; i < count; ++i)
            path.guide[i] = {picture.ship.x + static_cast<float>(firstPass - 99 + i) * perPass, picture.ship.y};
    };
    // Passes 100 to 128: dots at the passes divisible by 3 (102 to 126), the end not one.
    along(picture, 100, 29);
    picture.guideTouches = true;
    const auto column = [](std::int64_t pass) { return 300 + 4 * static_cast<int>(pass - 99); };
    // A pixel's centre half a pixel right of and above the path's point.
    const auto at = [&](std::int64_t pass, int up = 0) { return pixelAt(column(pass), 300 + up); };

    glActiveTexture(GL_TEXTURE1);
    for (const float rock : {0.0f, 0.85f}) {
        SCOPED_TRACE(testing::Message() << "rock " << rock);
        clear(rock);
        drawGuide(*sprite, picture);
        const auto rockGrey = static_cast<std::uint8_t>(std::lround(rock * 255));
        for (std::int64_t pass = 102; pass <= 126; pass += 3) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            EXPECT_GT(at(pass)[0], 170) << "a light core";
            EXPECT_LT(at(pass, 2)[0], rock > 0 ? rockGrey / 2 : at(pass)[0] / 2) << "in a dark ring";
            // Halfway to the next dot, and the passes between, the rock as it was.
            if (pass < 126) {
                EXPECT_EQ(pixelAt(column(pass) + 6, 300)[0], rockGrey);
                EXPECT_EQ(at(pass + 1)[0], rockGrey) << "no dot at the passes between";
            }
        }
        // The cross's bars run diagonally through the path's last point.
        for (const int row : {302, 297})
            EXPECT_GT(pixelAt(column(128) + 2, row)[0], 150) << "row " << row;
    }
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    expectStateKept();

    // Further ahead the dots are fainter.
    clear(0);
    drawGuide(*sprite, picture);
    const int near = at(102)[0];
    const int far = at(126)[0];
    EXPECT_LT(far, near - 20);
    EXPECT_GT(far, 120);

    // A pass later the ship has come one pass along the same path, and the cave, drawn about
    // the ship, 4 pixels to the left: the dots have kept their passes, so they stand where
    // they stood in the cave.
    const std::vector<std::uint8_t> earlier = pixelsIn(304, 290, 136, 20);
    Picture later = picture;
    later.ship.x += perPass;
    for (int i = 0; i < 28; ++i)
        later.guide[i] = picture.guide[i + 1];
    later.guideFirstPass = 101;
    later.guideCount = 28;
    clear(0);
    drawGuide(*sprite, later);
    const std::vector<std::uint8_t> moved = pixelsIn(300, 290, 136, 20);
    ASSERT_EQ(moved.size(), earlier.size());
    int largest = 0;
    for (std::size_t k = 0; k < moved.size(); ++k)
        largest = std::max(largest, std::abs(moved[k] - earlier[k]));
    // Dots a pass out of step would differ by most of the light.
    EXPECT_LE(largest, 8) << "the same dots, but for rounding";

    // With no contact ahead there is no cross, and without a path nothing at all.
    const struct {
        const char* name;
        int count;
        bool touches;
    } ends[] = {{"no contact ahead", 29, false}, {"no path", 0, true}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        clear(0);
        picture.guideCount = end.count;
        picture.guideTouches = end.touches;
        drawGuide(*sprite, picture);
        EXPECT_EQ(pixelAt(column(128) + 2, 302), nothing);
        EXPECT_EQ(at(102)[0], end.count > 0 ? near : 0);
    }
}

TEST_F(CueDrawingTest, CompassNeedlePointsFromTheShipToTheExit)
{
    // Where no rock lies between, the needle aims straight at the exit.
    const auto aimAt = [&](LevelPoint exit) {
        const NeedleAngle needle = needleAngle(picture.ship, exit);
        picture.compassKnown = needle.known;
        picture.compassAngle = needle.degrees;
    };
    // The compass's centre: window pixel (702, 72) counted from the bottom.
    const cues::ScreenPoint centre = cues::compassCentre(aspect);
    const float cx = (centre.x + 1) * 400;
    const float cy = (centre.y + 1) * 300;
    ASSERT_NEAR(cx, 702, 1e-3);
    ASSERT_NEAR(cy, 72, 1e-3);

    struct Case {
        const char* name;
        LevelPoint exit;
        // The screen angle it must point at, y up.
        float angle;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"right", {0.9f, 0.5f}, 0},
        {"up the map", {0.5f, 0.1f}, pi / 2},
        {"left", {0.2f, 0.5f}, pi},
        {"down the map", {0.5f, 0.7f}, -pi / 2},
        {"up and left", {0.3f, 0.3f}, 3 * pi / 4},
        {"down and right", {0.6f, 0.6f}, -pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear(0);
        aimAt(c.exit);
        drawCompassNeedle(picture);

        // The pointing end warm and long; the tail dark steel and short, so the needle
        // reads one way only; nothing across.
        const Rgba tip = pixelFrom(cx, cy, c.angle, 12);
        EXPECT_GT(tip[0], 150);
        EXPECT_GT(tip[0], tip[1]);
        EXPECT_GT(tip[1], tip[2]);
        const Rgba tail = pixelFrom(cx, cy, c.angle + pi, 7);
        EXPECT_GT(tail[2], 40);
        EXPECT_GE(tail[2], tail[0]);
        EXPECT_LT((tail[0] + tail[1] + tail[2]) * 3, (tip[0] + tip[1] + tip[2]) * 2) << "the tail far darker";
        EXPECT_EQ(pixelFrom(cx, cy, c.angle + pi, 14), nothing) << "the tail ends short of the tip's length";
        EXPECT_EQ(pixelFrom(cx, cy, c.angle + pi / 2, 12), nothing);
        EXPECT_EQ(pixelFrom(cx, cy, c.angle - pi / 2, 12), nothing);
        EXPECT_EQ(pixelFrom(cx, cy, c.angle, 30), nothing) << "within the face's rim";
    }
    expectStateKept();

    // With the exit at the ship only the hub shows.
    clear(0);
    aimAt(picture.ship);
    drawCompassNeedle(picture);
    EXPECT_GT(pixelFrom(cx, cy, 0, 0)[0], 200);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(pixelFrom(cx, cy, pi * static_cast<float>(k) / 4, 10), nothing) << "step " << k;
}

// The needle can be turned to an angle in degrees, as the way to the exit gives it: the
// same needle as for the bearing of that angle, pixel for pixel.
TEST_F(CueDrawingTest, CompassNeedleTurnsToAnAngleInDegrees)
{
    const cues::ScreenPoint centre = cues::compassCentre(aspect);
    const float cx = (centre.x + 1) * 400;
    const float cy = (centre.y + 1) * 300;
    // The face round the needle, in window pixels from the bottom left.
    const auto face = [&] { return pixelsIn(static_cast<int>(cx) - 40, static_cast<int>(cy) - 40, 80, 80); };
    const float pi = 3.14159265f;
    for (const float degrees : {0.0f, 90.0f, 180.0f, -90.0f, 30.0f, -135.0f, 200.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        clear(0);
        drawCompassNeedleAt(aspect, {true, degrees});
        const std::vector<std::uint8_t> fromDegrees = face();
        const float radians = degrees * pi / 180;
        const Rgba tip = pixelFrom(cx, cy, radians, 12);
        EXPECT_GT(tip[0], 150);
        EXPECT_GT(tip[0], tip[2]);
        EXPECT_GT(pixelFrom(cx, cy, radians + pi, 7)[2], 40) << "the tail opposite";
        EXPECT_EQ(pixelFrom(cx, cy, radians + pi / 2, 12), nothing);

        clear(0);
        drawCompassNeedle(aspect, cues::Bearing{true, radians});
        EXPECT_EQ(face(), fromDegrees);
    }
    expectStateKept();

    // An angle not known shows the hub alone.
    clear(0);
    drawCompassNeedleAt(aspect, {false, 45});
    EXPECT_GT(pixelFrom(cx, cy, 0, 0)[0], 200);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(pixelFrom(cx, cy, pi * static_cast<float>(k) / 4, 10), nothing) << "step " << k;
}

// The swing held on runs right from the ship, 4 pixels a pass: a thin light line, a green band
// along the passes a click comes through in, a small cross where it touches.
TEST_F(CueDrawingTest, HeldSwingIsAThinLineWithTheReleaseStretchAlongIt)
{
    const float perPass = 4.0f / 400 / (aspect * layout::levelToScreen);
    picture.holdCount = 40;
    for (int i = 0; i < picture.holdCount; ++i)
        picture.hold[i] = {picture.ship.x + static_cast<float>(i + 1) * perPass, picture.ship.y};
    picture.holdTouches = true;
    picture.releaseCount = 40;
    for (int k = 10; k <= 20; ++k)
        picture.releaseGood[k] = true;
    // After k passes held the ship is at column 300 + 4k; the path runs between rows 299 and 300.
    const auto along = [](int k, int row = 300) { return pixelAt(300 + 4 * k + 1, row); };
    const auto green = [](const Rgba& p) { return p[1] > 150 && p[1] > p[0] + 60; };

    clear(0);
    drawHeldSwing(picture);
    expectStateKept();
    for (const int k : {12, 15, 19})
        EXPECT_TRUE(green(along(k))) << "in the stretch, after " << k << " passes";
    for (const int k : {4, 25, 33}) {
        SCOPED_TRACE(testing::Message() << "after " << k << " passes, outside the stretch");
        const Rgba line = along(k);
        EXPECT_GT(line[0], 60) << "a light line";
        EXPECT_LT(std::abs(line[0] - line[1]), 40) << "not green";
        EXPECT_EQ(along(k, 303), nothing) << "and a thin one";
    }
    EXPECT_GT(along(16, 301)[1], along(30, 301)[1] + 40) << "the stretch wider than the line";
    // The cross through the last point, diagonally.
    EXPECT_GT(pixelAt(300 + 160 + 2, 302)[0], 80);
    EXPECT_EQ(pixelAt(300 + 160 + 8, 300), nothing) << "nothing beyond the swing";

    // Not yet judged whole: the line alone.
    picture.releaseCount = -1;
    clear(0);
    drawHeldSwing(picture);
    EXPECT_FALSE(green(along(15)));
    EXPECT_GT(along(15)[0], 60);
    // Off the rope: nothing.
    picture.holdCount = 0;
    clear(0);
    drawHeldSwing(picture);
    EXPECT_EQ(along(15), nothing);
    EXPECT_EQ(pixelAt(300 + 160 + 2, 302), nothing);
}

// Where a hook fired at the pointer anchors: a small light ring on the rock; where it is lost,
// a warm bar across its flight; the sight over the pointer, dotted green or crossed red.
TEST_F(CueDrawingTest, StrikeMarksAndTheSightTellWhereTheHookGoes)
{
    // 60 pixels right of the ship, 30 up: pixel (360, 330).
    const float perPixel = 1.0f / 400 / (aspect * layout::levelToScreen);
    picture.strikeAt = {picture.ship.x + 60 * perPixel, picture.ship.y - 30 * perPixel};
    for (const float rock : {0.0f, 0.6f}) {
        SCOPED_TRACE(testing::Message() << "rock " << rock);
        const auto rockGrey = static_cast<std::uint8_t>(std::lround(rock * 255));
        picture.strike = StrikeKind::anchors;
        clear(rock);
        drawHookStrike(picture);
        expectStateKept();
        EXPECT_GT(pixelAt(363, 330)[0], std::max(150, rockGrey + 30)) << "the ring, light";
        EXPECT_GT(pixelAt(360, 333)[0], std::max(150, rockGrey + 30));
        EXPECT_EQ(pixelAt(360, 330)[0], rockGrey) << "open in its middle";
        EXPECT_EQ(pixelAt(368, 330)[0], rockGrey) << "and small";

        picture.strike = StrikeKind::fallsShort;
        clear(rock);
        drawHookStrike(picture);
        // The flight runs up and right: the bar across it, up and left to down and right.
        const Rgba bar = pixelAt(358, 334);
        EXPECT_GT(bar[0], bar[2] + 80) << "warm";
        EXPECT_GT(pixelAt(362, 326)[0], pixelAt(362, 326)[2] + 80);
        EXPECT_EQ(pixelAt(366, 333)[0], rockGrey) << "nothing along the flight";
    }
    picture.strike = StrikeKind::none;
    clear(0);
    drawHookStrike(picture);
    EXPECT_EQ(pixelAt(363, 330), nothing);

    struct Case {
        const char* name;
        SightKind sight;
        bool greenMiddle;
        bool redMiddle;
    };
    const Case cases[] = {
        {"open space", SightKind::open, false, false},
        {"rock within reach", SightKind::rockInReach, true, false},
        {"rock beyond reach", SightKind::rockBeyondReach, false, true},
    };
    picture.sightShown = true;
    picture.sightX = 500;
    picture.sightY = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture.sight = c.sight;
        clear(0);
        drawSight(picture);
        expectStateKept();
        const Rgba ring = pixelAt(506, 200);
        EXPECT_GT(std::max({ring[0], ring[1], ring[2]}), 150) << "the ring";
        EXPECT_GT(pixelAt(508, 200)[0] + pixelAt(508, 200)[1], 150) << "a tick beyond it";
        const Rgba middle = pixelAt(500, 200);
        const Rgba offMiddle = pixelAt(502, 202);
        EXPECT_EQ(middle[1] > 150 && middle[1] > middle[0] + 60, c.greenMiddle);
        EXPECT_EQ(offMiddle[0] > 150 && offMiddle[0] > offMiddle[1] + 60, c.redMiddle);
        if (!c.greenMiddle && !c.redMiddle) {
            EXPECT_EQ(middle, nothing);
        }
    }
    picture.sightShown = false;
    clear(0);
    drawSight(picture);
    EXPECT_EQ(pixelAt(506, 200), nothing);
}

} // namespace
