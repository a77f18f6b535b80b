// The message box's own window, shown for real on the test display and closed as a window
// manager closes it.
#include "platform/message_box.h"

#include "platform/paths.h"
#include "platform/ui_font.h"
#include "render/textures.h"
#include "support/x11_window.h"

#include <GL/glew.h>
#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The size the box writes its text in.
const unsigned boxTextSize = 15;

// The pixels of a glyph's place in its font's page.
std::vector<sf::Uint8> glyphPixels(const sf::Font& font, sf::Uint32 letter)
{
    const sf::IntRect rect = font.getGlyph(letter, boxTextSize, false).textureRect;
    const sf::Image page = font.getTexture(boxTextSize).copyToImage();
    std::vector<sf::Uint8> pixels;
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        for (int x = rect.left; x < rect.left + rect.width; ++x) {
            const sf::Color c = page.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return pixels;
}

// The font as the box loads it, read afresh.
bool loadFreshFont(sf::Font& font)
{
    return font.loadFromFile(resourcePath("DejaVuSans.ttf"))
        || font.loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// A box raised in the middle of the loading: the game's context is current, and the last
// image it uploaded, a cave map 2048 pixels wide, left its unpack row length set. The
// letters the box shows are the font's own all the same: measured in that context they
// were read from far past their pixels, garbled, and at worst from memory that is not
// there.
TEST(MessageWindow, LettersAreTheFontsOwnWhateverTheCallersUnpackSettings)
{
    ASSERT_NE(uiFont(), nullptr);

    sf::RenderWindow game(sf::VideoMode(200, 150), "the game", sf::Style::Titlebar);
    ASSERT_TRUE(game.setActive(true));
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);
    const int mapSide = 2048;
    std::vector<std::uint8_t> map(static_cast<std::size_t>(mapSide) * 4 * 4, 200);
    std::uint32_t texture = 0;
    uploadTexture(texture, map.data(), mapSide, 4, TextureWrap::mirroredRepeat);
    GLint rowLength = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    ASSERT_EQ(rowLength, mapSide) << "the upload no longer leaves its row length: the test would prove nothing";

    // A caption of this test's own: no other window on the display is taken for the box.
    const std::string caption = "Img load failure " + std::to_string(getpid());
    const std::string text = "Failed to load file\nResources/cave1bt.png";
    bool shown = false;
    std::thread closer([&caption, &shown] {
        X11Display display;
        if (const unsigned long box = display.waitForWindow(caption, 30s)) {
            shown = true;
            display.requestClose(box);
        }
    });
    presentMessageWindow(caption, text);
    closer.join();
    ASSERT_TRUE(shown) << "the box went before it could be seen";

    sf::Font fresh;
    ASSERT_TRUE(loadFreshFont(fresh));
    const sf::Context clean;
    std::set<sf::Uint32> letters(text.begin(), text.end());
    letters.erase('\n');
    letters.erase(' ');
    for (const sf::Uint32 letter : letters)
        EXPECT_EQ(glyphPixels(*uiFont(), letter), glyphPixels(fresh, letter)) << "letter " << char(letter);
}

} // namespace
