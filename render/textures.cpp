#include "render/textures.h"

#include "platform/file_stream.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/quiet_errors.h"
#include "render/sprite.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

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
    if (!std::filesystem::exists(filesystemPath(png), ignored) && std::filesystem::exists(filesystemPath(tga), ignored))
        return tga;
    return png;
}

bool loadUsableImage(sf::Image& image, const std::string& path)
{
    FileStream file;
    if (!file.open(path, fileLimits::image)) {
        if (!file.damage().empty())
            reportDamagedFile(path, file.damage());
        return false;
    }
    if (!image.loadFromStream(file))
        return false;
    const sf::Vector2u size = image.getSize();
    const int maxSide = maxTextureSide();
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
        loaded = loadUsableImage(*image, resourcePath(name + ".png"))
            || loadUsableImage(*image, resourcePath(name + ".tga"));
    }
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
    glDeleteTextures(1, &field);
    field = 0;
    glGenTextures(1, &field);
    glBindTexture(GL_TEXTURE_2D, field);

    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const GLint wrapMode = wrap == TextureWrap::mirroredRepeat ? GL_MIRRORED_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);

    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
}

void sampleSmoothly(std::uint32_t texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint minification = GL_LINEAR;
    if (glGenerateMipmap != nullptr) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minification = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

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
    sprite.bumpTextures[slot] = sprite.emptyTexture;
}

void loadEmptyTexture(CCSprite& sprite)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::shared_ptr<sf::Image> image = loadImageFile(emptyImageName, width, height);
    uploadTexture(sprite.emptyTexture, *image, TextureWrap::clamp);
}
