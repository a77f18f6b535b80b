/*
 * Shares one window and its OpenGL context among the test suites: the first suite to run makes it,
 * and a static pointer inside a function keeps it until the program ends. SetUpTestSuite must run
 * before SetUp, which makes the context current for the pixel and texture helpers. The two image
 * writers work in memory and on disk only.
 */
#include "support/gl_test.h"

#include "render/textures.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

namespace {

std::unique_ptr<sf::RenderWindow>& sharedWindow()
{
    static std::unique_ptr<sf::RenderWindow> window;
    return window;
}

} // namespace

void GlTest::SetUpTestSuite()
{
    auto& shared = sharedWindow();
    // Later suites find the window already made and keep using it.
    if (shared)
        return;
    shared = std::make_unique<sf::RenderWindow>(
        sf::VideoMode(800, 600), "Quillmoor test", sf::Style::Titlebar, sf::ContextSettings(24, 8, 0, 2, 1));
    // glewInit needs a current context, which making the window has just provided.
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK)) << "the tests need a display with OpenGL";
}

void GlTest::SetUp()
{
    ASSERT_TRUE(sharedWindow()) << "no OpenGL context";
    sharedWindow()->setActive(true);
}

sf::RenderWindow& GlTest::window()
{
    return *sharedWindow();
}

Rgba GlTest::pixelAt(int x, int y)
{
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

std::vector<std::uint8_t> GlTest::pixelsIn(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Packs rows without padding, to fit the buffer: at an alignment of 8, a 12-byte row of 3
    // pixels would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GlTest::writeImage(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
    // A failed save ends only this function; the calling test goes on.
    ASSERT_TRUE(image.saveToFile(path)) << path;
}

void GlTest::writeSolidImage(const std::string& path, int width, int height, Rgba colour)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), colour.begin(), colour.end());
    writeImage(path, width, height, rgba);
}

void GlTest::fillTexture(std::uint32_t& texture, Rgba colour)
{
    sf::Image image;
    image.create(4, 4, sf::Color(colour[0], colour[1], colour[2], colour[3]));
    uploadTexture(texture, image, TextureWrap::clamp);
}
