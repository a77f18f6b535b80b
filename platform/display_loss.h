#pragma once

#include <SFML/Window/WindowHandle.hpp>

#include <functional>

// The display going away under the game: its window destroyed by another program, the
// connection to the X server broken (a client killed from outside) or the server itself
// gone. The window library would end the program at once, through the X library's own
// handlers, with nothing saved. Once watched, either ends the program here instead: the
// last words are run once (what closing the window would save), the loss is said on
// standard error, and the program ends with status 1, at once, its teardown skipped,
// since every part of it still bound to the display (the window, the OpenGL contexts, the
// window library's own state) would only fail again.
//
// window: the game's window (the window library's system handle), whose errors say it is
// gone; errors about anything else are left to the handler there was before.
void watchDisplayLoss(sf::WindowHandle window, std::function<void()> lastWords);

// Replaces the last words (none: nothing more is to be saved; the loss is still said).
void setLastWords(std::function<void()> lastWords);
