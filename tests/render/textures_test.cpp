/*
 * Checks how pictures get from the Resources folder into textures: finding and decoding a file,
 * uploading its pixels, building a mipmap chain, and filling or replacing the texture slots of a
 * sprite. The first three are driven by tables, a row being one test, and the slot tests share a
 * fixture that writes its own small pictures. Results are read back from the driver or from a
 * drawn pixel, and the message recorder shows which boxes a failed load raised. Several checks
 * read whatever texture is bound at the time, so their order matters.
 */
#include "render/shaders.h"
#include "render/textures.h"
#include "render_test.h"

#include <ostream>

namespace {

// The two formats get different colours, so the first pixel alone tells which file was decoded.
const Rgba pngColour{200, 10, 10, 255};
const Rgba tgaColour{10, 200, 10, 255};
// The box for an image that did not load, naming the file the player is to put back.
RecordedMessage loadFailure(const std::string& file)
{
    return {"Img load failure", "Failed to load file\nResources/" + file};
}

using ImageFiles = RenderTest;

// The flags choose which files the test writes. A corrupt file takes the same name as the good one
// and would overwrite it, so no row sets both for one format.
struct FileCase {
    const char* name;
    bool png;
    bool tga;
    bool corruptPng;
    bool corruptTga;
    // What is decoded: 3 by 2 from the .png, 2 by 3 from the .tga, or nothing.
    int width, height;
    Rgba firstPixel;
    int boxes;
    // The file the box names.
    const char* named;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in a
// failure, instead of a dump of its bytes.
void PrintTo(const FileCase& row, std::ostream* out)
{
    *out << row.name;
}

// A fallback that succeeds raises no box. When nothing decodes there is one box, which names the
// .png, unless an undecodable .tga is the only file there. The sizes 3 by 2 and 2 by 3 also bring
// out a swapped width and height.
const FileCase fileCases[] = {
    {"onlyPng", true, false, false, false, 3, 2, pngColour, 0, ""},
    {"onlyTga", false, true, false, false, 2, 3, tgaColour, 0, ""},
    {"pngPreferredOverTga", true, true, false, false, 3, 2, pngColour, 0, ""},
    {"undecodablePngFallsBackToTga", false, true, true, false, 2, 3, tgaColour, 0, ""},
    {"neither", false, false, false, false, 0, 0, Rgba{}, 1, "ship6t.png"},
    {"onlyAnUndecodablePng", false, false, true, false, 0, 0, Rgba{}, 1, "ship6t.png"},
    {"onlyAnUndecodableTga", false, false, false, true, 0, 0, Rgba{}, 1, "ship6t.tga"},
    {"bothUndecodable", false, false, true, true, 0, 0, Rgba{}, 1, "ship6t.png"},
};

class ImageLookup : public RenderTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ImageLookup, findsThePngThenTheTgaAndReportsNeither)
{
    const FileCase& row = GetParam();
    if (row.png)
        writeResource("ship6t.png", 3, 2, pngColour);
    if (row.corruptPng)
        writeFile(resources + "/ship6t.png", "not an image at all");
    if (row.tga)
        writeResource("ship6t.tga", 2, 3, tgaColour);
    if (row.corruptTga)
        writeFile(resources + "/ship6t.tga", "no picture either");

    // Started at -1, so that the 0 expected after a failed load must have been written by the call
    // and not left over from here.
    std::int32_t width = -1;
    std::int32_t height = -1;
    const std::shared_ptr<sf::Image> image = loadImageFile("ship6t", width, height);

    // A failed load still gives an image, one of 0 by 0, so callers get a pointer they can use in
    // either case.
    ASSERT_TRUE(image);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
    EXPECT_EQ(image->getSize(), sf::Vector2u(row.width, row.height));
    // An empty image has no pixel at (0, 0), and getPixel does not check its range.
    if (row.width > 0) {
        const sf::Color first = image->getPixel(0, 0);
        EXPECT_EQ((Rgba{first.r, first.g, first.b, first.a}), row.firstPixel);
    }
    // The vector holds row.boxes copies of the message: none for a row with 0, so the empty name
    // in those rows is never compared.
    EXPECT_EQ(recorder.messages, std::vector<RecordedMessage>(row.boxes, loadFailure(row.named)));
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, ImageLookup, ::testing::ValuesIn(fileCases),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(ImageFiles, anImageLargerThanTheDriverTakesCountsAsNotLoaded)
{
    // The limit belongs to the driver, so the files are made to fit it: a side of exactly maxSide
    // must load, and one more must not. The other side is 1 to keep the pictures small.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    ASSERT_GT(maxSide, 0);
    writeResource("widest.png", maxSide, 1, pngColour);
    writeResource("tooWide.png", maxSide + 1, 1, pngColour);
    writeResource("tooHigh.png", 1, maxSide + 1, pngColour);

    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_EQ(loadImageFile("widest", width, height)->getSize(), sf::Vector2u(maxSide, 1));
    EXPECT_TRUE(recorder.messages.empty());

    for (const char* name : {"tooWide", "tooHigh"}) {
        const auto image = loadImageFile(name, width, height);
        EXPECT_EQ(image->getSize(), sf::Vector2u(0, 0)) << name;
        EXPECT_EQ(width, 0) << name;
        EXPECT_EQ(height, 0) << name;
    }
    // The boxes must come in the order of the loads, one for each file.
    const std::vector<RecordedMessage> bothNamed = {loadFailure("tooWide.png"), loadFailure("tooHigh.png")};
    EXPECT_EQ(recorder.messages, bothNamed);
}

struct UploadCase {
    const char* name;
    TextureWrap wrap;
    GLint expectedWrap;
};

void PrintTo(const UploadCase& row, std::ostream* out)
{
    *out << row.name;
}

class TextureUpload : public RenderTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(TextureUpload, keepsThePixelsExactlyWithFixedParameters)
{
    // Three pixels a row: rows are not a multiple of four bytes apart only with alignment 1.
    const std::vector<Rgba> pixels
        = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 24}};
    // The 24 bytes run from 1 to 24 without a repeat, so swapped rows, swapped channels or colours
    // multiplied by alpha would all show in the final comparison.
    const sf::Image image = imageOf(3, 2, pixels);
    std::uint32_t texture = 0;
    uploadTexture(texture, image, GetParam().wrap);

    ASSERT_NE(texture, 0u);
    GLint value = 0;
    // The parameter queries below read the bound texture, so they depend on the upload leaving it
    // bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture) << "left bound";
    // The upload leaves the row length at the image's width, here 3, and does not reset it to 0.
    // Code that uploads afterwards with another width has to set its own.
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 3);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glGetTexParameteriv(GL_TEXTURE_2D, filter, &value);
        EXPECT_EQ(value, GL_NEAREST);
    }
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glGetTexParameteriv(GL_TEXTURE_2D, axis, &value);
        EXPECT_EQ(value, GetParam().expectedWrap);
    }
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
    EXPECT_EQ(value, GL_RGBA8);
    // A level that was never defined reports a width of 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 0) << "no mipmaps";

    int width = 0;
    int height = 0;
    // Comes after the queries above because textureBytes leaves no texture bound.
    const std::vector<std::uint8_t> stored = textureBytes(texture, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(stored, std::vector<std::uint8_t>(image.getPixelsPtr(), image.getPixelsPtr() + 24));
}

INSTANTIATE_TEST_SUITE_P(Wraps, TextureUpload,
    ::testing::Values(UploadCase{"clamped", TextureWrap::clamp, GL_CLAMP},
        UploadCase{"mirrored", TextureWrap::mirroredRepeat, GL_MIRRORED_REPEAT}),
    [](const ::testing::TestParamInfo<UploadCase>& info) { return info.param.name; });

// A smoothly sampled texture's mipmap chain: every level down to one texel, each texel the
// rounded mean of the texels above it (two by two, three along an odd side), the first
// level left as it was, and the unpacking the game's uploads rely on put back.
struct ChainCase {
    const char* name;
    int width, height;
    std::vector<Rgba> pixels;
    // The second level and the last, a texel each.
    Rgba secondFirst;
    Rgba last;
    // Counts the first level too: 8 by 2 goes to 4 by 1, 2 by 1 and 1 by 1, which makes 4.
    int levels;
};

void PrintTo(const ChainCase& row, std::ostream* out)
{
    *out << row.name;
}

class SmoothChain : public RenderTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SmoothChain, eachLevelIsTheMeanOfTheOneAbove)
{
    const ChainCase& row = GetParam();
    const sf::Image image = imageOf(row.width, row.height, row.pixels);
    std::uint32_t texture = 0;
    uploadTexture(texture, image, TextureWrap::clamp);
    // Set after the upload, which writes the row length itself. No level in the table is 7 wide,
    // so finding 7 afterwards means the old value was restored, not left by one of the chain's own
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    sampleSmoothly(texture);

    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 7);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    int levels = 1;
    // The query overwrites width before each test, so the 1 it starts with is never looked at. The
    // loop stops at the first level with width 0: for 8 by 2, levels 1 to 3 are 4, 2 and 1 wide,
    // level 4 is missing, and levels ends at 4.
    for (GLint width = 1; glGetTexLevelParameteriv(GL_TEXTURE_2D, levels, GL_TEXTURE_WIDTH, &width), width > 0;)
        ++levels;
    EXPECT_EQ(levels, row.levels);
    // Reads a level of whichever texture is bound, so it relies on sampleSmoothly leaving this one
    // bound.
    auto texels = [](int level) {
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    };
    const std::vector<std::uint8_t> first = texels(0);
    EXPECT_EQ(first, std::vector<std::uint8_t>(image.getPixelsPtr(), image.getPixelsPtr() + first.size()));
    const std::vector<std::uint8_t> second = texels(1);
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ((Rgba{second[0], second[1], second[2], second[3]}), row.secondFirst);
    // In a chain of two levels this is the same texel as the second level's, which is why those
    // rows give one colour twice.
    const std::vector<std::uint8_t> last = texels(row.levels - 1);
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ((Rgba{last[0], last[1], last[2], last[3]}), row.last);
    glDeleteTextures(1, &texture);
}

// The loading makes the chain from the pixels it has just uploaded, not from the driver's copy
// read back: every level the same, byte for byte, the unpacking put back all the same.
TEST_P(SmoothChain, theChainFromThePixelsInHandIsTheChainReadBack)
{
    const ChainCase& row = GetParam();
    const sf::Image image = imageOf(row.width, row.height, row.pixels);
    std::uint32_t readBack = 0;
    std::uint32_t inHand = 0;
    uploadTexture(readBack, image, TextureWrap::clamp);
    sampleSmoothly(readBack);
    uploadTexture(inHand, image, TextureWrap::clamp);
    // Again a width that no level has, set after the upload so that it is the value to be
    // restored.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    sampleSmoothly(inHand, image.getPixelsPtr(), row.width, row.height);

    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 5);
    // Must be asked before texels runs, since that binds the textures it reads.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), inHand) << "left bound";
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    auto texels = [](std::uint32_t texture, int level) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!bytes.empty())
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    };
    // Goes one level past the last on purpose. Both chains should give no bytes there, so a level
    // too many in just one of them would show.
    for (int level = 0; level <= row.levels; ++level)
        EXPECT_EQ(texels(inHand, level), texels(readBack, level)) << "level " << level;
    glDeleteTextures(1, &readBack);
    glDeleteTextures(1, &inHand);
}

const Rgba white{255, 255, 255, 255};
const Rgba clear{0, 0, 0, 0};
// Each channel is averaged on its own, colours not weighted by alpha. In "square" the red is 255 /
// 4 = 63.75, rounded to 64, and the alpha 510 / 4 = 127.5, rounded to 128. In "oddRow" all three
// texels count: (30 + 60 + 91) / 3 = 60.33 gives 60, where the first two alone would give 45. The
// last two rows shrink one side while the other is already 1, and end on half white, 128.
INSTANTIATE_TEST_SUITE_P(Sizes, SmoothChain,
    ::testing::Values(
        ChainCase{"square", 2, 2, {white, clear, clear, {0, 0, 0, 255}}, {64, 64, 64, 128}, {64, 64, 64, 128}, 2},
        ChainCase{
            "oddRow", 3, 1, {{30, 0, 0, 255}, {60, 0, 0, 255}, {91, 0, 0, 255}}, {60, 0, 0, 255}, {60, 0, 0, 255}, 2},
        ChainCase{"tallAndNarrow", 1, 4, {white, white, clear, clear}, white, {128, 128, 128, 128}, 3},
        ChainCase{"wideAndShort", 8, 2,
            {white, white, white, white, clear, clear, clear, clear, white, white, white, white, clear, clear, clear,
                clear},
            white, {128, 128, 128, 128}, 4}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// Texture slots filled from a fixture Resources folder.
class TextureSlots : public RenderTest {
protected:
    // The base set-up comes first, as it makes the context and the Resources folder. The empty
    // texture is loaded last, once its file is there, and before any test fills a slot that shares
    // it.
    void SetUp() override
    {
        RenderTest::SetUp();
        writeResource("empty.png", 1, 1, emptyColour);
        writeResource("exit.png", 2, 2, exitColour);
        writeResource("ship6t.png", 2, 2, shipColour);
        writeResource("ship6_bmp.png", 2, 2, normalColour);
        loadEmptyTexture(sprite);
    }

    // Four different colours, so one texel tells which file a texture came from.
    static constexpr Rgba emptyColour{10, 200, 30, 255};
    static constexpr Rgba exitColour{250, 20, 20, 255};
    static constexpr Rgba shipColour{20, 20, 250, 255};
    static constexpr Rgba normalColour{128, 128, 255, 255};
};

TEST_F(TextureSlots, loadTexturePairFillsBothTexturesOfTheSlot)
{
    loadTexturePair("ship6t", sprite, "ship6_bmp", 1);

    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(firstTexel(sprite.textures[1]), shipColour);
    EXPECT_EQ(firstTexel(sprite.bumpTextures[1]), normalColour);
    EXPECT_NE(sprite.bumpTextures[1], sprite.emptyTexture);
}

TEST_F(TextureSlots, loadTextureSharesTheEmptyTextureAsTheSecond)
{
    ASSERT_NE(sprite.emptyTexture, 0u);
    EXPECT_EQ(firstTexel(sprite.emptyTexture), emptyColour);

    loadTexture("exit", sprite, 2);

    EXPECT_EQ(firstTexel(sprite.textures[2]), exitColour);
    EXPECT_EQ(sprite.bumpTextures[2], sprite.emptyTexture) << "the same name, not a copy";
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TextureSlots, aSlotFilledByLoadTextureDrawsTheEmptyTextureOnUnitOne)
{
    // Shows what the draw samples through myTexture2, which drawQuad points at unit 1.
    const char* const secondTextureOnly
        = "uniform sampler2D myTexture2;void main(){ gl_FragColor = texture2D(myTexture2, gl_TexCoord[0].st); }";
    // Stored as program 0 and then put in use by that index, in place of the game's own shaders.
    buildProgram(vertexShaderSource, sprite, secondTextureOnly, 0);
    ASSERT_TRUE(recorder.messages.empty()) << recorder.messages[0].text;
    sprite.useProgram(0);
    loadTexture("exit", sprite, 2);

    sprite.drawQuad(2, 0, 0, 1, 1);

    // The exit colour here would mean that the slot's first texture was sampled instead of its
    // second.
    EXPECT_EQ(pixelAt(400, 300), emptyColour);
}

TEST_F(TextureSlots, reloadingASlotReplacesItsTexturesAndDeletesTheOldOnes)
{
    loadTexturePair("ship6t", sprite, "ship6_bmp", 1);
    loadTexture("exit", sprite, 2);
    // The names are noted before the reload, which overwrites them in the sprite.
    const GLuint oldColour = sprite.textures[1];
    const GLuint oldSecond = sprite.bumpTextures[1];
    const GLuint oldExit = sprite.textures[2];

    loadTexturePair("ship6t", sprite, "ship6_bmp", 1);
    loadTexture("exit", sprite, 2);

    // OpenGL may hand out a deleted name again, and glIsTexture would then be true for it. So this
    // also asks that no replacement takes over an old name.
    for (const GLuint old : {oldColour, oldSecond, oldExit})
        EXPECT_FALSE(glIsTexture(old)) << old;
    for (const GLuint current : {sprite.textures[1], sprite.bumpTextures[1], sprite.textures[2]})
        EXPECT_TRUE(glIsTexture(current)) << current;
    // Slot 2 holds the shared texture as its second. Deleting it along with the slot's old picture
    // would break every other slot that shares it.
    EXPECT_TRUE(glIsTexture(sprite.emptyTexture)) << "the shared texture stays";
    EXPECT_EQ(sprite.bumpTextures[2], sprite.emptyTexture);
}

TEST_F(TextureSlots, aMissingImageIsReportedAndItsSlotDrawsBlack)
{
    buildProgram(vertexShaderSource, sprite, plainFragmentShaderSource, plainProgram);
    sprite.useProgram(plainProgram);
    sprite.setTexTransform(0, 0, 1, 1);
    // A good load comes first, so the failed one has a picture to replace: the slot must not go on
    // showing the old exit image.
    loadTexture("exit", sprite, 2);
    const GLuint before = sprite.textures[2];
    std::filesystem::remove(resources + "/exit.png");

    loadTexture("exit", sprite, 2);

    EXPECT_EQ(recorder.messages, std::vector<RecordedMessage>{loadFailure("exit.png")});
    EXPECT_NE(sprite.textures[2], before);
    EXPECT_TRUE(glIsTexture(sprite.textures[2]));
    // The fixture's frame is already black, so it is cleared to grey first. Black at the centre
    // then proves that the quad was drawn. The failed load gives a 0 by 0 image, and a texture
    // without texels is incomplete, which a shader samples as opaque black.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    sprite.drawQuad(2, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(400, 300), (Rgba{0, 0, 0, 255}));
}

} // namespace
