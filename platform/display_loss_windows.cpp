#include "platform/display_loss.h"

#include <utility>

// Windows has no connection to lose, and no other program can destroy the game's window
// (only the thread that made a window may): it can only ask it to close, which the game
// saves on as on its close button.
void watchDisplayLoss(sf::WindowHandle, std::function<void()>)
{}

void setLastWords(std::function<void()>)
{}
