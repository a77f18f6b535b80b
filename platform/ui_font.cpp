#include "platform/ui_font.h"

#include "platform/file_stream.h"
#include "platform/paths.h"

#include <SFML/Graphics/Font.hpp>

#include <memory>

namespace {

const char* const fontFile = "DejaVuSans.ttf";
const char* const systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font reads its file as it draws new letters, so the file stays open as long as it.
struct OpenFont {
    FileStream file;
    sf::Font font;
};

std::unique_ptr<OpenFont> loadFont()
{
    auto open = std::make_unique<OpenFont>();
    for (const std::string& path : {resourcePath(fontFile), std::string(systemFont)}) {
        if (open->file.open(path, fileLimits::font) && open->font.loadFromStream(open->file))
            return open;
        if (!open->file.damage().empty())
            reportDamagedFile(path, open->file.damage());
    }
    return nullptr;
}

} // namespace

const sf::Font* uiFont()
{
    static const std::unique_ptr<OpenFont> open = loadFont();
    return open ? &open->font : nullptr;
}
