#include "app/game_loop.h"

#include "app/game_window.h"
#include "game/game.h"
#include "level/game_data.h"
#include "platform/message_box.h"
#include "platform/startup_marks.h"
#include "platform/system_checks.h"
#include "render/status_text.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

long microsecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count());
}

// The inputs the window queued since the last pass. Pointer positions come from the
// mouse state, not from the event record, so that a move and a click in the same pass
// both see where the pointer is now.
bool takeWindowInputs(sf::RenderWindow& window, std::vector<InputEvent>& inputs, bool keepPointerInputs)
{
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed)
            return false;
        if (!keepPointerInputs)
            continue;
        if (event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseButtonPressed) {
            const sf::Vector2i pointer = sf::Mouse::getPosition(window);
            const InputKind kind = event.type == sf::Event::MouseMoved ? InputKind::move : InputKind::click;
            inputs.push_back({kind, static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
        } else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
            inputs.push_back({InputKind::escape});
        }
    }
    return true;
}

} // namespace

void deliverInput(CCGame& game, const InputEvent& event)
{
    // The game counts y upwards from the bottom edge of its fixed 600-pixel client area.
    const float y = static_cast<float>(gameWindowHeight) - event.y;
    switch (event.kind) {
    case InputKind::move:
        game.onMouseMove(event.x, y);
        break;
    case InputKind::click:
        game.onMouseClick(event.x, y);
        break;
    case InputKind::escape:
        game.escapeRequested = true;
        game.quitDialogOpen = true;
        break;
    case InputKind::close:
        break;
    }
}

int runGameLoop(sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks, bool limitFrameRate)
{
    std::vector<InputEvent> inputs;
    for (long pass = 1; window.isOpen(); ++pass) {
        const Clock::time_point start = Clock::now();
        inputs.clear();
        bool open = takeWindowInputs(window, inputs, !hooks.scriptedInput);
        if (open && hooks.scriptedInput)
            hooks.scriptedInput(pass, inputs);
        for (const InputEvent& input : inputs) {
            if (input.kind == InputKind::close)
                open = false;
            if (!open)
                break;
            deliverInput(game, input);
        }
        if (!open) {
            window.close();
            return 0;
        }

        const Clock::time_point afterEvents = Clock::now();
        game.update();
        const Clock::time_point afterUpdate = Clock::now();
        game.runFrame();
        const Clock::time_point afterFrame = Clock::now();
        if (hooks.afterFrame)
            hooks.afterFrame(pass, game);
        if (game.endRequested) {
            window.close();
            return 0;
        }
        window.display();
        // The start-up frame shows its loading lines unpaced; the game itself runs paced.
        if (pass == 1)
            paceFrames(window, limitFrameRate);
        const Clock::time_point end = Clock::now();

        if (hooks.timing)
            hooks.timing(pass, microsecondsBetween(start, afterEvents), microsecondsBetween(afterEvents, afterUpdate),
                microsecondsBetween(afterUpdate, afterFrame), microsecondsBetween(afterFrame, end));
        if (hooks.stopAfter && hooks.stopAfter(pass)) {
            window.close();
            return 0;
        }
    }
    return 0;
}

int runGame(const GameOptions& options)
{
    // Without a display the window library would abort; say so plainly instead.
    std::string whyNot;
    if (!displayAvailable(whyNot)) {
        std::fprintf(stderr, "quillmoor: %s; the game needs a graphical desktop.\n", whyNot.c_str());
        return 1;
    }

    // The images are decoded while the window and its OpenGL context are made.
    std::shared_ptr<GameDataImages> imagesAhead = startDecodingGameData();
    const std::unique_ptr<sf::RenderWindow> window = openGameWindow();
    noteStartupMoment("window");
    if (options.messageWindows) {
        // A message box has a window and context of its own; drawing carries on in the game's.
        setMessagePresenter([target = window.get()](const std::string& caption, const std::string& text) {
            presentMessageWindow(caption, text);
            target->setActive(true);
        });
    }

    int status = 0;
    {
        const sf::Vector2u size = window->getSize();
        CCGame game(window.get(), static_cast<float>(size.x), static_cast<float>(size.y));
        game.gameDataAhead = std::move(imagesAhead);
        paintTextLine(*window, "Loading game....", TextPlacement::topCentre);
        noteStartupMoment("loading line");
        status = runGameLoop(*window, game, options.hooks, options.limitFrameRate);
    }
    setMessagePresenter(nullptr);
    return status;
}
