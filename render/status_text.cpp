#include "render/status_text.h"

#include "platform/ui_font.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <utility>

namespace {

const unsigned characterSize = 16;

StatusLineObserver& currentObserver()
{
    static StatusLineObserver observer;
    return observer;
}

// The game's state that the window library's own save and restore leaves out: texture
// unit selections, the program in use and the buffer bindings. The viewport is kept here
// too, so the game never depends on the library for it.
struct GameGlState {
    GLint activeTexture = GL_TEXTURE0;
    GLint clientActiveTexture = GL_TEXTURE0;
    GLint program = 0;
    GLint arrayBuffer = 0;
    GLint elementArrayBuffer = 0;
    GLint viewport[4] = {};

    void save()
    {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementArrayBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }

    void restore() const
    {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementArrayBuffer));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glUseProgram(static_cast<GLuint>(program));
        glClientActiveTexture(static_cast<GLenum>(clientActiveTexture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
    }
};

// Puts the context in the state the library's drawing expects, for what its own reset
// leaves as the game had it. Everything changed here is undone by the library's restore.
void prepareForLibraryDrawing()
{
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Glyphs are uploaded as they are first drawn; the game's last image upload left its
    // own row length set, which would make the upload read past the glyph's pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The text's bytes, each its own character; line breaks show as blanks, so the text
// stays one line.
sf::String singleLine(const std::string& text)
{
    sf::String line;
    for (const char byte : text) {
        const bool lineBreak = byte == '\n' || byte == '\r';
        line += lineBreak ? sf::Uint32(' ') : sf::Uint32(static_cast<unsigned char>(byte));
    }
    return line;
}

void drawLine(sf::RenderWindow& window, const sf::Font& font, const std::string& text, TextPlacement placement)
{
    sf::Text line(singleLine(text), font, characterSize);
    line.setFillColor(sf::Color::White);
    const sf::FloatRect bounds = line.getLocalBounds();
    const sf::Vector2u size = window.getSize();
    const float left = std::floor(static_cast<float>(size.x) / 2 - (bounds.left + bounds.width / 2));
    float top = 0;
    if (placement == TextPlacement::centre)
        top = std::floor(static_cast<float>(size.y) / 2 - (bounds.top + bounds.height / 2));
    line.setPosition(left, top);
    window.draw(line);
}

} // namespace

void paintTextLine(sf::RenderWindow& window, const std::string& text, TextPlacement placement)
{
    if (!window.setActive(true))
        return;
    GameGlState game;
    game.save();

    // The library saves the texture matrix of the unit active when it saves, and restores
    // that of the unit active when it restores; it always draws on unit 0, so both happen
    // there. It draws from client memory, which a bound array buffer would misdirect.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);

    window.pushGLStates();
    prepareForLibraryDrawing();
    window.setView(window.getDefaultView());
    window.clear(sf::Color::Black);
    if (const sf::Font* font = uiFont())
        drawLine(window, *font, text, placement);
    window.popGLStates();

    game.restore();
    window.display();

    if (const StatusLineObserver& observer = currentObserver())
        observer(text);
}

StatusLineObserver setStatusLineObserver(StatusLineObserver observer)
{
    return std::exchange(currentObserver(), std::move(observer));
}
