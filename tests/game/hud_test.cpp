#include "game/draw_picture.h"
#include "game/game.h"
#include "game/numbers.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "support/gl_test.h"

#include <GL/glew.h>

#include <climits>
#include <functional>
#include <memory>

// The border's icons and the effects drawn for real through the plain program into the 800
// by 600 test window, then read back. Screen position (x, y) lands on pixel ((x + 1) x 400,
// (y + 1) x 300). How effects age is in scene_rules_test.cpp; the tether and the other cues
// are drawn in cue_drawing_test.cpp.
namespace {

const Rgba nothing{0, 0, 0, 0};
const Rgba shipColour{255, 0, 0, 255};
const Rgba exitColour{0, 255, 0, 255};
const Rgba pickupColour{255, 255, 255, 255};
const Rgba crashColour{0, 0, 255, 255};

constexpr float aspect = 0.75f;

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
        game.shipX = 0.5f;
        game.shipY = 0.5f;
        placeScene(picture);
        placeScene(game.picture);
    }

    // The scene in place: the ship at pixel (300, 300).
    void placeScene(Picture& shown) const
    {
        shown.kind = PictureKind::play;
        shown.aspect = aspect;
        shown.sceneOffsetX = aspect - 1;
        shown.ship = {game.shipX, game.shipY};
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

    // A picture with one effect in it.
    void showEffect(int slot, LevelPoint at, float scale, float alpha)
    {
        picture.effectCount = 1;
        picture.effects[0] = {0, slot, at, scale, alpha};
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
    Picture picture;
};

TEST_F(HudTest, LifeIconsStandInRowsOfThreeFromTheTopRight)
{
    const int counts[] = {0, 1, 4, 12, 36, -2};
    for (const int lives : counts) {
        SCOPED_TRACE(lives);
        clear();

        drawLives(*sprite, {lives, 1, 1}, aspect);

        // Twelve rows fit on the screen; the twelfth (centre 0.96 below it) only in part.
        for (int i = 0; i < 36; ++i) {
            const Rgba pixel = pixelAt(iconPixelX(i), iconPixelY(540, i));
            EXPECT_EQ(pixel, i < lives ? shipColour : nothing) << "icon " << i;
        }
    }
    // Four rows for twelve lives, the last centred at 0.32 on the screen.
    EXPECT_EQ(iconPixelY(540, 11), 396);
}

TEST_F(HudTest, LifeIconIsAQuadOfScaleEightHundredths)
{
    drawLives(*sprite, {1, 1, 1}, aspect);

    // 48 pixels square around (654, 540).
    EXPECT_EQ(pixelAt(631, 517), shipColour);
    EXPECT_EQ(pixelAt(677, 563), shipColour);
    EXPECT_EQ(pixelAt(629, 540), nothing);
    EXPECT_EQ(pixelAt(679, 540), nothing);
    EXPECT_EQ(pixelAt(654, 565), nothing);
    EXPECT_EQ(pixelAt(654, 515), nothing);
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
        const HudPicture hud{c.lives, 1, 1};
        // Each icon is one quad, two triangles.
        EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { drawLives(*sprite, hud, aspect); }), 2 * c.icons);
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

        drawLevels(*sprite, {9, c.level, c.runStartLevel}, aspect);

        for (int i = 0; i < 7; ++i) {
            const Rgba pixel = pixelAt(iconPixelX(i), iconPixelY(240, i));
            const int green = c.icons[i] == full ? 255 : c.icons[i] == dim ? 77 : 0;
            EXPECT_EQ(pixel[0], 0) << "icon " << i;
            EXPECT_NEAR(pixel[1], green, 1) << "icon " << i;
        }
        EXPECT_EQ(pixelAt(iconPixelX(7), iconPixelY(240, 7)), nothing) << "no eighth icon";
    }
    // The last icon drawn was dimmed; what is drawn next is at full alpha again.
    sprite->drawQuad(slotExit, 0, 0, 0.08f, 0.08f);
    EXPECT_EQ(pixelAt(400, 300), exitColour);
}

TEST_F(HudTest, EffectsAgedByThePassesAreDrawnEveryPassAndFadedOutOnTheLast)
{
    struct Case {
        const char* name;
        float age;
        int slot;
        int passes;
        Rgba firstPass;
    };
    const Case cases[] = {
        // Alpha 0.975 on the first pass.
        {"pickup", rules::pickupEffectAge, slotPickup, 50, {249, 249, 249, 255}},
        {"crash", rules::crashEffectAge, slotExplosion, 61, crashColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.effectCount = 0;
        game.spawnEffect(c.age, c.slot, game.shipX, game.shipY);

        for (int pass = 1; pass <= c.passes; ++pass) {
            clear();
            game.ageEffects();
            // Counted as primitives: near its end a crash is far smaller than a pixel.
            ASSERT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { drawEffects(*sprite, game.picture); }), 2u)
                << "pass " << pass;
            if (pass == 1) {
                const Rgba pixel = pixelAt(300, 300);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(pixel[channel], c.firstPass[channel], 1);
            }
        }
        EXPECT_EQ(pixelAt(300, 300), nothing) << "faded out on its last pass";
    }
}

TEST_F(HudTest, EffectIsDrawnAtItsScaleAndAlpha)
{
    struct Case {
        const char* name;
        float scale;
        float alpha;
        int blue;
    };
    const Case cases[] = {
        {"opaque", 0.05f, 1, 255},
        {"half faded", 0.05f, 0.5f, 128},
        {"nearly gone", 0.05f, 0.2f, 51},
        // A pickup's last pass leaves its alpha a little below 0.
        {"past its end", 0.05f, -0.005f, 0},
        {"larger", 0.1f, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        showEffect(slotExplosion, picture.ship, c.scale, c.alpha);

        drawEffects(*sprite, picture);

        EXPECT_NEAR(pixelAt(300, 300)[2], c.blue, 1);
        // A square reaching scale x 300 pixels each way from its centre.
        const int half = static_cast<int>(c.scale * 300);
        EXPECT_NEAR(pixelAt(300 + half - 1, 300)[2], c.blue, 1);
        EXPECT_NEAR(pixelAt(300, 300 - half)[2], c.blue, 1);
        EXPECT_EQ(pixelAt(300 + half + 1, 300), nothing);
        EXPECT_EQ(pixelAt(300, 300 + half + 1), nothing);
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
        picture.sceneOffsetX = c.sceneOffsetX;
        // 0.05 right of and above the ship: 8 x 0.75 x 0.05 = 0.3 across, 0.4 up.
        showEffect(slotExplosion, {picture.ship.x + 0.05f, picture.ship.y - 0.05f}, 0.1475f, 1);

        drawEffects(*sprite, picture);

        EXPECT_EQ(pixelAt(c.pixelX, 420), crashColour);
        EXPECT_EQ(pixelAt(c.pixelX, 300), nothing);
        EXPECT_EQ(pixelAt(c.pixelX - 100, 420), nothing);
    }
}

TEST_F(HudTest, EffectsLeaveFullAlphaBehind)
{
    showEffect(slotPickup, picture.ship, 0.97f, 0.025f);
    drawEffects(*sprite, picture);

    clear();
    sprite->drawQuad(slotPickup, 0.5f, -0.5f, 0.08f, 0.08f);
    EXPECT_EQ(pixelAt(600, 150), pickupColour);
}

} // namespace
