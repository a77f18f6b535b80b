#include "app/game_window.h"

#include "platform/quiet_errors.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>

#include <cstring>

namespace {

const unsigned depthBits = 24;
const unsigned stencilBits = 8;
const unsigned hardwareSamples = 2;

} // namespace

bool isSoftwareRenderer()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(renderer, name))
            return true;
    }
    return false;
}

std::unique_ptr<sf::RenderWindow> openGameWindow()
{
    unsigned samples = hardwareSamples;
    {
        const sf::Context probe;
        if (isSoftwareRenderer())
            samples = 0;
    }

    // A virtual display cannot sync to a refresh; the window library's complaint about
    // that is kept off the terminal.
    const QuietLibraryErrors quiet;
    const sf::ContextSettings settings(depthBits, stencilBits, samples, 2, 1);
    auto window = std::make_unique<sf::RenderWindow>(sf::VideoMode(gameWindowWidth, gameWindowHeight), "Quillmoor",
                                                     sf::Style::Titlebar | sf::Style::Close, settings);

    glewExperimental = GL_TRUE;
    glewInit();
    return window;
}

void paceFrames(sf::RenderWindow& window, bool limitFrameRate)
{
    const QuietLibraryErrors quiet;
    window.setVerticalSyncEnabled(limitFrameRate);
    window.setFramerateLimit(limitFrameRate ? gameFrameRate : 0);
}
