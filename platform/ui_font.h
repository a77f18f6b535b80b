#pragma once

namespace sf {
class Font;
}

// The font of status lines and message boxes: the one in the resources folder, else the
// system's DejaVu Sans. Loaded on first use; null when neither can be read, in which
// case callers draw no text.
const sf::Font* uiFont();
