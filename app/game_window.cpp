#include "app/game_window.h"

#include "platform/file_stream.h"
#include "platform/full_screen.h"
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

} // namespace

bool isSoftwareRenderer()
{
    return isSoftwareRendererName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

DriverSupport probeDriver()
{
    DriverSupport driver;
    // The display's driver tells its renderer without a context; only when it cannot is a
    // context made just to ask, which costs a whole second context's making. Framebuffer
    // objects come with every driver that has the rest of what the game needs; the
    // start-up finds out for sure when it makes the contact canvas.
    if (const std::optional<bool> software = displayRendererIsSoftware()) {
        driver.softwareRenderer = *software;
        driver.contactCanvas = true;
        return driver;
    }
    const sf::Context probe;
    driver.softwareRenderer = isSoftwareRenderer();
    glewExperimental = GL_TRUE;
    if (glewInit() == GLEW_OK) {
        const bool framebuffers = GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object
            || (GLEW_EXT_framebuffer_object && GLEW_EXT_packed_depth_stencil);
        driver.contactCanvas = framebuffers;
    }
    return driver;
}

// A window without an icon is no reason to trouble the player.
void setGameIcon(sf::RenderWindow& window)
{
    const QuietLibraryErrors quiet;
    for (const char* file : iconFiles) {
        sf::Image icon;
        FileStream stream;
        if (!stream.open(resourcePath(file), fileLimits::image)) {
            // Without a usable folder the start-up says so once, for all its files.
            if (!stream.damage().empty() && resourcesFolderProblem(resourcesFolderCandidates()).empty())
                reportDamagedFile(resourcePath(file), stream.damage());
            continue;
        }
        if (!icon.loadFromStream(stream))
            continue;
        const sf::Vector2u size = icon.getSize();
        window.setIcon(size.x, size.y, icon.getPixelsPtr());
        return;
    }
}

std::unique_ptr<sf::RenderWindow> openGameWindow(const DriverSupport& driver, unsigned width, unsigned height)
{
    const unsigned samples = driver.softwareRenderer ? 0 : hardwareSamples;
    const sf::Uint32 style = driver.contactCanvas ? sf::Style::Default : sf::Style::Titlebar | sf::Style::Close;
    if (!driver.contactCanvas) {
        width = gameWindowWidth;
        height = gameWindowHeight;
    }

    // A virtual display cannot sync to a refresh; the window library's complaint about
    // that is kept off the terminal.
    const QuietLibraryErrors quiet;
    const sf::ContextSettings settings(depthBits, stencilBits, samples, 2, 1);
    auto window = std::make_unique<sf::RenderWindow>(sf::VideoMode(width, height), "Quillmoor", style, settings);

    glewExperimental = GL_TRUE;
    glewInit();
    return window;
}

bool paceToDisplay(sf::RenderWindow& window)
{
    const QuietLibraryErrors quiet;
    const bool synced = verticalSyncAvailable();
    window.setVerticalSyncEnabled(synced);
    return synced;
}
