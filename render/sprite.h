#pragma once

#include <cstdint>

namespace sf {
class RenderWindow;
}

constexpr int textureSlotCount = 34;

// The render context: the one quad every object is drawn with, the 33 texture slots and the
// two shader programs. A plain record; it owns its OpenGL objects but never deletes them
// (they end with the context when the program exits). Creating it touches no OpenGL state.
// The loaded cave's objects are the game's (level/cave.h); only its images are here.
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
    // The release guide's dot, drawn smoothly at any size (makeGuideDot); 0 until it is made.
    std::uint32_t guideDotTexture = 0;
    std::uint32_t programs[2] = {};
    std::int32_t currentProgram = -1;

    // Where the loading lines are painted.
    sf::RenderWindow* nativeWindow = nullptr;
};
