#include "app/game_loop.h"
#include "app/game_window.h"
#include "app/status_text.h"
#include "game/game.h"
#include "platform/message_box.h"
#include "platform/system_checks.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>

int main()
{
    // Without a display the window library would abort; say so plainly instead.
    std::string whyNot;
    if (!displayAvailable(whyNot)) {
        std::fprintf(stderr, "quillmoor: %s; the game needs a graphical desktop.\n", whyNot.c_str());
        return 1;
    }

    const std::unique_ptr<sf::RenderWindow> window = openGameWindow({});
    // A message box has a window and context of its own; drawing carries on in the game's.
    setMessagePresenter([target = window.get()](const std::string& caption, const std::string& text) {
        presentMessageWindow(caption, text);
        target->setActive(true);
    });

    int status = 0;
    {
        const sf::Vector2u size = window->getSize();
        CCGame game(window.get(), static_cast<float>(size.x), static_cast<float>(size.y));
        paintTextLine(*window, "Loading game....", TextPlacement::topCentre);
        status = runGameLoop(*window, game);
    }
    setMessagePresenter(nullptr);
    return status;
}
