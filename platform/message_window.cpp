#include "platform/message_box.h"

#include "platform/stop_signals.h"
#include "platform/ui_font.h"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// All sizes are in pixels; margin also separates the sign, the text and the button.
const unsigned textSize = 15;
const float margin = 20;
const float signSize = 40;
const sf::Vector2f buttonSize(88, 28);
const sf::Color background(236, 236, 236);
const sf::Color ink(20, 20, 20);
const sf::Color amber(242, 184, 40);

// Blank lines inside the text are kept and those at its end dropped, so they add no height:
// "a\n\nb\n\n" gives "a", "", "b".
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The points are absolute window coordinates, so the shape needs no setPosition.
sf::ConvexShape warningTriangle(sf::Vector2f topLeft)
{
    sf::ConvexShape triangle(3);
    triangle.setPoint(0, {topLeft.x + signSize / 2, topLeft.y});
    triangle.setPoint(1, {topLeft.x + signSize, topLeft.y + signSize * 0.9f});
    triangle.setPoint(2, {topLeft.x, topLeft.y + signSize * 0.9f});
    triangle.setFillColor(amber);
    triangle.setOutlineColor(ink);
    triangle.setOutlineThickness(1.5f);
    return triangle;
}

// The widest line's width. The font uploads each letter's picture the first time it is
// measured or drawn, in whichever OpenGL context is current and with that context's
// pixel-store settings; the caller's may well be the game's, whose last image upload left
// its row length set (an image 2048 pixels wide reads a 128-pixel glyph page from a megabyte
// of memory, far past its end). So the lines are measured in a context of their own, which
// has the settings the font expects; the letters it uploads there are shared with the box.
float widestLine(const sf::Font& font, const std::vector<std::string>& lines)
{
    const sf::Context measuring;
    float widest = 0;
    for (const std::string& line : lines) {
        const sf::Text measure(sf::String::fromUtf8(line.begin(), line.end()), font, textSize);
        widest = std::max(widest, measure.getLocalBounds().width);
    }
    return widest;
}

// Where everything of a box goes, for a text of these lines.
struct BoxLayout {
    std::vector<std::string> lines;
    float lineHeight = textSize;
    unsigned width = 0;
    unsigned height = 0;
    sf::Vector2f buttonPos;
};

BoxLayout layOut(const sf::Font* font, const std::string& text)
{
    BoxLayout box;
    box.lines = splitLines(text);
    float textWidth = 220;
    if (font) {
        textWidth = std::max(textWidth, widestLine(*font, box.lines));
        box.lineHeight = font->getLineSpacing(textSize);
    }
    const float textHeight = std::max(signSize, box.lineHeight * static_cast<float>(box.lines.size()));
    box.width = static_cast<unsigned>(margin * 3 + signSize + textWidth);
    box.height = static_cast<unsigned>(margin * 3 + textHeight + buttonSize.y);
    box.buttonPos
        = {(static_cast<float>(box.width) - buttonSize.x) / 2, static_cast<float>(box.height) - margin - buttonSize.y};
    return box;
}

void drawBox(sf::RenderTarget& target, const sf::Font* font, const BoxLayout& box)
{
    target.clear(background);
    target.draw(warningTriangle({margin, margin}));
    sf::RectangleShape button(buttonSize);
    button.setPosition(box.buttonPos);
    button.setFillColor(sf::Color(250, 250, 250));
    button.setOutlineColor(ink);
    button.setOutlineThickness(1);
    target.draw(button);
    if (!font)
        return;
    sf::Text mark("!", *font, 26);
    mark.setFillColor(ink);
    mark.setPosition(margin + signSize / 2 - mark.getLocalBounds().width / 2 - 1, margin + 3);
    target.draw(mark);
    float y = margin;
    for (const std::string& line : box.lines) {
        sf::Text row(sf::String::fromUtf8(line.begin(), line.end()), *font, textSize);
        row.setFillColor(ink);
        row.setPosition(margin * 2 + signSize, y);
        target.draw(row);
        y += box.lineHeight;
    }
    sf::Text label("OK", *font, textSize);
    label.setFillColor(ink);
    const sf::FloatRect bounds = label.getLocalBounds();
    label.setPosition(box.buttonPos.x + (buttonSize.x - bounds.width) / 2 - bounds.left,
        box.buttonPos.y + (buttonSize.y - bounds.height) / 2 - bounds.top);
    target.draw(label);
}

} // namespace

void presentMessageWindow(const std::string& caption, const std::string& text)
{
    const sf::Font* font = uiFont();
    const BoxLayout layout = layOut(font, text);

    sf::RenderWindow box(sf::VideoMode(layout.width, layout.height),
        sf::String::fromUtf8(caption.begin(), caption.end()), sf::Style::Titlebar | sf::Style::Close);
    box.setFramerateLimit(30);
    const sf::FloatRect buttonArea(layout.buttonPos, buttonSize);

    // A request to end the program answers the box as well: the loop behind it then ends.
    while (box.isOpen() && !stopRequested()) {
        sf::Event event;
        while (box.pollEvent(event)) {
            const bool ok = event.type == sf::Event::Closed
                || (event.type == sf::Event::KeyPressed
                    && (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Escape))
                || (event.type == sf::Event::MouseButtonReleased
                    && buttonArea.contains(
                        static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)));
            if (ok)
                box.close();
        }
        if (!box.isOpen())
            break;
        drawBox(box, font, layout);
        box.display();
    }
}

sf::Image messageWindowPicture(const std::string& text)
{
    const sf::Font* font = uiFont();
    const BoxLayout layout = layOut(font, text);
    sf::RenderTexture picture;
    if (!picture.create(layout.width, layout.height))
        return {};
    drawBox(picture, font, layout);
    picture.display();
    return picture.getTexture().copyToImage();
}
