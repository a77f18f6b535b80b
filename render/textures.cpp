/*
 * Decodes image files, puts their pixels into OpenGL textures and, on request, gives a texture
 * smooth filtering with a mipmap chain computed on the CPU. The load functions turn a name into an
 * image, from the .png or else the .tga, and pass it to uploadTexture, which replaces the texture
 * name in a sprite's slot. A failed load takes the same path with an empty image, so the slot
 * still gets a texture. Uploads need a current OpenGL context and leave their texture bound.
 * sampleSmoothly has to follow uploadTexture, which sets nearest filtering again.
 */
#include "render/textures.h"

#include "platform/file_stream.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/quiet_errors.h"
#include "render/sprite.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char* const loadFailureCaption = "Img load failure";
const char* const loadFailureText = "Failed to load file";
const char* const emptyImageName = "empty";

// Decodes one file into image. An image the driver cannot hold counts as not loaded.
// The file a failure names, so that the player knows which to put back: the .png the game
// ships, or the .tga when only that is there.
std::string failedFile(const std::string& name)
{
    const std::string png = resourcePath(name + ".png");
    const std::string tga = resourcePath(name + ".tga");
    std::error_code ignored;
    // The error_code overloads do not throw; a path that cannot be examined counts as absent. With
    // neither file there, the .png is named.
    if (!std::filesystem::exists(filesystemPath(png), ignored) && std::filesystem::exists(filesystemPath(tga), ignored))
        return tga;
    return png;
}

bool loadUsableImage(sf::Image& image, const std::string& path)
{
    FileStream file;
    if (!file.open(path, fileLimits::image)) {
        // With no damage text nothing is reported, so the caller can go on to the other extension
        // quietly.
        if (!file.damage().empty())
            reportDamagedFile(path, file.damage());
        return false;
    }
    if (!image.loadFromStream(file))
        return false;
    const sf::Vector2u size = image.getSize();
    const int maxSide = maxTextureSide();
    // A limit of 0 means none is known, and the check is skipped. With a limit of 4096, an image
    // of 5000 by 100 is refused for its width alone.
    if (maxSide > 0 && (size.x > static_cast<unsigned>(maxSide) || size.y > static_cast<unsigned>(maxSide))) {
        image = sf::Image();
        return false;
    }
    return true;
}

} // namespace

// A bigger image would upload as nothing at all.
bool readTexturePixels(
    std::uint32_t texture, std::vector<std::uint8_t>& rgba, std::int32_t& width, std::int32_t& height)
{
    // Zeroed before the first return, so false comes with a size of 0 by 0; rgba then keeps what
    // the caller had in it.
    width = 0;
    height = 0;
    if (texture == 0)
        return false;
    GLint binding = 0, alignment = 4, rowLength = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    const bool any = w > 0 && h > 0;
    if (any) {
        rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // Rows must be packed without gaps to fit the buffer: 3 texels take 12 bytes, which a pack
        // alignment of 8 would stretch to 16, past the end of rgba.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        width = w;
        height = h;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
    return any;
}

std::int32_t maxTextureSide()
{
    // Starts at 0 so that a query that writes nothing yields the "no limit known" value
    // loadUsableImage tests for.
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

std::shared_ptr<sf::Image> loadImageFile(const std::string& name, std::int32_t& width, std::int32_t& height)
{
    auto image = std::make_shared<sf::Image>();
    bool loaded = false;
    {
        // A missing .png is the normal case when the .tga is there; the game reports a
        // real failure in its own box.
        const QuietLibraryErrors quiet;
        // The .tga is tried after any failure of the .png, be it absent, undecodable or too large.
        // The quiet scope ends before the message box below.
        loaded = loadUsableImage(*image, resourcePath(name + ".png"))
            || loadUsableImage(*image, resourcePath(name + ".tga"));
    }
    // The returned pointer is not null even after a failure, so the callers dereference it without
    // a test.
    if (!loaded) {
        *image = sf::Image();
        showResourceMessageBox(loadFailureCaption, std::string(loadFailureText) + "\n" + failedFile(name));
    }
    const sf::Vector2u size = image->getSize();
    width = static_cast<std::int32_t>(size.x);
    height = static_cast<std::int32_t>(size.y);
    return image;
}

void uploadTexture(std::uint32_t& field, const sf::Image& image, TextureWrap wrap)
{
    const sf::Vector2u size = image.getSize();
    const auto width = static_cast<std::int32_t>(size.x);
    const auto height = static_cast<std::int32_t>(size.y);
    // SFML's getPixelsPtr complains on its error stream when the image is empty, so it is asked
    // only when there are pixels.
    uploadTexture(field, width > 0 && height > 0 ? image.getPixelsPtr() : nullptr, width, height, wrap);
}

void uploadTexture(
    std::uint32_t& field, const std::uint8_t* pixels, std::int32_t width, std::int32_t height, TextureWrap wrap)
{
    // An empty image has no pixel buffer at all; it uploads as a 0 by 0 texture, which
    // samples as black.
    if (width <= 0 || height <= 0) {
        width = 0;
        height = 0;
        pixels = nullptr;
    }
    // OpenGL ignores the name 0 here, so a field not yet filled may be passed; otherwise it must
    // hold a texture name that may be deleted.
    glDeleteTextures(1, &field);
    field = 0;
    glGenTextures(1, &field);
    glBindTexture(GL_TEXTURE_2D, field);

    // Row length counts pixels, not bytes. Both unpack settings stay in force after the return, so
    // an upload of another width must set its own, as sampleSmoothly does.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const GLint wrapMode = wrap == TextureWrap::mirroredRepeat ? GL_MIRRORED_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);

    // This type reads each pixel as a 32-bit word with red in the lowest byte, which on a
    // little-endian machine is the byte order R, G, B, A. OpenGL copies the pixels before
    // returning, so the caller may then free them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
}

namespace {

// The level below a mipmap level of width by height: each texel the mean of the texels it
// covers, two by two, or three where a side is odd.
std::vector<std::uint8_t> halved(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
    std::int32_t& halfWidth, std::int32_t& halfHeight)
{
    // A side of 1 stays 1 while the other goes on shrinking: 4 by 1 gives 2 by 1.
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
    // A side of 1 is odd and goes to the general case, so the row below top exists here.
    if (width % 2 == 0 && height % 2 == 0) {
        // Two by two everywhere, the common case, without the general case's divisions.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        std::uint8_t* out = half.data();
        for (std::int32_t y = 0; y < halfHeight; ++y) {
            const std::uint8_t* top = &rgba[static_cast<std::size_t>(2 * y) * rowBytes];
            const std::uint8_t* bottom = top + rowBytes;
            for (std::int32_t x = 0; x < halfWidth; ++x, top += 8, bottom += 8) {
                for (int channel = 0; channel < 4; ++channel) {
                    // The 2 added before dividing by 4 rounds to nearest: a sum of 6, mean 1.5,
                    // gives 2, and the largest sum, 1020, gives 255.
                    const unsigned sum = top[channel] + top[channel + 4] + bottom[channel] + bottom[channel + 4];
                    *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        return half;
    }
    for (std::int32_t y = 0; y < halfHeight; ++y) {
        // The bounds split the rows without gap or overlap: height 5 halves to 2, covering rows 0
        // to 1 and then 2 to 4. The products fit 32 bits for sides up to 65535.
        const std::int32_t top = y * height / halfHeight;
        const std::int32_t bottom = std::max(top + 1, (y + 1) * height / halfHeight);
        for (std::int32_t x = 0; x < halfWidth; ++x) {
            const std::int32_t left = x * width / halfWidth;
            const std::int32_t right = std::max(left + 1, (x + 1) * width / halfWidth);
            unsigned sum[4] = {0, 0, 0, 0};
            for (std::int32_t row = top; row < bottom; ++row) {
                const std::uint8_t* texel = &rgba[(static_cast<std::size_t>(row) * width + left) * 4];
                for (std::int32_t column = left; column < right; ++column, texel += 4) {
                    for (int channel = 0; channel < 4; ++channel)
                        sum[channel] += texel[channel];
                }
            }
            // At least 1, since both spans hold at least one texel. Adding half of it rounds to
            // nearest: 3 texels summing to 5 give (5 + 1) / 3 = 2.
            const auto count = static_cast<unsigned>((bottom - top) * (right - left));
            std::uint8_t* out = &half[(static_cast<std::size_t>(y) * halfWidth + x) * 4];
            for (int channel = 0; channel < 4; ++channel)
                out[channel] = static_cast<std::uint8_t>((sum[channel] + count / 2) / count);
        }
    }
    return half;
}

} // namespace

// The chain is made here rather than by the driver: a software rasterizer makes it by
// drawing, and builds the program it draws with first, which cost a tenth of a second of
// the start-up on llvmpipe.
void sampleSmoothly(std::uint32_t texture, const std::uint8_t* rgba, std::int32_t width, std::int32_t height)
{
    if (rgba && width > 0 && height > 0) {
        GLint rowLength = 0;
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> level;
        const std::uint8_t* above = rgba;
        // The chain must reach 1 by 1, or the mipmap filter set below finds the texture
        // incomplete. A 5 by 3 base gets 2 by 1 as level 1 and 1 by 1 as level 2.
        for (GLint index = 1; width > 1 || height > 1; ++index) {
            std::int32_t halfWidth = 0;
            std::int32_t halfHeight = 0;
            // From the second round on, above points into level. halved has finished reading it
            // before the assignment replaces the buffer, and above must then be set anew.
            level = halved(above, width, height, halfWidth, halfHeight);
            above = level.data();
            width = halfWidth;
            height = halfHeight;
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void sampleSmoothly(std::uint32_t texture)
{
    std::vector<std::uint8_t> level;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // When nothing can be read, level stays empty and the call below gets null: it makes no chain
    // and sets only the filters.
    readTexturePixels(texture, level, width, height);
    sampleSmoothly(texture, level.empty() ? nullptr : level.data(), width, height);
}

// The two images are loaded and uploaded one after the other, and a failure of one does not stop
// the other. slot must be a valid index of both arrays.
void loadTexturePair(const std::string& colourName, CCSprite& sprite, const std::string& secondName, int slot)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::shared_ptr<sf::Image> image = loadImageFile(colourName, width, height);
    uploadTexture(sprite.textures[slot], *image, TextureWrap::clamp);
    image = loadImageFile(secondName, width, height);
    uploadTexture(sprite.bumpTextures[slot], *image, TextureWrap::clamp);
}

void loadTexture(const std::string& name, CCSprite& sprite, int slot)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::shared_ptr<sf::Image> image = loadImageFile(name, width, height);
    uploadTexture(sprite.textures[slot], *image, TextureWrap::clamp);
    // Copies the texture name as it is now. Loading the empty texture again later would delete
    // that name and leave this slot holding the old one.
    sprite.bumpTextures[slot] = sprite.emptyTexture;
}

void loadEmptyTexture(CCSprite& sprite)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::shared_ptr<sf::Image> image = loadImageFile(emptyImageName, width, height);
    uploadTexture(sprite.emptyTexture, *image, TextureWrap::clamp);
}
