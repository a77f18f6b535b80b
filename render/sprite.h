#pragma once

#include <cstdint>

namespace sf {
class RenderWindow;
}

// A position in level units: one unit is the side of the cave map, x grows to the right
// and y downwards.
struct LevelPoint {
    float x;
    float y;
};

constexpr int textureSlotCount = 25;
constexpr int maxBlocks = 100;
constexpr int maxPickups = 100;

// The render context: the one quad every object is drawn with, the 25 texture slots, the
// two shader programs and the data of the loaded cave. A plain record; it owns its OpenGL
// objects but never deletes them (they end with the context when the program exits).
// Creating it touches no OpenGL state, so a default one is also an empty level record for
// code that runs without a context.
class CCSprite {
public:
    explicit CCSprite(sf::RenderWindow* window = nullptr) : nativeWindow(window) {}

    // Draws the shared quad with the slot's two textures, scaled about its centre by
    // (scaleX, scaleY) and centred at (x, y) in normalised device coordinates. Leaves
    // texture unit 1 active and no texture bound on units 0 and 1.
    void drawQuad(int slot, float x, float y, float scaleX, float scaleY);

    // Sets texScale and texOffset of the program in use; does nothing when none is.
    void setTexTransform(float offsetX, float offsetY, float scaleX, float scaleY);

    // Selects programs[index] and records it in currentProgram.
    void useProgram(int index);

    // Sets the "alpha" uniform of the program in use, if it has one.
    void setAlpha(float value);

    // Paints one line of white text centred on a black window and shows it at once.
    void showStatusText(const char* text);

    // Builds the quad geometry and buffers only (the first part of the loading sequence).
    void buildQuad(double width, double height);

    float quadPositions[12] = {};
    std::uint8_t quadColors[16] = {};
    std::uint8_t quadIndices[4] = {};
    float quadTexCoords[8] = {};
    std::uint32_t positionBuffer = 0;
    std::uint32_t colorBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::uint32_t texCoordBuffer = 0;
    std::uint32_t textures[textureSlotCount] = {};
    std::uint32_t bumpTextures[textureSlotCount] = {};
    std::uint32_t emptyTexture = 0;
    std::uint32_t programs[2] = {};
    std::int32_t currentProgram = -1;

    std::int32_t blockCount = 0;
    float blockX[maxBlocks] = {};
    float blockY[maxBlocks] = {};
    float blockVelX[maxBlocks] = {};
    float blockVelY[maxBlocks] = {};
    float blockRoomNeg[maxBlocks] = {};
    float blockRoomPos[maxBlocks] = {};
    std::int32_t pickupCount = 0;
    // (0, 0) marks an empty or collected entry.
    LevelPoint pickupPositions[maxPickups] = {};
    LevelPoint exitPosition = {};
    LevelPoint startPosition = {};

    sf::RenderWindow* nativeWindow = nullptr;
};
