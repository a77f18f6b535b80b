#include "platform/ui_font.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"
#include "platform/quiet_errors.h"

#include <SFML/Graphics/Font.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

const char* const fontFile = "DejaVuSans.ttf";
const char* const systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font reads its file as it draws new letters, so the file stays open as long as it.
struct OpenFont {
    FileStream file;
    sf::Font font;
};

// A font in the resources that cannot be read is named, in the game's words rather than the
// library's, which name no file. Not in a box: a box draws its text in this very font.
// A missing one is no damage: the system's copy is the one an install links to anyway.
std::unique_ptr<OpenFont> loadFont()
{
    auto open = std::make_unique<OpenFont>();
    const std::string ours = resourcePath(fontFile);
    bool oursDamaged = false;
    {
        const QuietLibraryErrors quiet;
        std::error_code error;
        if (std::filesystem::exists(filesystemPath(ours), error)) {
            if (open->file.open(ours, fileLimits::font) && open->font.loadFromStream(open->file))
                return open;
            // A folder or a pipe in its place is named for what it is; a file that does not
            // parse is named below, with what is drawn instead.
            if (!open->file.damage().empty())
                reportDamagedFile(ours, open->file.damage());
            else
                oursDamaged = true;
        }
        open = std::make_unique<OpenFont>();
        if (open->file.open(systemFont, fileLimits::font) && open->font.loadFromStream(open->file)) {
            if (oursDamaged)
                std::fprintf(stderr, "quillmoor: the font %s is damaged; the system's %s is used instead\n",
                    printableText(ours).c_str(), systemFont);
            return open;
        }
    }
    if (oursDamaged)
        std::fprintf(stderr, "quillmoor: the font %s is damaged, and the system's cannot be read; no text is drawn\n",
            printableText(ours).c_str());
    return nullptr;
}

} // namespace

const sf::Font* uiFont()
{
    static const std::unique_ptr<OpenFont> open = loadFont();
    return open ? &open->font : nullptr;
}
