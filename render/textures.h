#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCSprite;

namespace sf {
class Image;
}

// Images of the resources folder and their upload into texture slots. A name is a bare
// file name such as "ship6t"; name.png is tried first, then name.tga. An image that is
// missing, does not decode or is larger than the graphics driver's largest texture is
// reported in the "Img load failure" box, which names the file, and yields an empty
// image, whose texture samples as black: the game carries on.

// Decodes an image and reports its size (0 by 0 after a failure).
std::shared_ptr<sf::Image> loadImageFile(const std::string& name, std::int32_t& width, std::int32_t& height);

enum class TextureWrap { clamp, mirroredRepeat };

// Replaces the texture named in field by a new one holding image: the old name is deleted,
// a new one generated and left bound on the active unit. Nearest filtering, no mipmaps,
// RGBA8.
void uploadTexture(std::uint32_t& field, const sf::Image& image, TextureWrap wrap);

// The same from a plain RGBA buffer (4 bytes a pixel, rows from the top, no gaps); no
// pixels, or a size of 0, gives the empty texture.
void uploadTexture(
    std::uint32_t& field, const std::uint8_t* pixels, std::int32_t width, std::int32_t height, TextureWrap wrap);

// Lets a texture be drawn smoothly at any size: linear filtering, between the levels of a
// mipmap chain made here where the driver can make one. Never for a texture the contact
// tests read, which sample their nearest texel.
void sampleSmoothly(std::uint32_t texture);

// The same for a texture just uploaded from rgba (width by height, 4 bytes a pixel, rows
// from the top, no gaps): its chain is made from those pixels instead of the driver's copy
// read back.
void sampleSmoothly(std::uint32_t texture, const std::uint8_t* rgba, std::int32_t width, std::int32_t height);

// The pixels of a texture as the driver holds them (RGBA, 4 bytes a pixel, rows in the order
// they were uploaded, no gaps), for code that must see exactly what the card samples. False,
// with nothing read, for no texture or an empty one. Leaves the binding and the pack state as
// it found them.
bool readTexturePixels(
    std::uint32_t texture, std::vector<std::uint8_t>& rgba, std::int32_t& width, std::int32_t& height);

// The largest texture side the driver takes (0 without a context).
std::int32_t maxTextureSide();

// Fills textures[slot] with colourName and bumpTextures[slot] with secondName.
void loadTexturePair(const std::string& colourName, CCSprite& sprite, const std::string& secondName, int slot);

// Fills textures[slot] with name; bumpTextures[slot] shares the empty texture.
void loadTexture(const std::string& name, CCSprite& sprite, int slot);

// Loads the image "empty" into emptyTexture. Runs once, before any loadTexture.
void loadEmptyTexture(CCSprite& sprite);
