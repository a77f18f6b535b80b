/*
 * Paints status lines through paintTextLine and CCSprite and judges them by the pixels left in the
 * window, not by inspecting how they were drawn. The StatusText fixture supplies two kinds of
 * evidence: inkOnScreen() scans the frame into an InkBox, and an installed observer collects the
 * reported strings in observed. Tests first set up GL state, then paint, then measure the ink's
 * position, size and colour. One test also snapshots the GL state through readState() on both
 * sides of a paint and compares the snapshots entry by entry.
 */
#include "render/status_text.h"

#include "render/sprite.h"
#include "support/gl_test.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>

#include <string>
#include <vector>

// The status line is read back from the frame it showed: llvmpipe keeps the back buffer's
// pixels after a swap, and the reads below come from the back buffer.

namespace {

// Both the pixel scan and the expected positions come from this size, so they hold only while
// window() is 800 by 600.
const int windowWidth = 800;
const int windowHeight = 600;

// Where the text's pixels are, in window pixels counted from the bottom-left.
struct InkBox {
    // The edges start inside out so that the first ink pixel replaces all four through min and
    // max. Without ink they stay at 800, -1, 600 and -1 and describe no real box.
    int left = windowWidth;
    int right = -1;
    int bottom = windowHeight;
    int top = -1;
    int inkPixels = 0;
    // Ink whose red, green and blue differ. Grey pixels at the smoothed edges of white glyphs are
    // not counted.
    int colouredPixels = 0;
    // Taken from the red channel alone, which speaks for all three channels only when
    // colouredPixels is 0.
    int brightest = 0;
    bool empty() const { return inkPixels == 0; }
    // right is the last ink column itself, hence the + 1: columns 390 to 409 give (390 + 409 + 1)
    // / 2 = 400, the middle of 800. An empty box gives 400 too, so a centring check means
    // something only once empty() is ruled out.
    float centreX() const { return (left + right + 1) / 2.0f; }
    float centreY() const { return (bottom + top + 1) / 2.0f; }
};

class StatusText : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The lambda captures this, so it must not stay installed after the fixture is gone; the
        // observer it displaces is kept for TearDown to put back.
        previousObserver = setStatusLineObserver([this](const std::string& text) { observed.push_back(text); });
    }
    void TearDown() override { setStatusLineObserver(previousObserver); }

    static InkBox inkOnScreen()
    {
        glReadBuffer(GL_BACK);
        const std::vector<std::uint8_t> pixels = pixelsIn(0, 0, windowWidth, windowHeight);
        InkBox box;
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                // Four bytes per pixel, rows packed without gaps, bottom row first: x 2, y 1
                // starts at byte (800 + 2) * 4 = 3208.
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * windowWidth + x) * 4];
                // Everything not exactly black counts as ink, whatever its alpha. The measurements
                // therefore depend on the painter having blackened the rest of the window.
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue;
                ++box.inkPixels;
                if (p[0] != p[1] || p[1] != p[2])
                    ++box.colouredPixels;
                box.brightest = std::max<int>(box.brightest, p[0]);
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
        return box;
    }

    std::vector<std::string> observed;
    StatusLineObserver previousObserver;
};

TEST_F(StatusText, aCentredLineIsWhiteOnBlackInTheMiddleOfTheWindow)
{
    // A background with three different channels makes leftovers visible: any pixel the paint
    // fails to cover would count as coloured ink.
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    paintTextLine(window(), "Loading game data 1(23)", TextPlacement::centre);

    const InkBox ink = inkOnScreen();
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.colouredPixels, 0) << "only white text on black";
    EXPECT_EQ(ink.brightest, 255);
    EXPECT_NEAR(ink.centreX(), windowWidth / 2.0f, 1.5f);
    EXPECT_NEAR(ink.centreY(), windowHeight / 2.0f, 1.5f);
    EXPECT_GT(ink.right - ink.left, 100);
    EXPECT_LT(ink.top - ink.bottom, 30) << "one line";
    // Comparing the whole vector also proves that the text was reported once, not once per buffer
    // or pass.
    EXPECT_EQ(observed, std::vector<std::string>{"Loading game data 1(23)"});
}

TEST_F(StatusText, theLoadingLineSitsOnTheTopLine)
{
    paintTextLine(window(), "Loading game....", TextPlacement::topCentre);

    const InkBox ink = inkOnScreen();
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.centreX(), windowWidth / 2.0f, 1.5f);
    // Rows count from the bottom, so the highest is 599 and the topmost ink must lie in row 590 or
    // above.
    EXPECT_GE(ink.top, windowHeight - 10) << "starts just below the top edge";
    EXPECT_LT(ink.top - ink.bottom, 30);
}

struct LineCase {
    const char* name;
    std::string text;
    bool expectInk;
    // Set for text wider than the window. Its ink has to reach both sides, which shows that it was
    // cut left and right and not shrunk or wrapped.
    bool expectFullWidth;
};

// GoogleTest finds this by argument type and prints the row's name in failure messages in place of
// its raw bytes.
void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.name;
}

class StatusTextLines : public StatusText, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StatusTextLines, staysOneLineCentredAndCutAtTheSides)
{
    const LineCase& row = GetParam();
    paintTextLine(window(), row.text, TextPlacement::centre);

    const InkBox ink = inkOnScreen();
    EXPECT_EQ(!ink.empty(), row.expectInk);
    // With no ink the box keeps its starting values, so the position checks below would be
    // meaningless.
    if (ink.empty())
        return;
    EXPECT_LT(ink.top - ink.bottom, 30) << "one line";
    EXPECT_NEAR(ink.centreY(), windowHeight / 2.0f, 4.0f);
    if (row.expectFullWidth) {
        // A few columns of slack allow for the blank margin of a glyph at the cut: ink must start
        // by column 2 and run to at least column 797.
        EXPECT_LE(ink.left, 2);
        EXPECT_GE(ink.right, windowWidth - 3);
    } else {
        EXPECT_NEAR(ink.centreX(), windowWidth / 2.0f, 1.5f);
    }
}

// The name generator feeds the test names, so each name must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StatusTextLines,
    ::testing::Values(LineCase{"empty", "", false, false},
        LineCase{"lineBreaksDoNotBreak", "first line\nsecond line", true, false},
        LineCase{"widerThanTheWindow", std::string(40, 'W') + std::string(40, 'M'), true, true}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The state a frame of the game may have set when a line is painted, as the integers the
// driver reports.
struct StateQuery {
    const char* name;
    GLenum query;
    // How many integers the query writes; readState() has room for four, so a larger count needs a
    // larger buffer there.
    int count;
};

// The order matters: position i here is position i in the vector from readState(), and the test
// uses it to name the entry that changed.
const StateQuery stateQueries[] = {
    {"active texture", GL_ACTIVE_TEXTURE, 1},
    {"client active texture", GL_CLIENT_ACTIVE_TEXTURE, 1},
    {"program", GL_CURRENT_PROGRAM, 1},
    {"array buffer", GL_ARRAY_BUFFER_BINDING, 1},
    {"element array buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING, 1},
    {"viewport", GL_VIEWPORT, 4},
    {"unpack row length", GL_UNPACK_ROW_LENGTH, 1},
    {"unpack alignment", GL_UNPACK_ALIGNMENT, 1},
    {"texture on the active unit", GL_TEXTURE_BINDING_2D, 1},
    {"blend", GL_BLEND, 1},
    {"blend source", GL_BLEND_SRC, 1},
    {"blend destination", GL_BLEND_DST, 1},
    {"alpha test", GL_ALPHA_TEST, 1},
    {"stencil test", GL_STENCIL_TEST, 1},
    {"scissor test", GL_SCISSOR_TEST, 1},
    {"colour mask", GL_COLOR_WRITEMASK, 4},
    {"matrix mode", GL_MATRIX_MODE, 1},
    {"model-view depth", GL_MODELVIEW_STACK_DEPTH, 1},
    {"projection depth", GL_PROJECTION_STACK_DEPTH, 1},
    {"texture matrix depth of the active unit", GL_TEXTURE_STACK_DEPTH, 1},
    {"vertex array", GL_VERTEX_ARRAY, 1},
    {"texture 2D on the active unit", GL_TEXTURE_2D, 1},
};

// Returns one vector per table entry, then one extra holding the texture bound on unit 0. It
// leaves unit 1 active whatever was active before, so it suits only callers that already work on
// unit 1.
std::vector<std::vector<GLint>> readState()
{
    std::vector<std::vector<GLint>> values;
    for (const StateQuery& entry : stateQueries) {
        std::vector<GLint> value(4, -12345);
        glGetIntegerv(entry.query, value.data());
        value.resize(static_cast<std::size_t>(entry.count));
        values.push_back(value);
    }
    // Read after the loop, because switching to unit 0 earlier would change the answers for the
    // active unit, its texture, its matrix depth and its GL_TEXTURE_2D switch.
    GLint unitZeroTexture = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &unitZeroTexture);
    glActiveTexture(GL_TEXTURE1);
    values.push_back({unitZeroTexture});
    return values;
}

TEST_F(StatusText, leavesTheGameStateAsItFoundIt)
{
    // A program in use, unit 1 active with a texture and a pushed texture matrix, buffers
    // bound, an odd viewport, the unpack settings of an image upload, stencil and scissor
    // tests on: none of it may change, and the line must still show.
    const GLuint program = glCreateProgram();
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const char* source = "void main(){ gl_Position = gl_Vertex; }";
    glShaderSource(vertexShader, 1, &source, nullptr);
    glCompileShader(vertexShader);
    glAttachShader(program, vertexShader);
    glLinkProgram(program);
    glUseProgram(program);

    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);

    GLuint textures[2] = {};
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    // Each texture unit has its own matrix stack, so this push lands on unit 1, which is active
    // here. The matching pop at the end needs unit 1 active as well.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glClientActiveTexture(GL_TEXTURE1);

    glViewport(13, 17, 301, 203);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 2048);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_STENCIL_TEST);
    // GL_NEVER rejects every fragment, the scissor leaves one corner pixel and the colour mask
    // drops green. A line drawn without overriding these would be invisible or tinted.
    glStencilFunc(GL_NEVER, 0, 0xff);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    // Empties the question of earlier errors: an error found after the paint cannot stem from this
    // setup.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const auto before = readState();
    paintTextLine(window(), "Loading game data 12(23)", TextPlacement::centre);
    const auto after = readState();

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (std::size_t i = 0; i < std::size(stateQueries); ++i)
        EXPECT_EQ(after[i], before[i]) << stateQueries[i].name;
    // The last entry has no row in stateQueries, so the loop does not reach it.
    EXPECT_EQ(after.back(), before.back()) << "texture on unit 0";

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const InkBox ink = inkOnScreen();
    EXPECT_GT(ink.inkPixels, 200) << "the line shows despite the game's stencil, scissor and colour mask";
    EXPECT_EQ(ink.colouredPixels, 0);
    EXPECT_NEAR(ink.centreX(), windowWidth / 2.0f, 1.5f);

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glUseProgram(0);
}

TEST_F(StatusText, theRenderContextPaintsOnItsWindowOnly)
{
    // Built without a window, this one must neither paint nor report. The later comparison with a
    // single string relies on observed still being empty here.
    CCSprite withoutWindow;
    withoutWindow.showStatusText("Loading game data 2(23)");
    EXPECT_TRUE(observed.empty());

    CCSprite withWindow(&window());
    withWindow.showStatusText("Loading game data 3(23)");
    EXPECT_EQ(observed, std::vector<std::string>{"Loading game data 3(23)"});
    const InkBox ink = inkOnScreen();
    EXPECT_NEAR(ink.centreY(), windowHeight / 2.0f, 1.5f);
}

} // namespace
