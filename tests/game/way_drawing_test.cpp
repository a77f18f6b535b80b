// The way drawn for real into the 800 by 600 test window and read back: the ghost's ship in
// the tint its caller gives, its rope, the marker at the play square's edge while it is out
// of the square, and the trail with its marks. The ship of the picture stands at pixel
// (300, 300); a level unit spans 2400 pixels either way, y downwards in the level.
#include "game/draw_way.h"
#include "game/way.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "support/gl_test.h"

#include <GL/glew.h>

#include <cmath>
#include <memory>

namespace {

constexpr float aspect = 0.75f;
constexpr float perPixel = 1.0f / 2400;

class WayDrawingTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_shared<CCSprite>();
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
        // The ship's image: white, opaque over the whole quad.
        fillTexture(sprite->textures[slotShip], {255, 255, 255, 255});
        sprite->useProgram(plainProgram);
        glViewport(0, 0, 800, 600);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        picture.kind = PictureKind::play;
        picture.aspect = aspect;
        picture.sceneOffsetX = aspect - 1;
        picture.ship = {0.5f, 0.5f};
    }

    void TearDown() override
    {
        glDeleteTextures(1, &sprite->textures[slotShip]);
        glUseProgram(0);
        glDeleteProgram(sprite->programs[plainProgram]);
    }

    // A place dx, dy pixels from the picture's ship (y up), the hook at the ship or hx, hy
    // pixels from it.
    static RunPlace placeAt(float dx, float dy, float hx = 0, float hy = 0)
    {
        return {0.5f + dx * perPixel, 0.5f - dy * perPixel, 0.5f + (dx + hx) * perPixel, 0.5f - (dy + hy) * perPixel};
    }

    void expectStateKept() const
    {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(static_cast<GLuint>(program), sprite->programs[plainProgram]);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE);
    }

    std::shared_ptr<CCSprite> sprite;
    Picture picture;
};

// Over black, a white ship drawn as a ghost keeps a third of its white and takes the rest
// from the tint, at the tint's alpha: each caller's tint is its own.
TEST_F(WayDrawingTest, TheGhostsShipIsTheShipInTheCallersTint)
{
    const GhostTint gold{1.0f, 0.75f, 0.2f, 0.8f};
    for (const GhostTint& tint : {wayGhostTint, gold}) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawGhost(*sprite, picture, placeAt(100, 50), tint);
        const Rgba centre = pixelAt(400, 350);
        const float channels[3] = {tint.r, tint.g, tint.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], (0.35f + 0.65f * channels[k]) * tint.a * 255, 3) << "channel " << k;
        // The ship's quad reaches 24 pixels either way of its centre, and no farther.
        EXPECT_GT(pixelAt(400 + 20, 350 - 20)[0], 0);
        EXPECT_EQ(pixelAt(400 + 30, 350)[0], 0);
        EXPECT_EQ(pixelAt(400, 350 + 30)[0], 0);
        EXPECT_EQ(pixelAt(300, 300)[0], 0) << "nothing at the player's ship";
        expectStateKept();
    }
}

TEST_F(WayDrawingTest, ItsRopeRunsToItsHookWhileTheHookIsOut)
{
    drawGhost(*sprite, picture, placeAt(-100, 0), wayGhostTint);
    EXPECT_EQ(pixelAt(-100 + 300 - 60, 300)[2], 0) << "a hook at the ship: no rope";
    glClear(GL_COLOR_BUFFER_BIT);
    // The hook 120 pixels above the ghost.
    drawGhost(*sprite, picture, placeAt(-100, 0, 0, 120), wayGhostTint);
    for (const int row : {300 + 50, 300 + 90, 300 + 119}) {
        const Rgba lit = pixelAt(200, row);
        EXPECT_GT(lit[2], 60) << "row " << row;
        EXPECT_GE(lit[2], lit[0]) << "in the tint, bluish";
    }
    EXPECT_EQ(pixelAt(210, 300 + 90)[2], 0) << "a thin line";
    EXPECT_EQ(pixelAt(200, 300 + 130)[2], 0) << "ending at its hook";
    expectStateKept();
}

// Inside the square no marker; out of it, a small arrowhead just inside the square's edge,
// on the line from the ship to the ghost.
TEST_F(WayDrawingTest, AGhostOutOfThePlaySquareIsMarkedAtItsEdge)
{
    const auto litNear = [](int x, int y, int reach) {
        int lit = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx)
                lit += pixelAt(x + dx, y + dy)[2] > 80;
        }
        return lit;
    };
    drawGhost(*sprite, picture, placeAt(250, 0), wayGhostTint);
    EXPECT_TRUE(inPlaySquare(picture, {0.5f + 250 * perPixel, 0.5f}));
    EXPECT_EQ(litNear(300 + 288, 300, 4), 0) << "in the square: no marker";

    struct Case {
        const char* name;
        float dx, dy;
        int markerX, markerY;
    };
    // The square is 300 pixels either way of the ship; the marker 12 inside its edge.
    const Case cases[] = {
        {"right", 900, 0, 300 + 288, 300},
        {"above", 0, 600, 300, 300 + 288},
        {"below and left", -900, -450, 300 - 288, 300 - 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        const RunPlace out = placeAt(c.dx, c.dy);
        EXPECT_FALSE(inPlaySquare(picture, {out.shipX, out.shipY}));
        drawGhost(*sprite, picture, out, wayGhostTint);
        EXPECT_GT(litNear(c.markerX, c.markerY, 4), 5);
        EXPECT_EQ(litNear(300, 300, 100), 0) << "nothing else in the square";
        expectStateKept();
    }
}

// A run straight to the right, its hook still for a stretch: the trail along it, a dot on
// the anchor and a ring where it let go; what lies far off is not drawn.
TEST_F(WayDrawingTest, TheTrailFollowsTheRunWithItsMarks)
{
    RunRecord run;
    for (int p = 0; p <= 400; ++p) {
        const float x = 0.5f + (static_cast<float>(p) - 100) * 2 * perPixel;
        const bool holding = p >= 150 && p < 170;
        run.places.push_back({x, 0.5f, holding ? 0.5f + 100 * perPixel : x, holding ? 0.5f - 80 * perPixel : 0.5f});
    }
    const WayRun way = wayRunOf(run);
    ASSERT_EQ(way.anchors.size(), 1u);
    ASSERT_EQ(way.letGoes.size(), 1u);
    glClearColor(0.5f, 0.5f, 0.5f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    drawWayTrail(picture, way);
    // The line: lighter than the rock along y = 0 (between rows 299 and 300), a dark edge
    // either side, and the rock as it was a few pixels off.
    EXPECT_GT(pixelAt(120, 300)[0], 140);
    EXPECT_GT(pixelAt(120, 299)[0], 140);
    EXPECT_LT(pixelAt(120, 301)[0], 125);
    EXPECT_EQ(pixelAt(120, 310)[0], 128);
    EXPECT_EQ(pixelAt(60, 300)[0], 128) << "the run starts 200 pixels left of the ship";
    EXPECT_GT(pixelAt(595, 300)[0], 140) << "and runs on to the square's edge";
    // The anchor's dot, 100 right and 80 above the ship.
    EXPECT_GT(pixelAt(400, 380)[0], 160);
    // The ring where it let go: the ship's place in the last pass it held (pass 169),
    // 138 pixels right of the ship; its middle is the line's.
    const int letGoX = 300 + (169 - 100) * 2;
    EXPECT_GT(pixelAt(letGoX, 303)[0], 150);
    EXPECT_EQ(pixelAt(letGoX, 320)[0], 128);
    expectStateKept();
}

} // namespace
