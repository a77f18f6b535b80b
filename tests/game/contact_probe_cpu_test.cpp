// The CPU's contact answers against the graphics card's, on the real OpenGL: first what the
// rasterizer makes of one quad (every pixel it covers and the texel each samples), then the
// contact questions themselves, one at a time, with the game's own artwork and caves.
#include "game/contact_probe_cpu.h"
#include "game/contact_probe_gl.h"
#include "game/contact_quads.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/map_parser.h"
#include "render/contact_canvas.h"
#include "render/quad_raster.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/gl_test.h"

#include <GL/glew.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int canvasWidth = rules::windowWidth;
constexpr int canvasHeight = rules::windowHeight;
constexpr float halfWidth = 0.75f;

// A texture whose every texel names itself: red and green the low bytes of its column and
// row, blue their high nibbles.
std::vector<std::uint8_t> namingTexture(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            std::uint8_t* texel = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width)
                                            + static_cast<std::size_t>(column))
                * 4];
            texel[0] = static_cast<std::uint8_t>(column & 255);
            texel[1] = static_cast<std::uint8_t>(row & 255);
            texel[2] = static_cast<std::uint8_t>((column >> 8) | ((row >> 8) << 4));
            texel[3] = 255;
        }
    }
    return rgba;
}

// Per canvas pixel (rows from the bottom): the texel it shows as row * 65536 + column, or -1
// where nothing is drawn.
using TexelMap = std::vector<int>;

struct QuadCase {
    std::string name;
    QuadDraw quad;
    int textureWidth;
    int textureHeight;
    TextureWrap wrap;
};

class QuadRasterTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_unique<CCSprite>();
        sprite->buildQuad(canvasWidth, canvasHeight);
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(canvas.create(canvasWidth, canvasHeight));
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(sprite->programs[plainProgram]);
        glDeleteTextures(1, &sprite->textures[0]);
        const GLuint buffers[]
            = {sprite->positionBuffer, sprite->colorBuffer, sprite->indexBuffer, sprite->texCoordBuffer};
        glDeleteBuffers(4, buffers);
    }

    TexelMap drawn(const QuadCase& c)
    {
        const std::vector<std::uint8_t> texture = namingTexture(c.textureWidth, c.textureHeight);
        uploadTexture(sprite->textures[0], texture.data(), c.textureWidth, c.textureHeight, c.wrap);
        canvas.begin();
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        sprite->useProgram(plainProgram);
        sprite->setTexTransform(c.quad.texOffsetX, c.quad.texOffsetY, c.quad.texScaleX, c.quad.texScaleY);
        sprite->drawQuad(0, c.quad.x, c.quad.y, c.quad.scaleX, c.quad.scaleY);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(canvasWidth) * canvasHeight * 4);
        glReadPixels(0, 0, canvasWidth, canvasHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        canvas.end();
        TexelMap map(static_cast<std::size_t>(canvasWidth) * canvasHeight, -1);
        for (std::size_t i = 0; i < map.size(); ++i) {
            const std::uint8_t* p = &pixels[i * 4];
            if (p[3] != 0)
                map[i] = ((p[1] | ((p[2] >> 4) << 8)) << 16) | (p[0] | ((p[2] & 15) << 8));
        }
        return map;
    }

    static TexelMap worked(const QuadCase& c)
    {
        TexelMap map(static_cast<std::size_t>(canvasWidth) * canvasHeight, -1);
        const QuadRaster raster(c.quad, halfWidth, canvasWidth, canvasHeight);
        for (int y = raster.bottom; y < raster.top; ++y) {
            const int row = nearestTexel(raster.v(y), c.textureHeight, c.wrap);
            for (int x = raster.left; x < raster.right; ++x) {
                const int column = nearestTexel(raster.u(x), c.textureWidth, c.wrap);
                map[static_cast<std::size_t>(y) * canvasWidth + static_cast<std::size_t>(x)] = (row << 16) | column;
            }
        }
        return map;
    }

    void expectSame(const QuadCase& c)
    {
        SCOPED_TRACE(c.name);
        const TexelMap card = drawn(c);
        const TexelMap cpu = worked(c);
        long coverage = 0;
        long texels = 0;
        long drawnPixels = 0;
        std::string first;
        for (std::size_t i = 0; i < card.size(); ++i) {
            drawnPixels += card[i] >= 0;
            if (card[i] == cpu[i])
                continue;
            ((card[i] < 0) != (cpu[i] < 0) ? coverage : texels) += 1;
            if (first.empty())
                first = "pixel (" + std::to_string(i % canvasWidth) + ", " + std::to_string(i / canvasWidth)
                    + "): card " + std::to_string(card[i]) + ", cpu " + std::to_string(cpu[i]);
        }
        EXPECT_GT(drawnPixels, 0);
        EXPECT_EQ(coverage, 0) << "pixels covered by one and not the other; first " << first;
        EXPECT_EQ(texels, 0) << "pixels sampling another texel; first " << first;
    }

    std::unique_ptr<CCSprite> sprite;
    ContactCanvas canvas;
};

// The centre across that puts a quad's left edge exactly at window x edge, as the vertex
// and viewport steps round it.
float centreForLeftEdge(float scale, float edge)
{
    float x = (edge - 400.0f) / 400.0f + scale * halfWidth;
    for (int step = 0; step < 1000; ++step) {
        const QuadDraw quad{x, 0, scale, scale};
        const float at = std::fma(quad.scaleX * -halfWidth + quad.x, 400.0f, 400.0f);
        if (at == edge)
            break;
        x = std::nextafter(x, at < edge ? 1.0f : -1.0f);
    }
    return x;
}

float centreForBottomEdge(float scale, float edge)
{
    float y = (edge - 300.0f) / 300.0f + scale;
    for (int step = 0; step < 1000; ++step) {
        const float at = std::fma(scale * -1.0f + y, 300.0f, 300.0f);
        if (at == edge)
            break;
        y = std::nextafter(y, at < edge ? 1.0f : -1.0f);
    }
    return y;
}

// The game's objects at their sizes, one texel a pixel for the ship, the blocks and the exit,
// two a pixel for the pickup, anywhere inside the canvas.
TEST_F(QuadRasterTest, ObjectsCoverAndSampleAsTheCardDoes)
{
    struct Object {
        const char* name;
        float scale;
        int texels;
    };
    const Object objects[] = {{"ship", layout::shipScale, 48}, {"hook", layout::hookScale, 18},
        {"pickup", layout::pickupScale, 60}, {"odd-sized", 0.07f, 37}};
    std::mt19937 random(17);
    std::uniform_real_distribution<float> across(-0.88f, 0.88f);
    for (const Object& object : objects) {
        for (int i = 0; i < 12; ++i) {
            const QuadDraw quad{across(random), across(random), object.scale, object.scale};
            expectSame({std::string(object.name) + " #" + std::to_string(i), quad, object.texels, object.texels,
                TextureWrap::clamp});
        }
    }
}

// Where an edge falls exactly on a pixel centre the fill rule decides, and for an object of
// one texel a pixel the centres then fall exactly on texel edges too: the rounding of every
// step shows. One float step either side as well.
TEST_F(QuadRasterTest, EdgesOnPixelCentresAreDecidedAsTheCardDecides)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pixel(60, 520);
    for (int i = 0; i < 36; ++i) {
        const float scale = i % 3 == 0 ? layout::shipScale : (i % 3 == 1 ? layout::hookScale : layout::pickupScale);
        const int texels = i % 3 == 0 ? 48 : (i % 3 == 1 ? 18 : 60);
        QuadDraw quad{centreForLeftEdge(scale, static_cast<float>(pixel(random)) + 0.5f), 0, scale, scale};
        quad.y = i % 2 ? centreForBottomEdge(scale, static_cast<float>(pixel(random)) + 0.5f) : 0.1f;
        const int nudge = i / 3 % 3 - 1;
        if (nudge != 0) {
            quad.x = std::nextafter(quad.x, static_cast<float>(nudge));
            quad.y = std::nextafter(quad.y, static_cast<float>(-nudge));
        }
        expectSame({"edges on pixel centres #" + std::to_string(i), quad, texels, texels, TextureWrap::clamp});
    }
}

// The walls: the play square showing a quarter of the map from the ship's place, with the
// place put where pixel centres sample texel edges, and beyond the map, where it mirrors.
TEST_F(QuadRasterTest, WallsSampleTheMapAsTheCardDoes)
{
    std::mt19937 random(41);
    std::uniform_real_distribution<float> place(0.0f, 0.999f);
    const auto walls = [](float x, float y) { return contactQuad::walls({-0.25f, {x, y}, halfWidth}); };
    for (int i = 0; i < 6; ++i)
        expectSame({"walls #" + std::to_string(i), walls(place(random), place(random)), 2048, 2048,
            TextureWrap::mirroredRepeat});
    // Texel edge k / 2048 at the centre of column 150: u = ship + (150.5 / 600) / 4.
    for (int i = 0; i < 6; ++i) {
        const float edge = static_cast<float>(300 + 97 * i) / 2048.0f;
        const float x = std::nextafter(edge - 150.5f / 2400.0f, static_cast<float>(i % 3) - 1.0f);
        expectSame({"a texel edge at a pixel centre #" + std::to_string(i), walls(x, place(random)), 2048, 2048,
            TextureWrap::mirroredRepeat});
    }
    expectSame(
        {"beyond the map's right and bottom edges", walls(0.9f, 0.93f), 2048, 2048, TextureWrap::mirroredRepeat});
    expectSame({"an odd-sized map", walls(0.31f, 0.47f), 1500, 1211, TextureWrap::mirroredRepeat});
}

// The contact questions, one at a time, asked of the card and of the CPU with the game's own
// artwork and caves.
class ArtworkProbeTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_shared<CCSprite>();
        sprite->buildQuad(canvasWidth, canvasHeight);
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(canvas.create(canvasWidth, canvasHeight));
        glGenQueries(1, &query);
        const struct {
            const char* name;
            int slot;
        } objects[] = {{"ship6t", slotShip}, {"ship5t", slotHook}, {"ship2t", slotBlockHorizontal},
            {"ship3at", slotBlockVertical}, {"oneup", slotPickup}, {"exit", slotExit}};
        for (const auto& object : objects) {
            DecodedImage image;
            ASSERT_TRUE(decodePngFile(resource(object.name), 16384, image)) << object.name;
            uploadTexture(
                sprite->textures[object.slot], image.pixels.data(), image.width, image.height, TextureWrap::clamp);
        }
        artwork = readContactArtwork(*sprite);
        ASSERT_GT(artwork.ship.width(), 0);
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(sprite->programs[plainProgram]);
        glDeleteTextures(textureSlotCount, sprite->textures);
        glDeleteQueries(1, &query);
    }

    static std::string resource(const std::string& name)
    {
        return std::string(QUILLMOOR_BUILD_DIR) + "/Resources/" + name + ".png";
    }

    // The cave's map into the walls' slot and the CPU's mask, markers erased as a load does.
    void loadCave(int cave)
    {
        DecodedImage map;
        ASSERT_TRUE(decodePngFile(resource("cave" + std::to_string(cave) + "c"), 16384, map));
        Cave objects;
        parseLevelMap(map.pixels.data(), map.width, map.height, objects);
        uploadTexture(
            sprite->textures[slotLevelWalls], map.pixels.data(), map.width, map.height, TextureWrap::mirroredRepeat);
        walls = SolidMask(map.pixels.data(), map.width, map.height, rules::solidAlpha);
    }

    // The same questions asked of both probes; the answers must be the same, one by one.
    void askBoth(const std::function<std::vector<bool>(ContactProbe&)>& questions, const std::string& what)
    {
        std::vector<bool> card;
        {
            GlContactProbe probe(*sprite, query, &canvas);
            card = questions(probe);
        }
        ArtworkContactProbe probe(artwork, walls);
        const std::vector<bool> cpu = questions(probe);
        ASSERT_EQ(card.size(), cpu.size());
        for (std::size_t i = 0; i < card.size(); ++i) {
            EXPECT_EQ(card[i], cpu[i]) << what << ", question " << i;
            ++asked;
            touched += card[i];
        }
    }

    std::shared_ptr<CCSprite> sprite;
    ContactCanvas canvas;
    GLuint query = 0;
    ContactArtwork artwork;
    SolidMask walls;
    long asked = 0;
    long touched = 0;
};

ContactView viewFrom(LevelPoint ship)
{
    return {-0.25f, ship, halfWidth};
}

// A pass's questions as the contact tests ask them, the ship at random places of every cave:
// the hook about it, the ship on the walls, two blocks added near it, the ship again, the
// ship added, then a pickup and the exit near it.
TEST_F(ArtworkProbeTest, EveryQuestionIsAnsweredAsTheCardAnswersIt)
{
    std::mt19937 random(53);
    std::uniform_real_distribution<float> place(0.02f, 0.98f);
    std::uniform_real_distribution<float> near(-0.03f, 0.03f);
    for (int cave = 1; cave <= 7; ++cave) {
        loadCave(cave);
        for (int pass = 0; pass < 40; ++pass) {
            const LevelPoint ship{place(random), place(random)};
            const ContactView view = viewFrom(ship);
            const auto nearShip = [&] { return LevelPoint{ship.x + near(random), ship.y + near(random)}; };
            const LevelPoint hook = nearShip(), blockA = nearShip(), blockB = nearShip(), pickup = nearShip(),
                             exit = nearShip();
            askBoth(
                [&](ContactProbe& probe) {
                    std::vector<bool> answers;
                    probe.maskWalls(view);
                    answers.push_back(probe.hookTouches(view, hook));
                    answers.push_back(probe.shipTouches(view));
                    probe.maskBlock(view, blockA, false);
                    probe.maskBlock(view, blockB, true);
                    answers.push_back(probe.shipTouches(view));
                    probe.maskShip(view);
                    answers.push_back(probe.pickupTouches(view, pickup));
                    answers.push_back(probe.exitTouches(view, exit));
                    return answers;
                },
                "cave " + std::to_string(cave) + ", pass " + std::to_string(pass));
        }
    }
    EXPECT_GT(touched, asked / 10) << "the places touch often enough to tell";
    EXPECT_LT(touched, asked * 9 / 10) << "and miss often enough";
}

// Each object moved towards what it touches: the answers turn at the same float step on both
// sides, for the ship drifting onto rock, a hook reaching rock, and a block, a pickup and the
// exit reaching the ship.
TEST_F(ArtworkProbeTest, AnswersTurnAtTheSameFloatStep)
{
    loadCave(1);
    std::mt19937 random(67);
    std::uniform_real_distribution<float> place(0.05f, 0.95f);
    const auto firstTouch = [&](const std::function<bool(ContactProbe&, float)>& touches, float from, float to) {
        // A bisection on the card finds where the answer turns; both must agree there and one
        // step either side.
        {
            GlContactProbe probe(*sprite, query, &canvas);
            if (touches(probe, from) || !touches(probe, to))
                return false;
            for (int i = 0; i < 64 && std::nextafter(from, to) != to; ++i) {
                const float middle = from + (to - from) * 0.5f;
                if (middle == from || middle == to)
                    break;
                (touches(probe, middle) ? to : from) = middle;
            }
        }
        for (const float at : {std::nextafter(from, -to), from, to, std::nextafter(to, 2 * to)}) {
            bool card = false;
            {
                GlContactProbe probe(*sprite, query, &canvas);
                card = touches(probe, at);
            }
            ArtworkContactProbe probe(artwork, walls);
            EXPECT_EQ(card, touches(probe, at)) << "at " << at;
        }
        return true;
    };
    int turns = 0;
    for (int i = 0; i < 3000 && turns < 60; ++i) {
        const LevelPoint ship{place(random), place(random)};
        const ContactView view = viewFrom(ship);
        const int kind = i % 5;
        bool found = false;
        if (kind == 0) {
            // The ship slides right across the map until it touches rock.
            found = firstTouch(
                [&](ContactProbe& probe, float x) {
                    const ContactView moved = viewFrom({x, ship.y});
                    probe.maskWalls(moved);
                    return probe.shipTouches(moved);
                },
                ship.x, ship.x + 0.05f);
        } else if (kind == 1) {
            found = firstTouch(
                [&](ContactProbe& probe, float y) {
                    probe.maskWalls(view);
                    return probe.hookTouches(view, {ship.x, y});
                },
                ship.y, ship.y - 0.05f);
        } else {
            // A block, a pickup or the exit comes at the ship from the left, in open space
            // where only the ship can stop it.
            found = firstTouch(
                [&](ContactProbe& probe, float x) {
                    probe.maskWalls(view);
                    if (probe.shipTouches(view))
                        return false;
                    if (kind == 2) {
                        probe.maskBlock(view, {x, ship.y + 0.002f}, false);
                        return probe.shipTouches(view);
                    }
                    probe.maskShip(view);
                    return kind == 3 ? probe.pickupTouches(view, {x, ship.y}) : probe.exitTouches(view, {x, ship.y});
                },
                ship.x - 0.025f, ship.x);
        }
        turns += found;
    }
    EXPECT_GE(turns, 40) << "enough turning points were found";
}

} // namespace
