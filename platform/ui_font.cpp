/*
 * Loads the shared font once, trying the resources folder before the system path. A failure is
 * kept too: null stays the answer for the rest of the run.
 */
#include "platform/ui_font.h"

#include "platform/paths.h"

#include <SFML/Graphics/Font.hpp>

#include <memory>

namespace {

const char* const fontFile = "DejaVuSans.ttf";
const char* const systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<sf::Font> loadFont()
{
    auto font = std::make_unique<sf::Font>();
    if (font->loadFromFile(resourcePath(fontFile)) || font->loadFromFile(systemFont))
        return font;
    return nullptr;
}

} // namespace

const sf::Font* uiFont()
{
    static const std::unique_ptr<sf::Font> font = loadFont();
    return font.get();
}
