#include "game/game.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/gl_test.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

// The overlays drawn for real through the plain program into the 800 by 600 test window,
// then read back. Screen position (x, y) lands on pixel ((x + 1) x 400, (y + 1) x 300).
namespace {

const Rgba shipColour{255, 0, 0, 255};
const Rgba exitColour{0, 255, 0, 255};
const Rgba pickupColour{255, 255, 255, 255};
const Rgba crashColour{0, 0, 255, 255};

// Icon i of the lives (topRow 540) or levels (topRow 240) display, in pixels.
int iconPixelX(int i)
{
    return 654 + 48 * (i % 3);
}
int iconPixelY(int topRow, int i)
{
    return topRow - 48 * (i / 3);
}

class HudTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_shared<CCSprite>();
        sprite->buildQuad(800, 600);
        fillSlot(slotShip, shipColour);
        fillSlot(slotExit, exitColour);
        fillSlot(slotPickup, pickupColour);
        fillSlot(slotExplosion, crashColour);
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;
        sprite->useProgram(plainProgram);
        sprite->setAlpha(1);

        glViewport(0, 0, 800, 600);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        clear();

        game.sprite = sprite;
        game.aspect = 0.75f;
        game.sceneOffsetX = -0.25f;
        game.shipX = 0.5f;
        game.shipY = 0.5f;
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(sprite->programs[plainProgram]);
        glDeleteTextures(textureSlotCount, sprite->textures);
        const GLuint buffers[]
            = {sprite->positionBuffer, sprite->colorBuffer, sprite->indexBuffer, sprite->texCoordBuffer};
        glDeleteBuffers(4, buffers);
    }

    void fillSlot(int slot, Rgba colour) { fillTexture(sprite->textures[slot], colour); }

    static void clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // What the drawing sends down the pipeline, counted by the graphics driver itself.
    static GLuint count(GLenum target, const std::function<void()>& draw)
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(target, query);
        draw();
        glEndQuery(target);
        GLuint result = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &result);
        glDeleteQueries(1, &query);
        return result;
    }

    std::shared_ptr<CCSprite> sprite;
    CCGame game{nullptr, 800, 600};
};

TEST_F(HudTest, LifeIconsStandInRowsOfThreeFromTheTopRight)
{
    const int counts[] = {0, 1, 4, 12, 36, -2};
    for (const int lives : counts) {
        SCOPED_TRACE(lives);
        clear();
        game.lives = lives;

        game.drawLives();

        // Twelve rows fit on the screen; the twelfth (centre 0.96 below it) only in part.
        for (int i = 0; i < 36; ++i) {
            const Rgba pixel = pixelAt(iconPixelX(i), iconPixelY(540, i));
            const Rgba expected = i < lives ? shipColour : Rgba{0, 0, 0, 0};
            EXPECT_EQ(pixel, expected) << "icon " << i;
        }
    }
    // Four rows for twelve lives, the last centred at 0.32 on the screen.
    EXPECT_EQ(iconPixelY(540, 11), 396);
}

TEST_F(HudTest, LifeIconIsAQuadOfScaleEightHundredths)
{
    game.lives = 1;
    game.drawLives();

    // 48 pixels square around (654, 540).
    EXPECT_EQ(pixelAt(631, 517), shipColour);
    EXPECT_EQ(pixelAt(677, 563), shipColour);
    EXPECT_EQ(pixelAt(629, 540), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(679, 540), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(654, 565), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(654, 515), (Rgba{0, 0, 0, 0}));
}

// A damaged progress file can hold any count; only the icons that can be seen are drawn.
TEST_F(HudTest, HugeLivesCountDrawsOnlyTheRowsOnTheScreen)
{
    struct Case {
        int lives;
        GLuint icons;
    };
    const Case cases[] = {{12, 12}, {36, 36}, {37, 36}, {INT_MAX, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        game.lives = c.lives;
        // Each icon is one quad, two triangles.
        EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { game.drawLives(); }), 2 * c.icons);
    }
    EXPECT_EQ(pixelAt(654, 2), shipColour) << "the partly visible bottom row is drawn";
}

TEST_F(HudTest, LevelIconsCountUpToSevenAndDimThoseBeforeTheRun)
{
    enum Shade { none, dim, full };
    struct Case {
        const char* name;
        int level;
        int runStartLevel;
        Shade icons[7];
    };
    const Case cases[] = {
        {"level 0", 0, 1, {none, none, none, none, none, none, none}},
        {"negative level", -3, 1, {none, none, none, none, none, none, none}},
        {"first level", 1, 1, {full, none, none, none, none, none, none}},
        {"run from level 4", 5, 4, {dim, dim, dim, full, full, none, none}},
        {"level 9 shows seven", 9, 1, {full, full, full, full, full, full, full}},
        {"run from level 9", 9, 9, {dim, dim, dim, dim, dim, dim, dim}},
        {"run start far below", 3, INT_MIN, {full, full, full, none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        game.level = c.level;
        game.runStartLevel = c.runStartLevel;

        game.drawLevels();

        for (int i = 0; i < 7; ++i) {
            const Rgba pixel = pixelAt(iconPixelX(i), iconPixelY(240, i));
            const int green = c.icons[i] == full ? 255 : c.icons[i] == dim ? 77 : 0;
            EXPECT_EQ(pixel[0], 0) << "icon " << i;
            EXPECT_NEAR(pixel[1], green, 1) << "icon " << i;
        }
        EXPECT_EQ(pixelAt(iconPixelX(7), iconPixelY(240, 7)), (Rgba{0, 0, 0, 0})) << "no eighth icon";
    }
    // The last icon drawn was dimmed; what is drawn next is at full alpha again.
    sprite->drawQuad(slotExit, 0, 0, 0.08f, 0.08f);
    EXPECT_EQ(pixelAt(400, 300), exitColour);
}

TEST_F(HudTest, TetherPulsesThroughTenGreysInAnyProgram)
{
    tetherPulse = 0;
    for (int call = 1; call <= 10; ++call) {
        SCOPED_TRACE(call);
        clear();
        drawTether(-0.5f, 0, 0.5f, 0);

        const float grey = call < 10 ? 0.1f * static_cast<float>(call) : 0.0f;
        EXPECT_NEAR(tetherPulse, grey, 1e-6f);
        for (const int row : {299, 300}) {
            const Rgba pixel = pixelAt(400, row);
            EXPECT_NEAR(pixel[0], grey * 255, 1);
            EXPECT_EQ(pixel[0], pixel[1]);
            EXPECT_EQ(pixel[0], pixel[2]);
        }
        EXPECT_EQ(pixelAt(400, 304), (Rgba{0, 0, 0, 0})) << "three pixels wide";
        EXPECT_EQ(pixelAt(150, 300), (Rgba{0, 0, 0, 0})) << "ends at the given points";
    }

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), sprite->programs[plainProgram]);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(HudTest, EffectsLiveTheirNumberOfFramesAndAreDrawnOnTheLast)
{
    struct Case {
        const char* name;
        float age;
        int slot;
        int frames;
        Rgba firstFrame;
    };
    const Case cases[] = {
        // Alpha 0.975 on the first frame.
        {"pickup", 0.1f, slotPickup, 50, {249, 249, 249, 255}},
        {"crash", -3, slotExplosion, 61, crashColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.effectCount = 0;
        game.spawnEffect(c.age, c.slot, game.shipX, game.shipY);

        for (int frame = 1; frame <= c.frames; ++frame) {
            clear();
            // Counted as primitives: near its end a crash is far smaller than a pixel.
            ASSERT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { game.drawEffects(); }), 2u) << "frame " << frame;
            if (frame == 1) {
                const Rgba pixel = pixelAt(300, 300);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(pixel[channel], c.firstFrame[channel], 1);
            }
        }
        EXPECT_EQ(game.effects.age[0], 0.0f) << "freed on its last frame";
        EXPECT_EQ(pixelAt(300, 300), (Rgba{0, 0, 0, 0})) << "faded out on its last frame";
        EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { game.drawEffects(); }), 0u);
    }
}

TEST_F(HudTest, CrashStaysOpaqueThenFadesWithItsAge)
{
    game.spawnEffect(-3, slotExplosion, game.shipX, game.shipY);
    struct Sample {
        int frame;
        int blue;
    };
    // Age -2 after 20 frames, -1 after 40, -0.5 after 50.
    const Sample samples[] = {{20, 255}, {40, 255}, {50, 128}, {56, 51}};
    int frame = 0;
    for (const Sample& s : samples) {
        while (frame < s.frame) {
            clear();
            game.drawEffects();
            ++frame;
        }
        EXPECT_NEAR(pixelAt(300, 300)[2], s.blue, 2) << "frame " << frame;
    }
}

TEST_F(HudTest, EffectIsPlacedAtItsLevelPositionAroundTheShip)
{
    struct Case {
        const char* name;
        float sceneOffsetX;
        int pixelX;
    };
    const Case cases[] = {
        {"scene in place", -0.25f, 420},
        {"scene slid right", 0.25f, 620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        game.effectCount = 0;
        game.sceneOffsetX = c.sceneOffsetX;
        // 0.05 right of and above the ship: 8 x 0.75 x 0.05 = 0.3 across, 0.4 up.
        game.spawnEffect(-3, slotExplosion, game.shipX + 0.05f, game.shipY - 0.05f);

        game.drawEffects();

        EXPECT_EQ(pixelAt(c.pixelX, 420), crashColour);
        EXPECT_EQ(pixelAt(c.pixelX, 300), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(pixelAt(c.pixelX - 100, 420), (Rgba{0, 0, 0, 0}));
    }
}

TEST_F(HudTest, EffectsLeaveFullAlphaBehind)
{
    game.spawnEffect(19.0f, slotPickup, game.shipX, game.shipY);
    game.drawEffects();

    clear();
    sprite->drawQuad(slotPickup, 0.5f, -0.5f, 0.08f, 0.08f);
    EXPECT_EQ(pixelAt(600, 150), pickupColour);
}

TEST_F(HudTest, EffectOfAgeZeroIsNeverDrawn)
{
    game.spawnEffect(0, slotPickup, game.shipX, game.shipY);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { game.drawEffects(); }), 0u);
    EXPECT_EQ(game.effectCount, 1);
}

} // namespace
