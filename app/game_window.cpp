#include "app/game_window.h"

#include "platform/paths.h"
#include "platform/quiet_errors.h"
#include "render/renderer_check.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>

#include <optional>

namespace {

const unsigned depthBits = 24;
const unsigned stencilBits = 8;
const unsigned hardwareSamples = 2;

// The small icon suits a title bar and a task list best; the large one stands in for it.
const char* const iconFiles[] = {"icon48.png", "icon256.png"};

// Gives the window the game's icon when the resources have one; a window without an icon
// is no reason to trouble the player.
void setGameIcon(sf::RenderWindow& window)
{
    const QuietLibraryErrors quiet;
    for (const char* file : iconFiles) {
        sf::Image icon;
        if (!icon.loadFromFile(resourcePath(file)))
            continue;
        const sf::Vector2u size = icon.getSize();
        window.setIcon(size.x, size.y, icon.getPixelsPtr());
        return;
    }
}

} // namespace

bool isSoftwareRenderer()
{
    return isSoftwareRendererName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

std::unique_ptr<sf::RenderWindow> openGameWindow()
{
    // The display's driver tells its renderer without a context; only when it cannot is a
    // context made just to ask, which costs a whole second context's making.
    std::optional<bool> software = displayRendererIsSoftware();
    if (!software) {
        const sf::Context probe;
        software = isSoftwareRenderer();
    }
    const unsigned samples = *software ? 0 : hardwareSamples;

    // A virtual display cannot sync to a refresh; the window library's complaint about
    // that is kept off the terminal.
    const QuietLibraryErrors quiet;
    const sf::ContextSettings settings(depthBits, stencilBits, samples, 2, 1);
    auto window = std::make_unique<sf::RenderWindow>(sf::VideoMode(gameWindowWidth, gameWindowHeight), "Quillmoor",
        sf::Style::Titlebar | sf::Style::Close, settings);
    setGameIcon(*window);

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
