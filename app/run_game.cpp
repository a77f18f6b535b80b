#include "app/game_loop.h"

#include "app/best_run_keeper.h"
#include "app/game_window.h"
#include "app/options_shell.h"
#include "app/window_size.h"
#include "game/game.h"
#include "level/game_data.h"
#include "platform/display_loss.h"
#include "platform/full_screen.h"
#include "platform/message_box.h"
#include "platform/startup_marks.h"
#include "platform/system_checks.h"
#include "platform/teardown_watch.h"
#include "quillmoor_version.h"
#include "render/status_text.h"
#include "save/settings_file.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

// Far longer than the game's services take to go (a few milliseconds): the audio library
// joining its threads, the driver its own.
constexpr std::chrono::seconds teardownLimit{10};

// The settings file as this run leaves it. Only what the player changed is remembered: a
// window never resized keeps letting the game choose its size for the screen it opens on,
// and a choice made on the command line holds for its run only.
class SettingsKeeper {
public:
    SettingsKeeper(const Settings& read, bool damaged, bool writes, bool startedFullScreen)
        : read(read),
          onFile(read),
          rewrite(damaged),
          writes(writes),
          startedFullScreen(startedFullScreen)
    {}

    // Writes the file when what the player chose differs from what it holds, or when it
    // was damaged; resized: the window's size is the player's too.
    void keep(const WindowState& state, bool resized)
    {
        // From what was read, so that a choice taken back is taken back in the file too.
        Settings wanted = read;
        keepOptions(wanted, state.options, state.optionsChanged);
        if (state.fullScreen != startedFullScreen)
            wanted.fullScreen = state.fullScreen;
        if (resized) {
            wanted.width = static_cast<int>(state.width);
            wanted.height = static_cast<int>(state.height);
        }
        if (!writes || (wanted == onFile && !rewrite))
            return;
        std::string failure;
        if (!saveSettingsFile(wanted, failure)) {
            std::fprintf(stderr, "quillmoor: settings not saved: %s\n", failure.c_str());
            return;
        }
        onFile = readableSettings(wanted);
        rewrite = false;
    }

private:
    const Settings read;
    Settings onFile;
    bool rewrite;
    bool writes;
    bool startedFullScreen;
};

} // namespace

int runGame(const GameOptions& options)
{
    // The images, and the cave Continue would enter, are decoded while the display is
    // reached and the window and its OpenGL context are made: the decoding is the longest
    // thread of the start-up, and the connection mostly waits for the display server.
    StartupAhead ahead = startAhead();

    // Without a display the window library would abort; say so plainly instead.
    std::string whyNot;
    if (!displayAvailable(whyNot)) {
        std::fprintf(stderr, "quillmoor: %s; the game needs a graphical desktop.\n", whyNot.c_str());
        return 1;
    }

    Settings settings;
    bool settingsDamaged = false;
    bool settingsReplaceable = true;
    if (options.readSettings) {
        std::string problem;
        settingsDamaged = !loadSettingsFile(settings, problem, &settingsReplaceable);
        if (!settingsReplaceable)
            std::fprintf(stderr, "quillmoor: %s; the defaults hold, and the file is left as it is.\n", problem.c_str());
        else if (settingsDamaged)
            std::fprintf(stderr, "quillmoor: %s; what is damaged takes its default.\n", problem.c_str());
    }
    WindowState state;
    state.fullScreen = options.fullScreen.value_or(settings.fullScreen);
    state.options = optionsOf(settings);
    SettingsKeeper keeper(settings, settingsDamaged, options.writeSettings && settingsReplaceable, state.fullScreen);

    const DriverSupport driver = probeDriver();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const WindowSize size = options.width && options.height
        ? WindowSize{static_cast<int>(*options.width), static_cast<int>(*options.height)}
        : chooseWindowSize(settings, {static_cast<int>(desktop.width), static_cast<int>(desktop.height)});
    // The sound system's probe for an output device (some 20 ms of the main thread's
    // start-up) runs beside the making of the window, which has nothing of its
    // own to say on standard error, the probe's quiet time; the icon, which may, comes after.
    std::thread audioProbe([] { audioDeviceAvailable(); });
    const std::unique_ptr<sf::RenderWindow> window
        = openGameWindow(driver, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    audioProbe.join();
    // Only now: a damaged icon is named, and the probe's quiet time is over.
    setGameIcon(*window);
    releaseDisplayCheck();
    const sf::Vector2u openedSize = window->getSize();
    if (state.fullScreen && driver.contactCanvas)
        requestFullScreen(window->getSystemHandle(), true);
    noteStartupMoment("window");
    if (options.messageWindows) {
        // A message box has a window and context of its own; drawing carries on in the game's.
        setMessagePresenter([target = window.get()](const std::string& caption, const std::string& text) {
            presentMessageWindow(caption, text);
            target->setActive(true);
        });
    }

    // The settings as the player leaves them, however the game ends.
    const auto keepSettings = [&keeper, &state, openedSize] {
        const bool resized = state.width > 0 && (state.width != openedSize.x || state.height != openedSize.y);
        keeper.keep(state, resized);
    };
    int status = 0;
    {
        // Made before the game, so that it outlives the game's teardown, which it bounds.
        std::optional<TeardownWatch> teardown;
        // The rules always see the design's 800 by 600 window, whatever the real one.
        CCGame game(window.get(), std::move(ahead));
        // A display lost saves what closing the window would save.
        watchDisplayLoss(window->getSystemHandle(), [&game, &options, &keepSettings] {
            if (options.saveOnClose)
                game.saveOnDisplayLost();
            keepSettings();
        });
        applyOptions(game, state.options, allOptionLines);
        game.keepFound(options.keepFound);
        paintTextLine(*window, "Loading game....", TextPlacement::topCentre);
        noteStartupMoment("loading line");
        LoopPacing pacing = options.pacing;
        pacing.scalable = driver.contactCanvas;
        pacing.speedPercent = options.speedPercent.value_or(settings.speedPercent);
        std::optional<BestRunKeeper> bestRuns;
        if (options.readBestRuns)
            bestRuns.emplace(bestRunsFolder(), options.keepBestRuns, QUILLMOOR_VERSION);
        status = runGameLoop(
            *window, game, options.hooks, pacing, state, [&keeper](const WindowState& now) { keeper.keep(now, false); },
            bestRuns ? &*bestRuns : nullptr);
        if (options.saveOnClose)
            game.saveOnClose();
        setLastWords(keepSettings);
        teardown.emplace(teardownLimit, status);
    }
    setMessagePresenter(nullptr);

    keepSettings();
    setLastWords(nullptr);
    return status;
}
