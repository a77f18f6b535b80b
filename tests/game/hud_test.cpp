#include "game/draw_picture.h"
#include "game/game_state.h"
#include "game/lives_tally.h"
#include "game/numbers.h"
#include "game/pass_rules.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/smooth_sampling.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/game_states.h"
#include "support/gl_test.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

        placeScene(picture);
    }

    // The scene in place: the ship at pixel (300, 300).
    void placeScene(Picture& shown) const
    {
        shown.kind = PictureKind::play;
        shown.aspect = aspect;
        shown.sceneOffsetX = aspect - 1;
        shown.ship = {s.shipX, s.shipY};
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

    // The figures' image: a cell of its own colour for each glyph, sampled smoothly as the
    // game samples the real one.
    static Rgba figureColour(int cell)
    {
        return {static_cast<std::uint8_t>(20 * cell + 30), static_cast<std::uint8_t>(230 - 20 * cell), 90, 255};
    }
    void fillFigures()
    {
        constexpr int cellTexels = 8;
        const int width = cellTexels * livesTally::figureCount;
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < cellTexels; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba colour = figureColour(x / cellTexels);
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
        }
        uploadTexture(sprite->textures[slotLivesFigures], pixels.data(), width, cellTexels, TextureWrap::clamp);
        sampleSmoothly(sprite->textures[slotLivesFigures]);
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
    // The ship at (0.5, 0.5), the scene in place.
    GameState s = states::inPlayAt({0.5f, 0.5f});
    Picture picture;
};

TEST_F(HudTest, LifeIconsStandInRowsOfThreeFromTheTopRight)
{
    const int counts[] = {0, 1, 4, 9, 10, 12, 36, -2};
    for (const int lives : counts) {
        SCOPED_TRACE(lives);
        clear();

        drawLives(*sprite, {lives, 1, 1}, aspect);

        // At most nine, the places of the LIVES frame; nothing where a fourth row would be,
        // or below.
        for (int i = 0; i < 36; ++i) {
            const Rgba pixel = pixelAt(iconPixelX(i), iconPixelY(540, i));
            EXPECT_EQ(pixel, i < std::min(lives, 9) ? shipColour : nothing) << "icon " << i;
        }
    }
    // Three rows for nine lives, the last centred at 0.48 on the screen.
    EXPECT_EQ(iconPixelY(540, 8), 444);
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

// A damaged progress file can hold any count: nine icons and the count's glyphs are drawn,
// however many lives there are.
TEST_F(HudTest, HugeLivesCountDrawsNineIconsAndItsCount)
{
    struct Case {
        int lives;
        GLuint quads; // nine icons and a glyph a figure of the count
    };
    const Case cases[] = {{9, 9}, {12, 9 + 2}, {36, 9 + 3}, {INT_MAX, 9 + 11}};
    fillFigures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        const HudPicture hud{c.lives, 1, 1};
        // Each quad is two triangles.
        EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { drawLives(*sprite, hud, aspect); }), 2 * c.quads);
    }
    // Without the figures' image the count is left out.
    glDeleteTextures(1, &sprite->textures[slotLivesFigures]);
    sprite->textures[slotLivesFigures] = 0;
    EXPECT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { drawLives(*sprite, {12, 1, 1}, aspect); }), 2 * 9u);
}

// The lives beyond the nine places are counted in gold figures, "+3", on the plate at the
// foot of the LIVES frame. The figures here are cells of one colour each.
TEST_F(HudTest, LivesBeyondNineAreCountedOnThePlateInsideTheFrame)
{
    fillFigures();
    struct Case {
        const char* name;
        int lives;
        const char* count;
    };
    const Case cases[] = {
        {"a tenth life", 10, "+1"},
        {"twelve", 12, "+3"},
        {"a hundred and eight", 108, "+99"},
        {"a damaged progress file's count", 1234, "+1225"},
    };
    // The plate's middle: window pixel (702, 403) from the bottom; a figure every 10.5
    // pixels across it.
    const float plateX = 702;
    const int plateY = 403;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        drawLives(*sprite, {c.lives, 1, 1}, aspect);
        const int length = static_cast<int>(std::strlen(c.count));
        for (int i = 0; i < length; ++i) {
            const float x = plateX + (static_cast<float>(i) - static_cast<float>(length - 1) * 0.5f) * 10.5f;
            const Rgba expected = figureColour(livesTally::figureCell(c.count[i]));
            const Rgba pixel = pixelAt(static_cast<int>(std::floor(x)), plateY);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(pixel[channel], expected[channel], 2) << "figure " << i << ", channel " << channel;
        }
        // Inside the frame, between its places and its foot; nothing below it.
        for (const int y : {plateY - 12, plateY + 12})
            EXPECT_EQ(pixelAt(static_cast<int>(plateX), y), nothing) << "row " << y;
        EXPECT_EQ(pixelAt(iconPixelX(9), iconPixelY(540, 9)), nothing) << "no tenth icon";
    }
    // Nine lives or fewer have no count.
    clear();
    drawLives(*sprite, {9, 1, 1}, aspect);
    EXPECT_EQ(pixelAt(static_cast<int>(plateX), plateY), nothing);
    // The icons and the next quads are drawn with the whole texture again.
    clear();
    drawLives(*sprite, {12, 1, 1}, aspect);
    sprite->drawQuad(slotPickup, 0.5f, -0.5f, 0.08f, 0.08f);
    EXPECT_EQ(pixelAt(600, 150), pickupColour);
}

TEST(LivesTally, CountsTheLivesBeyondNine)
{
    struct Case {
        std::int32_t lives;
        const char* count;
    };
    const Case cases[] = {
        {INT_MIN, ""},
        {-1, ""},
        {0, ""},
        {9, ""},
        {10, "+1"},
        {19, "+10"},
        {INT_MAX, "+2147483638"},
    };
    for (const Case& c : cases) {
        const livesTally::Count count = livesTally::countFor(c.lives);
        EXPECT_EQ(std::string(count.glyphs, static_cast<std::size_t>(count.length)), c.count) << c.lives;
    }
    for (const char glyph : std::string("+0123456789"))
        EXPECT_EQ(livesTally::figureGlyphs[livesTally::figureCell(glyph)], glyph);
    EXPECT_EQ(livesTally::figureCell('-'), -1);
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
        s = states::inPlayAt({0.5f, 0.5f});
        spawnEffect(s, c.age, c.slot, s.shipX, s.shipY);

        for (int pass = 1; pass <= c.passes; ++pass) {
            clear();
            // Each pass records its effects in a picture of its own.
            Picture aged;
            placeScene(aged);
            ageEffects(s, aged);
            // Counted as primitives: near its end a crash is far smaller than a pixel.
            ASSERT_EQ(count(GL_PRIMITIVES_GENERATED, [&] { drawEffects(*sprite, aged); }), 2u) << "pass " << pass;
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

// A picked-up life swells from the pickup's size to most of the picture: it is drawn from
// an image of its own, at the same place and size as the pickup's would be, once that is
// loaded. Other effects keep their own images.
TEST_F(HudTest, APickedUpLifeSwellsInAnImageOfItsOwn)
{
    const Rgba effectColour{255, 128, 0, 255};
    struct Case {
        const char* name;
        bool ownImage;
        int slot;
        Rgba shown;
    };
    const Case cases[] = {
        {"a picked-up life", true, slotPickup, effectColour},
        {"a picked-up life before its image is loaded", false, slotPickup, pickupColour},
        {"a crash", true, slotExplosion, crashColour},
    };
    // As the play picture draws its effects: the whole texture across the quad.
    sprite->setTexTransform(0, 0, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownImage) {
            fillSlot(slotPickupEffect, effectColour);
            sampleSmoothly(sprite->textures[slotPickupEffect]);
        } else {
            glDeleteTextures(1, &sprite->textures[slotPickupEffect]);
            sprite->textures[slotPickupEffect] = 0;
        }
        for (const float scale : {0.025f, 0.5f}) {
            clear();
            showEffect(c.slot, picture.ship, scale, 1);
            drawEffects(*sprite, picture);
            // A square reaching scale x 300 pixels each way from the ship.
            const int half = static_cast<int>(scale * 300);
            // Within it (its outermost pixels may blend with the texture's clamped border).
            const int inside = half * 2 / 3;
            EXPECT_EQ(pixelAt(300, 300), c.shown) << "scale " << scale;
            EXPECT_EQ(pixelAt(300 + inside, 300 - inside), c.shown) << "scale " << scale;
            EXPECT_EQ(pixelAt(300 + half + 1, 300), nothing) << "scale " << scale;
            EXPECT_EQ(pixelAt(300, 300 - half - 2), nothing) << "scale " << scale;
        }
    }
}

// The real images, drawn as large as a picked-up life grows while it can still be seen:
// the edge of its glass orb is a circle, where the pickup's own small image, magnified,
// would show it in steps of nine pixels. And the smooth samplers a large window draws with
// leave the effect's own sampling alone.
class PickupEffectImage : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        for (const auto& [slot, name] : {std::pair{slotPickup, "oneup"}, std::pair{slotPickupEffect, "oneupEffect"}}) {
            sf::Image image;
            ASSERT_TRUE(image.loadFromFile(std::string(QUILLMOOR_BUILD_DIR) + "/Resources/" + name + ".png")) << name;
            uploadTexture(sprite->textures[slot], image, TextureWrap::clamp);
        }
        sampleSmoothly(sprite->textures[slotPickupEffect]);
        // As the play picture draws its effects: the whole texture across the quad.
        sprite->setTexTransform(0, 0, 1, 1);
    }

    // The spread of the orb's edge round the ship at a scale: the radius at which the
    // green first falls below a threshold, from the largest to the smallest of 72
    // directions, in pixels.
    double edgeSpread(float scale)
    {
        clear();
        showEffect(slotPickup, picture.ship, scale, 1);
        drawEffects(*sprite, picture);
        // The orb's edge lies 17 of the image's 30 units from its middle.
        const float edge = scale * 300 * 17 / 30;
        const std::vector<std::uint8_t> pixels = pixelsIn(0, 0, 600, 600);
        double least = 1e9;
        double most = 0;
        for (int k = 0; k < 72; ++k) {
            const double angle = 6.283185307 * k / 72;
            for (double r = edge * 0.85; r < edge * 1.15; r += 0.25) {
                const auto x = static_cast<std::size_t>(std::floor(300 + r * std::cos(angle)));
                const auto y = static_cast<std::size_t>(std::floor(300 + r * std::sin(angle)));
                if (pixels[(y * 600 + x) * 4 + 1] < greenAtTheEdge) {
                    least = std::min(least, r);
                    most = std::max(most, r);
                    break;
                }
            }
        }
        return most - least;
    }

    static constexpr int greenAtTheEdge = 110;
};

TEST_F(PickupEffectImage, TheOrbStaysRoundAtLargeSizes)
{
    // A pixel's rounding either side of the circle.
    for (const float scale : {0.5f, 0.75f, 0.95f})
        EXPECT_LT(edgeSpread(scale), 2.5) << "scale " << scale;
    // As it was drawn before: the pickup's own image, magnified in steps.
    glDeleteTextures(1, &sprite->textures[slotPickupEffect]);
    sprite->textures[slotPickupEffect] = 0;
    EXPECT_GT(edgeSpread(0.75f), 5);
}

TEST_F(PickupEffectImage, TheSmoothSamplersLeaveItsOwnSamplingAlone)
{
    SmoothSampling smoothing;
    ASSERT_TRUE(smoothing.create());
    for (const float scale : {0.025f, 0.1f, 0.6f}) {
        SCOPED_TRACE(scale);
        clear();
        showEffect(slotPickup, picture.ship, scale, 0.9f);
        drawEffects(*sprite, picture);
        const std::vector<std::uint8_t> own = pixelsIn(0, 0, 600, 600);

        clear();
        smoothing.begin(false);
        drawEffects(*sprite, picture);
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_SAMPLER_BINDING, &bound);
        smoothing.end();
        EXPECT_NE(bound, 0) << "the sampler is given back";
        EXPECT_EQ(pixelsIn(0, 0, 600, 600), own);
    }
}

} // namespace
