#include "render/sprite.h"

#include "render/status_text.h"

#include <GL/glew.h>

#include <cstring>

namespace {

// Vertex order top-left, bottom-left, bottom-right, top-right; the strip visits them as
// top-left, bottom-left, top-right, bottom-right. Texture row 0 is at the top so images
// stand upright.
const std::uint8_t quadColorValues[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
const std::uint8_t quadIndexValues[4] = {0, 1, 3, 2};
const float quadTexCoordValues[8] = {0, 0, 0, 1, 1, 1, 1, 0};

void uploadBuffer(GLenum target, GLuint buffer, GLsizeiptr size, const void* data)
{
    glBindBuffer(target, buffer);
    glBufferData(target, size, data, GL_STATIC_DRAW);
    glBindBuffer(target, 0);
}

void setSampler(GLuint program, const char* name, GLint unit)
{
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0)
        glUniform1i(location, unit);
}

} // namespace

void CCSprite::drawQuad(int slot, float x, float y, float scaleX, float scaleY)
{
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), nullptr);

    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 4, nullptr);

    // Only unit 0 gets coordinates; both samplers read them.
    glClientActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 2 * sizeof(float), nullptr);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[slot]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bumpTextures[slot]);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    // Translate, then scale: a vertex v lands at scale * v + (x, y) with no division, so a
    // zero scale collapses the quad to its centre instead of filling the matrix with NaN.
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(scaleX, scaleY, 1);

    if (currentProgram >= 0) {
        const GLuint program = programs[currentProgram];
        setSampler(program, "myTexture1", 0);
        setSampler(program, "myTexture2", 1);
    }

    glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, nullptr);
    glPopMatrix();

    // Unit 1 stays active: whoever binds textures next selects its unit first.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CCSprite::setTexTransform(float offsetX, float offsetY, float scaleX, float scaleY)
{
    if (currentProgram < 0)
        return;
    const GLuint program = programs[currentProgram];
    glUniform2f(glGetUniformLocation(program, "texScale"), scaleX, scaleY);
    glUniform2f(glGetUniformLocation(program, "texOffset"), offsetX, offsetY);
}

void CCSprite::useProgram(int index)
{
    if (index < 0) {
        glUseProgram(0);
        currentProgram = -1;
        return;
    }
    glUseProgram(programs[index]);
    currentProgram = index;
}

void CCSprite::setAlpha(float value)
{
    if (currentProgram < 0)
        return;
    const GLint location = glGetUniformLocation(programs[currentProgram], "alpha");
    if (location >= 0)
        glUniform1f(location, value);
}

void CCSprite::showStatusText(const char* text)
{
    if (!nativeWindow)
        return;
    paintTextLine(*nativeWindow, text ? text : "", TextPlacement::centre);
}

void CCSprite::buildQuad(double width, double height)
{
    // The quad is as high as the window and as wide in pixels, so it is square on screen.
    const auto r = static_cast<float>(height / width);
    const float positions[12] = {-r, 1, 0, -r, -1, 0, r, -1, 0, r, 1, 0};
    std::memcpy(quadPositions, positions, sizeof quadPositions);
    std::memcpy(quadColors, quadColorValues, sizeof quadColors);
    std::memcpy(quadIndices, quadIndexValues, sizeof quadIndices);
    std::memcpy(quadTexCoords, quadTexCoordValues, sizeof quadTexCoords);

    glGenBuffers(1, &positionBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &colorBuffer);
    glGenBuffers(1, &texCoordBuffer);
    uploadBuffer(GL_ARRAY_BUFFER, positionBuffer, sizeof quadPositions, quadPositions);
    uploadBuffer(GL_ARRAY_BUFFER, colorBuffer, sizeof quadColors, quadColors);
    uploadBuffer(GL_ARRAY_BUFFER, texCoordBuffer, sizeof quadTexCoords, quadTexCoords);
    uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer, sizeof quadIndices, quadIndices);
}
