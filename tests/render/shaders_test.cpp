#include "render/shaders.h"
#include "render/textures.h"
#include "render_test.h"

namespace {

using ShaderPrograms = RenderTest;

GLint programStatus(GLuint program, GLenum status)
{
    GLint value = -1;
    glGetProgramiv(program, status, &value);
    return value;
}

GLfloat alphaOf(GLuint program)
{
    GLfloat alpha = -1;
    glGetUniformfv(program, glGetUniformLocation(program, "alpha"), &alpha);
    return alpha;
}

TEST_F(ShaderPrograms, bothProgramsBuildWithoutABoxAndStartFullyOpaque)
{
    buildProgram(vertexShaderSource, sprite, litFragmentShaderSource, litProgram);
    buildProgram(vertexShaderSource, sprite, plainFragmentShaderSource, plainProgram);

    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text;
    for (const int index : {litProgram, plainProgram}) {
        const GLuint program = sprite.programs[index];
        ASSERT_TRUE(glIsProgram(program)) << index;
        EXPECT_EQ(programStatus(program, GL_LINK_STATUS), GL_TRUE) << index;
        EXPECT_EQ(programStatus(program, GL_VALIDATE_STATUS), GL_TRUE) << index;
        EXPECT_EQ(alphaOf(program), 1.0f) << index;
        EXPECT_GE(glGetUniformLocation(program, "texScale"), 0) << index;
        EXPECT_GE(glGetUniformLocation(program, "texOffset"), 0) << index;
    }
    EXPECT_GE(glGetUniformLocation(sprite.programs[litProgram], "myTexture2"), 0);
    EXPECT_EQ(glGetUniformLocation(sprite.programs[plainProgram], "myTexture2"), -1);

    // The last build is left in use; which program draws is the caller's choice.
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(static_cast<GLuint>(inUse), sprite.programs[plainProgram]);
    EXPECT_EQ(sprite.currentProgram, -1);
}

TEST_F(ShaderPrograms, aBrokenSourceIsShownAndTheProgramIsStillStored)
{
    const char* const missingSemicolon = "void main(){ gl_FragColor = vec4(1.0) }";
    buildProgram(vertexShaderSource, sprite, missingSemicolon, plainProgram);

    ASSERT_FALSE(recorder.messages.empty());
    for (const RecordedMessage& message : recorder.messages) {
        EXPECT_EQ(message.caption, "Shader error!");
        EXPECT_FALSE(message.text.empty());
        EXPECT_EQ(message.text.find('\0'), std::string::npos) << "the log without its terminator";
    }
    EXPECT_NE(recorder.messages[0].text.find("error"), std::string::npos) << recorder.messages[0].text;
    EXPECT_TRUE(glIsProgram(sprite.programs[plainProgram]));
    EXPECT_EQ(programStatus(sprite.programs[plainProgram], GL_LINK_STATUS), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no error left for the window library to report";
}

// The lit program shows the cave at 1.5 times its brightness where the normal map does not
// face the light at (-0.25, 0), and brighter where it does, falling off with distance.
TEST_F(ShaderPrograms, theLitProgramLightsThroughTheNormalMapOnUnitOne)
{
    buildProgram(vertexShaderSource, sprite, litFragmentShaderSource, litProgram);
    sprite.useProgram(litProgram);
    sprite.setTexTransform(0, 0, 1, 1);
    const int slot = 3;
    uploadTexture(sprite.textures[slot], imageOf(1, 1, {{40, 40, 40, 255}}), TextureWrap::clamp);

    // Pointing straight out of the screen: no light reaches it sideways.
    uploadTexture(sprite.bumpTextures[slot], imageOf(1, 1, {{128, 128, 255, 255}}), TextureWrap::clamp);
    sprite.drawQuad(slot, 0, 0, 1, 1);
    EXPECT_NEAR(pixelAt(500, 300)[0], 60, 1);

    // Pointing left, towards the light half a screen unit away: attenuation 0.2976, so
    // 40 * (1.5 + 5 * 0.2976).
    uploadTexture(sprite.bumpTextures[slot], imageOf(1, 1, {{0, 128, 0, 255}}), TextureWrap::clamp);
    sprite.drawQuad(slot, 0, 0, 1, 1);
    EXPECT_NEAR(pixelAt(500, 300)[0], 120, 2);
    // Right of the light the same normal faces away from it.
    EXPECT_NEAR(pixelAt(150, 300)[0], 60, 1);
}

} // namespace
