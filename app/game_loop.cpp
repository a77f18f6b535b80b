#include "app/game_loop.h"

#include "app/game_window.h"
#include "game/game.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <chrono>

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

int runGameLoop(sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks)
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
        if (game.endRequested) {
            window.close();
            return 0;
        }
        if (hooks.afterFrame)
            hooks.afterFrame(pass);
        window.display();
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
