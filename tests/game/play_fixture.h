#pragma once

#include "game/contact_probe_gl.h"
#include "game/contacts.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/pass_rules.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/game_states.h"
#include "support/gl_test.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// A game in play, its contact tests asked and its pictures drawn for real through both
// shader programs into the 800 by 600 test window, over small fixture textures of plain
// colours. With the scene in place the ship is at pixel (300, 300), and one level unit
// spans 2400 pixels each way: a level offset d from the ship lands 2400 d pixels away
// (upwards for a negative level y).
namespace play {

constexpr float pixelsPerUnit = 2400;

const Rgba nothing{0, 0, 0, 0};
const Rgba shipColour{255, 0, 0, 255};
const Rgba exitColour{0, 255, 0, 255};
const Rgba hookColour{0, 0, 255, 255};
const Rgba horizontalBlockColour{255, 255, 0, 255};
const Rgba verticalBlockColour{255, 0, 255, 255};
const Rgba pickupColour{0, 255, 255, 255};
const Rgba quitSignColour{255, 128, 0, 255};
const Rgba startNextColour{0, 128, 255, 255};
const Rgba levelCompleteColour{128, 255, 0, 255};
const Rgba gameOverColour{255, 0, 128, 255};

// A rectangle in level units, y downwards.
struct Box {
    float left;
    float top;
    float right;
    float bottom;
};

// The wall image spans the whole level square, 600 texels a side: a texel is 4 pixels on
// the screen. The wall layer is sampled at the level position plus 1/8.
constexpr int wallTexels = 600;
constexpr float wallOrigin = 0.125f;

class PlayFixture : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        sprite = std::make_shared<CCSprite>();
        sprite->buildQuad(800, 600);
        buildProgram(vertexShaderSource, *sprite, litFragmentShaderSource, litProgram);
        buildProgram(vertexShaderSource, *sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(recorder.messages.empty()) << recorder.messages.front().text;

        // Every slot is see-through unless a test gives it a colour: unbound slots would
        // sample as opaque black and cover the scene.
        for (int slot = 0; slot < textureSlotCount; ++slot)
            fillSlot(slot, nothing);
        fillShip();
        fillSlot(slotExit, exitColour);
        fillSlot(slotHook, hookColour);
        fillSlot(slotBlockHorizontal, horizontalBlockColour);
        fillSlot(slotBlockVertical, verticalBlockColour);
        fillSlot(slotPickup, pickupColour);
        fillSlot(slotQuitSign, quitSignColour);
        fillSlot(slotStartNext, startNextColour);
        fillSlot(slotLevelComplete, levelCompleteColour);
        fillSlot(slotGameOver, gameOverColour);
        glGenQueries(1, &occlusionQuery);

        // The OpenGL state the start-up leaves behind.
        glViewport(0, 0, 800, 600);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        sprite->useProgram(litProgram);
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(sprite->programs[litProgram]);
        glDeleteProgram(sprite->programs[plainProgram]);
        glDeleteTextures(textureSlotCount, sprite->textures);
        glDeleteQueries(1, &occlusionQuery);
        const GLuint buffers[]
            = {sprite->positionBuffer, sprite->colorBuffer, sprite->indexBuffer, sprite->texCoordBuffer};
        glDeleteBuffers(4, buffers);
    }

    void fillSlot(int slot, Rgba colour) { fillTexture(sprite->textures[slot], colour); }

    // The ship is opaque inside a see-through ring one eighth of its width (6 pixels), the
    // way ship artwork leaves a margin around its hull: the opaque hull spans 18 pixels,
    // 0.0075 level units, each way from its centre.
    void fillShip()
    {
        sf::Image image;
        image.create(8, 8, sf::Color::Transparent);
        for (unsigned x = 1; x < 7; ++x)
            for (unsigned y = 1; y < 7; ++y)
                image.setPixel(x, y, sf::Color(shipColour[0], shipColour[1], shipColour[2]));
        uploadTexture(sprite->textures[slotShip], image, TextureWrap::clamp);
    }

    // Opaque black walls (alpha as given) over the boxes, open space elsewhere.
    void setWalls(std::initializer_list<Box> boxes, std::uint8_t alpha = 255)
    {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(wallTexels) * wallTexels * 4, 0);
        for (int row = 0; row < wallTexels; ++row) {
            for (int column = 0; column < wallTexels; ++column) {
                const float x = (static_cast<float>(column) + 0.5f) / wallTexels - wallOrigin;
                const float y = (static_cast<float>(row) + 0.5f) / wallTexels - wallOrigin;
                for (const Box& box : boxes) {
                    if (box.left <= x && x <= box.right && box.top <= y && y <= box.bottom)
                        rgba[(static_cast<std::size_t>(row) * wallTexels + static_cast<std::size_t>(column)) * 4 + 3]
                            = alpha;
                }
            }
        }
        sf::Image image;
        image.create(wallTexels, wallTexels, rgba.data());
        uploadTexture(sprite->textures[slotLevelWalls], image, TextureWrap::mirroredRepeat);
    }

    // A box given by its offsets from the ship, in level units.
    Box nearShip(float left, float top, float right, float bottom) const
    {
        return {s.shipX + left, s.shipY + top, s.shipX + right, s.shipY + bottom};
    }

    // A level position placed at screen offsets (x, y) from the ship.
    LevelPoint atScreenOffset(float x, float y) const
    {
        return {s.shipX + x / (s.aspect * layout::levelToScreen), s.shipY - y / layout::levelToScreen};
    }

    // The scene as the pass's scene rules show it, from the state now: the contact tests
    // judge the hook and the exit where it shows them.
    void showScene()
    {
        s.shown
            = {s.aspect - 1 + s.slideOffset, {s.shipX, s.shipY}, {s.hookX, s.hookY}, s.cave.exit, s.cave.pickupCount};
    }

    // The contact tests on the graphics card, with the scene they follow.
    ContactEvents runContacts()
    {
        showScene();
        return runContactsAsShown();
    }

    // A probe lives for one pass: as it ends it turns colour writes back on and the tests off.
    ContactEvents runContactsAsShown()
    {
        GlContactProbe probe(*sprite, occlusionQuery);
        RuleRun run(s);
        return runContactTests(run.pass, probe);
    }

    // The window pixel of a level position while the scene is in place.
    int pixelX(float x) const { return static_cast<int>(std::floor(300 + (x - s.shipX) * pixelsPerUnit)); }
    int pixelY(float y) const { return static_cast<int>(std::floor(300 + (s.shipY - y) * pixelsPerUnit)); }
    Rgba pixelOf(LevelPoint p) const { return pixelAt(pixelX(p.x), pixelY(p.y)); }

    // A block's track over the cleared screen: lit, but far dimmer than anything in play.
    static bool faintTrack(const Rgba& pixel) { return pixel[0] > 5 && pixel[0] < 40 && pixel[2] < 45; }

    void addPickup(LevelPoint p) { s.cave.pickups[s.cave.pickupCount++] = p; }

    void addBlock(LevelPoint p, float velX, float velY)
    {
        s.cave.blocks[s.cave.blockCount++] = {p.x, p.y, velX, velY, 1, 1};
    }

    static void clearScreen()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Play with the scene in place, the ship at (0.5, 0.5) and nine lives, the exit far out
    // of every window unless a test moves it.
    static GameState freshPlay()
    {
        GameState state = states::inPlayAt({0.5f, 0.5f});
        state.cave.exit = {0.9f, 0.9f};
        return state;
    }

    std::shared_ptr<CCSprite> sprite;
    // The one occlusion query every contact test reuses.
    GLuint occlusionQuery = 0;
    GameState s = freshPlay();
};

} // namespace play
