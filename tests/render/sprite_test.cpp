/*
 * Draws a textured quad into an 800 by 600 window and reads pixels and GL state back, to check
 * where the quad lands, which part of the texture it shows and what the draw leaves behind.
 * QuadDrawing prepares the plain program and a white one-texel slot; a test may refill the slot or
 * change the uniforms, then draws and looks at single pixels or at the bounding box from
 * litPixels. That box depends on the black frame the base fixture clears. Uniform setters reach
 * the program in use, so useProgram has to come before them.
 */
#include "render/shaders.h"
#include "render/textures.h"
#include "render_test.h"

#include <array>
#include <cmath>
#include <ostream>

namespace {

const Rgba white{255, 255, 255, 255};
const Rgba black{0, 0, 0, 255};
const Rgba red{255, 0, 0, 255};
const Rgba green{0, 255, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba yellow{255, 255, 0, 255};

const int testSlot = 7;

// The pixels a draw lit: its bounding box and how many there are.
struct Coverage {
    // The limits start inside out, so the first lit pixel replaces all four. With nothing lit they
    // keep these values, and count is the field to test for an empty frame.
    int left = 800;
    int right = -1;
    int bottom = 600;
    int top = -1;
    int count = 0;
};

Coverage litPixels(const std::vector<std::uint8_t>& frame)
{
    Coverage lit;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Four bytes per pixel, 800 pixels per row, rows from the bottom: pixel (100, 2)
            // starts at byte (2 * 800 + 100) * 4 = 6800.
            const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * 800 + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.bottom = std::min(lit.bottom, y);
            lit.top = std::max(lit.top, y);
        }
    }
    return lit;
}

// The quad drawn with the plain program, the one the signs and the ship use.
class QuadDrawing : public RenderTest {
protected:
    // The base SetUp comes first, since building a program needs its context and sprite. The
    // texture transform is a uniform, so it is set after useProgram. A failed assertion here keeps
    // the test body from running.
    void SetUp() override
    {
        RenderTest::SetUp();
        buildProgram(vertexShaderSource, sprite, plainFragmentShaderSource, plainProgram);
        ASSERT_TRUE(recorder.messages.empty());
        sprite.useProgram(plainProgram);
        sprite.setTexTransform(0, 0, 1, 1);
        fillSlot(testSlot, 1, 1, {white});
    }

    // Fills both textures of a slot, the bump one with a single black texel. pixels must hold
    // width * height entries, row by row from the top, because imageOf hands over a bare pointer
    // that is read to that length.
    void fillSlot(int slot, int width, int height, const std::vector<Rgba>& pixels)
    {
        uploadTexture(sprite.textures[slot], imageOf(width, height, pixels), TextureWrap::clamp);
        uploadTexture(sprite.bumpTextures[slot], imageOf(1, 1, {black}), TextureWrap::clamp);
    }

    static Coverage frameCoverage() { return litPixels(pixelsIn(0, 0, 800, 600)); }
};

// The square is 600 pixels wide in a window of 800, which leaves (800 - 600) / 2 = 100 columns on
// either side. The full count shows that there are no holes, for instance along the diagonal.
TEST_F(QuadDrawing, unitScaleCoversTheCentredSquareExactly)
{
    sprite.drawQuad(testSlot, 0, 0, 1, 1);

    const Coverage lit = frameCoverage();
    EXPECT_EQ(lit.left, 100);
    EXPECT_EQ(lit.right, 699);
    EXPECT_EQ(lit.bottom, 0);
    EXPECT_EQ(lit.top, 599);
    EXPECT_EQ(lit.count, 600 * 600);
}

struct Placement {
    const char* name;
    float x, y, scaleX, scaleY;
    // The expected lit rectangle, window pixels from the bottom-left.
    int left, bottom, width, height;
};

void PrintTo(const Placement& row, std::ostream* out)
{
    *out << row.name;
}

// Positions run from -1 to 1 across the window, scales are fractions of the 600-pixel square. For
// shipScaleOffCentre the centre is 400 + 0.5 * 400 = 600 and 300 - 0.25 * 300 = 225; half of 48
// less gives left 576 and bottom 201.
const Placement placements[] = {
    // 0.08 of the 600-pixel square is 48 pixels, centred on the position.
    {"shipScaleAtTheCentre", 0, 0, 0.08f, 0.08f, 376, 276, 48, 48},
    {"shipScaleOffCentre", 0.5f, -0.25f, 0.08f, 0.08f, 576, 201, 48, 48},
    {"negativeScaleStaysCentred", 0.5f, -0.25f, -0.08f, -0.08f, 576, 201, 48, 48},
    {"borderStripShape", -0.25f, 0.5f, 0.5f, 0.25f, 150, 375, 300, 150},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from QuadDrawing.
class QuadPlacement : public QuadDrawing, public ::testing::WithParamInterface<Placement> {};

TEST_P(QuadPlacement, landsAtScaleTimesVertexPlusPosition)
{
    const Placement& row = GetParam();
    sprite.drawQuad(testSlot, row.x, row.y, row.scaleX, row.scaleY);

    const Coverage lit = frameCoverage();
    EXPECT_EQ(lit.left, row.left);
    EXPECT_EQ(lit.bottom, row.bottom);
    EXPECT_EQ(lit.right - lit.left + 1, row.width);
    EXPECT_EQ(lit.top - lit.bottom + 1, row.height);
    EXPECT_EQ(lit.count, row.width * row.height);
}

INSTANTIATE_TEST_SUITE_P(Positions, QuadPlacement, ::testing::ValuesIn(placements),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

TEST_F(QuadDrawing, aNegativeScaleMirrorsTheImageAboutTheCentre)
{
    // Top row red, green; bottom row blue, yellow.
    fillSlot(testSlot, 2, 2, {red, green, blue, yellow});

    sprite.drawQuad(testSlot, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(250, 450), red) << "upright: the first row at the top";
    EXPECT_EQ(pixelAt(550, 450), green);
    EXPECT_EQ(pixelAt(250, 150), blue);

    // Without the clear, a mirrored quad that failed to draw would leave the previous image to be
    // read.
    glClear(GL_COLOR_BUFFER_BIT);
    sprite.drawQuad(testSlot, 0, 0, -1, 1);
    EXPECT_EQ(pixelAt(250, 450), green) << "mirrored left to right";
    EXPECT_EQ(pixelAt(550, 450), red);

    glClear(GL_COLOR_BUFFER_BIT);
    sprite.drawQuad(testSlot, 0, 0, -1, -1);
    EXPECT_EQ(pixelAt(250, 450), yellow) << "mirrored both ways";
    EXPECT_EQ(pixelAt(550, 150), red);
}

// Flags a model-view matrix holding an infinity or a NaN: the whole window turns red
// instead of green. The quad's own position is ignored so the probe always covers it.
const char* const matrixProbeVertex
    = "#version 330 compatibility\n"
      "flat out int broken;"
      "void main(){"
      "  broken = 0;"
      "  for (int c = 0; c < 4; ++c) for (int r = 0; r < 4; ++r)"
      "    if ((floatBitsToUint(gl_ModelViewMatrix[c][r]) & 0x7f800000u) == 0x7f800000u) broken = 1;"
      "  gl_Position = vec4(gl_Vertex.x / 0.75, gl_Vertex.y, 0.0, 1.0);"
      "}";
const char* const matrixProbeFragment = "#version 330 compatibility\n"
                                        "flat in int broken;"
                                        "void main(){ gl_FragColor = broken == 1 ? vec4(1,0,0,1) : vec4(0,1,0,1); }";

// Scales whose reciprocal is not a finite float. Zero has none, and -1e-39 is small enough that
// its reciprocal, -1e39, goes past the float limit of about 3.4e38 and becomes infinite.
struct DegenerateScale {
    const char* name;
    float scaleX, scaleY;
};

void PrintTo(const DegenerateScale& row, std::ostream* out)
{
    *out << row.name;
}

class DegenerateQuad : public QuadDrawing, public ::testing::WithParamInterface<DegenerateScale> {};

TEST_P(DegenerateQuad, drawsNothingAndKeepsTheMatrixFinite)
{
    const DegenerateScale& row = GetParam();
    sprite.drawQuad(testSlot, 0.3f, -0.2f, row.scaleX, row.scaleY);
    EXPECT_EQ(frameCoverage().count, 0);

    // An empty frame cannot tell a skipped quad from a broken matrix, so the same placement is
    // drawn again with a shader that reports on the matrix. The probe's slot holds no image, which
    // does not matter as its shader samples none.
    CCSprite probe;
    probe.buildQuad(800, 600);
    buildProgram(matrixProbeVertex, probe, matrixProbeFragment, 0);
    ASSERT_TRUE(recorder.messages.empty()) << recorder.messages[0].text;
    probe.useProgram(0);
    probe.drawQuad(testSlot, 0.3f, -0.2f, row.scaleX, row.scaleY);
    EXPECT_EQ(pixelAt(400, 300), green) << "the placement matrix held an infinity or a NaN";
}

INSTANTIATE_TEST_SUITE_P(Scales, DegenerateQuad,
    ::testing::Values(DegenerateScale{"zero", 0, 0}, DegenerateScale{"zeroWidth", 0, 1},
        DegenerateScale{"zeroHeight", 1, 0}, DegenerateScale{"tinyNegative", -1e-39f, -1e-39f}),
    [](const ::testing::TestParamInfo<DegenerateScale>& info) { return info.param.name; });

TEST_F(QuadDrawing, leavesUnitOneActiveNothingBoundAndTheArraysOff)
{
    // Both selectors start on the unit opposite to the one expected afterwards, so the checks pass
    // only if the draw itself sets them.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE1);
    sprite.drawQuad(testSlot, 0, 0, 1, 1);

    GLint value = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0) << "unit 1";
    // The binding query answers for the active unit, so unit 0 has to be selected before it is
    // asked.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0) << "unit 0";
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), sprite.texCoordBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), sprite.indexBuffer);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_FALSE(glIsEnabled(array)) << array;
    // A depth of 1 is the bottom of the stack: a matrix pushed for the draw has been popped again.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(QuadDrawing, withNoProgramSelectedNoUniformIsTouched)
{
    // The plain program stays in use behind the render context's back, with values the
    // draw and the transform must leave alone.
    const GLuint program = sprite.programs[plainProgram];
    glUniform1i(glGetUniformLocation(program, "myTexture1"), 5);
    glUniform2f(glGetUniformLocation(program, "texScale"), 2, 3);
    glUniform2f(glGetUniformLocation(program, "texOffset"), 0.25f, 0.5f);
    glUniform1f(glGetUniformLocation(program, "alpha"), 0.75f);
    // Changes the sprite's record alone. GL still has the program in use, so a stray uniform call
    // would succeed and show up as a changed value below.
    sprite.currentProgram = -1;

    sprite.drawQuad(testSlot, 0, 0, 1, 1);
    sprite.setTexTransform(9, 9, 9, 9);
    sprite.setAlpha(0.125f);

    GLint sampler = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "myTexture1"), &sampler);
    EXPECT_EQ(sampler, 5);
    GLfloat pair[2] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "texScale"), pair);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], 3);
    glGetUniformfv(program, glGetUniformLocation(program, "texOffset"), pair);
    EXPECT_EQ(pair[0], 0.25f);
    EXPECT_EQ(pair[1], 0.5f);
    GLfloat alpha = 0;
    glGetUniformfv(program, glGetUniformLocation(program, "alpha"), &alpha);
    EXPECT_EQ(alpha, 0.75f);

    // And with no program in use at all, drawing sets nothing that would be an error.
    glUseProgram(0);
    // Setting a uniform with no program in use raises GL_INVALID_OPERATION, so the error check at
    // the end would catch such a call.
    sprite.drawQuad(testSlot, 0, 0, 1, 1);
    sprite.setTexTransform(1, 1, 1, 1);
    sprite.setAlpha(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A 4 by 4 texture whose texel (column, row) has red 60 * column + 15 and green 60 * row
// + 15, rows from the top of the image.
std::vector<Rgba> gridTexels()
{
    // The channel values are 15, 75, 135 and 195, far enough apart that a wrong or blended texel
    // is easy to tell.
    std::vector<Rgba> texels;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            texels.push_back({std::uint8_t(60 * column + 15), std::uint8_t(60 * row + 15), 0, 255});
    }
    return texels;
}

struct PanZoom {
    const char* name;
    float offsetX, offsetY, scaleX, scaleY;
    // The texel seen at each cell of a 4 by 4 grid over the quad, [row from top][column].
    std::array<std::array<std::array<int, 2>, 4>, 4> seen;
};

void PrintTo(const PanZoom& row, std::ostream* out)
{
    *out << row.name;
}

using Cell = std::array<int, 2>;
// A texture coordinate is the quad coordinate divided by the scale, plus the offset, counted from
// the top left. In quarterFromTheOffset, columns run from 0.25 to 0.25 + 1/4 = 0.5, which is texel
// column 1, and rows from 0.5 to 0.75, which is row 2. In rightHalfOfTheSecondRow, columns run
// from 0.5 to 1, so two grid cells share a texel.
const PanZoom panZooms[] = {
    {"wholeTexture", 0, 0, 1, 1,
        {{{Cell{0, 0}, Cell{1, 0}, Cell{2, 0}, Cell{3, 0}}, {Cell{0, 1}, Cell{1, 1}, Cell{2, 1}, Cell{3, 1}},
            {Cell{0, 2}, Cell{1, 2}, Cell{2, 2}, Cell{3, 2}}, {Cell{0, 3}, Cell{1, 3}, Cell{2, 3}, Cell{3, 3}}}}},
    // The play view: a quarter of the texture each way, from the offset on.
    {"quarterFromTheOffset", 0.25f, 0.5f, 4, 4,
        {{{Cell{1, 2}, Cell{1, 2}, Cell{1, 2}, Cell{1, 2}}, {Cell{1, 2}, Cell{1, 2}, Cell{1, 2}, Cell{1, 2}},
            {Cell{1, 2}, Cell{1, 2}, Cell{1, 2}, Cell{1, 2}}, {Cell{1, 2}, Cell{1, 2}, Cell{1, 2}, Cell{1, 2}}}}},
    {"rightHalfOfTheSecondRow", 0.5f, 0.25f, 2, 4,
        {{{Cell{2, 1}, Cell{2, 1}, Cell{3, 1}, Cell{3, 1}}, {Cell{2, 1}, Cell{2, 1}, Cell{3, 1}, Cell{3, 1}},
            {Cell{2, 1}, Cell{2, 1}, Cell{3, 1}, Cell{3, 1}}, {Cell{2, 1}, Cell{2, 1}, Cell{3, 1}, Cell{3, 1}}}}},
};

class TexturePanZoom : public QuadDrawing, public ::testing::WithParamInterface<PanZoom> {};

TEST_P(TexturePanZoom, showsTheTextureDividedByScalePlusOffset)
{
    const PanZoom& row = GetParam();
    fillSlot(testSlot, 4, 4, gridTexels());
    sprite.setTexTransform(row.offsetX, row.offsetY, row.scaleX, row.scaleY);
    sprite.drawQuad(testSlot, 0, 0, 1, 1);

    for (int gridRow = 0; gridRow < 4; ++gridRow) {
        for (int gridColumn = 0; gridColumn < 4; ++gridColumn) {
            // The middle of the grid cell, window rows counted from the bottom.
            const Rgba pixel = pixelAt(100 + 150 * gridColumn + 75, 599 - (150 * gridRow + 75));
            const Cell texel = row.seen[gridRow][gridColumn];
            // Exact equality also demands nearest-texel sampling. Zoomed in, the cell middles lie
            // away from the texel centres, and linear filtering would mix in a neighbour.
            EXPECT_EQ(pixel[0], 60 * texel[0] + 15) << "cell " << gridColumn << "," << gridRow;
            EXPECT_EQ(pixel[1], 60 * texel[1] + 15) << "cell " << gridColumn << "," << gridRow;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, TexturePanZoom, ::testing::ValuesIn(panZooms),
    [](const ::testing::TestParamInfo<PanZoom>& info) { return info.param.name; });

TEST_F(QuadDrawing, useProgramSelectsAndSetAlphaReachesOnlyTheProgramInUse)
{
    buildProgram(vertexShaderSource, sprite, litFragmentShaderSource, litProgram);
    sprite.useProgram(plainProgram);
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(static_cast<GLuint>(inUse), sprite.programs[plainProgram]);
    EXPECT_EQ(sprite.currentProgram, plainProgram);

    // Alpha is stored per program: 0.25 goes to the plain one and 0.5 to the lit one, and both are
    // read back after the switch.
    sprite.setAlpha(0.25f);
    sprite.useProgram(litProgram);
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(static_cast<GLuint>(inUse), sprite.programs[litProgram]);
    EXPECT_EQ(sprite.currentProgram, litProgram);
    sprite.setAlpha(0.5f);

    GLfloat alpha = 0;
    glGetUniformfv(sprite.programs[plainProgram], glGetUniformLocation(sprite.programs[plainProgram], "alpha"), &alpha);
    EXPECT_EQ(alpha, 0.25f);
    glGetUniformfv(sprite.programs[litProgram], glGetUniformLocation(sprite.programs[litProgram], "alpha"), &alpha);
    EXPECT_EQ(alpha, 0.5f);

    // What the alpha means on screen: a white quad at a quarter over black.
    sprite.useProgram(plainProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite.drawQuad(testSlot, 0, 0, 1, 1);
    glDisable(GL_BLEND);
    // The plain program kept its 0.25, so white gives 255 * 0.25 = 63.75 and the black behind it
    // adds nothing. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(pixelAt(400, 300)[0], 64, 1);
}

} // namespace
