#pragma once

#include "render/sprite.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>
#include <vector>

// A render context on the test window with its quad built, in a working directory of its
// own whose Resources folder starts empty. The frame starts black, blending off, no
// program in use.
class RenderTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        std::filesystem::create_directory(resources);
        glViewport(0, 0, 800, 600);
        glDisable(GL_BLEND);
        glUseProgram(0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        sprite.buildQuad(800, 600);
    }

    // An image file of the fixture's Resources folder, by its name with extension.
    void writeResource(const std::string& fileName, int width, int height, Rgba colour)
    {
        writeSolidImage(resources + "/" + fileName, width, height, colour);
    }

    // An image in memory, rows from the top, for uploads that need no file.
    static sf::Image imageOf(int width, int height, const std::vector<Rgba>& pixels)
    {
        std::vector<std::uint8_t> bytes;
        for (const Rgba& pixel : pixels)
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        sf::Image image;
        image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), bytes.data());
        return image;
    }

    // The pixels of a whole texture as the driver holds them, rows from the top.
    static std::vector<std::uint8_t> textureBytes(GLuint texture, int& width, int& height)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (!bytes.empty())
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return bytes;
    }

    // The texel at the top left of a texture; all zero for an empty one.
    static Rgba firstTexel(GLuint texture)
    {
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> bytes = textureBytes(texture, width, height);
        if (bytes.empty())
            return Rgba{};
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    TempFolder folder;
    ScopedWorkingDirectory insideFolder{folder.path()};
    const std::string resources = folder.file("Resources");
    CCSprite sprite{nullptr};
};
