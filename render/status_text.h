#pragma once

#include <functional>
#include <string>

namespace sf {
class RenderWindow;
}

enum class TextPlacement { topCentre, centre };

// Paints one line of white text on a black window and shows it at once, without
// disturbing the game's OpenGL state. The line does not wrap; a line wider than the
// window is cut at both sides. With no font to be had, the window is only cleared.
void paintTextLine(sf::RenderWindow& window, const std::string& text, TextPlacement placement);

// Told of every line paintTextLine shows, right after it shows; tests follow the loading
// progress through it. Returns the observer it replaces; none is installed at first.
using StatusLineObserver = std::function<void(const std::string& text)>;
StatusLineObserver setStatusLineObserver(StatusLineObserver observer);
