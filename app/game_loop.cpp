#include "app/game_loop.h"

#include "app/game_window.h"
#include "app/letterbox.h"
#include "app/pass_clock.h"
#include "app/window_size.h"
#include "game/draw_picture.h"
#include "game/game.h"
#include "game/numbers.h"
#include "game/picture_blend.h"
#include "level/game_data.h"
#include "platform/full_screen.h"
#include "platform/message_box.h"
#include "platform/startup_marks.h"
#include "platform/stop_signals.h"
#include "platform/system_checks.h"
#include "platform/teardown_watch.h"
#include "render/status_text.h"
#include "save/settings_file.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Far longer than the game's services take to go (a few milliseconds): the audio library
// joining its threads, the driver its own.
constexpr std::chrono::seconds teardownLimit{10};

long microsecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count());
}

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct WindowEvents {
    bool open = true;
    bool toggleFullScreen = false;
};

// The inputs the window queued since the last picture, in window pixels. Pointer
// positions come from the mouse state, not from the event record, so that a move and a
// click taken together both see where the pointer is now.
WindowEvents takeWindowInputs(sf::RenderWindow& window, std::vector<InputEvent>& inputs, bool keepPlayerInputs)
{
    WindowEvents result;
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            result.open = false;
            return result;
        }
        if (!keepPlayerInputs)
            continue;
        switch (event.type) {
        case sf::Event::MouseMoved:
        case sf::Event::MouseButtonPressed: {
            const sf::Vector2i pointer = sf::Mouse::getPosition(window);
            const InputKind kind = event.type == sf::Event::MouseMoved ? InputKind::move : InputKind::click;
            inputs.push_back({kind, static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
            break;
        }
        case sf::Event::KeyPressed:
            if (event.key.code == sf::Keyboard::Escape)
                inputs.push_back({InputKind::escape});
            else if (event.key.code == sf::Keyboard::F11 || (event.key.code == sf::Keyboard::Return && event.key.alt))
                result.toggleFullScreen = true;
            break;
        case sf::Event::LostFocus:
            inputs.push_back({InputKind::blur});
            break;
        case sf::Event::GainedFocus:
            inputs.push_back({InputKind::focus});
            break;
        default:
            break;
        }
    }
    return result;
}

// While the window is away in play the game holds still, the music too, and stays so
// until a click after the window is back, a click that only lets it go on. On the title
// screen the passes just wait for the focus.
class Pause {
public:
    // Takes a pass's inputs in their order and keeps those the game is to have; true when
    // the pass runs, false when it is held.
    bool admit(CCGame& game, std::vector<InputEvent>& inputs)
    {
        std::size_t kept = 0;
        for (const InputEvent& input : inputs) {
            switch (input.kind) {
            case InputKind::blur:
                focused = false;
                // Play, that is: not the title, nor the start-up before it.
                if (game.started() && !onTitle(game.state.phase))
                    game.setPaused(true);
                continue;
            case InputKind::focus:
                focused = true;
                continue;
            case InputKind::click:
                if (game.paused()) {
                    if (focused)
                        game.setPaused(false);
                    continue;
                }
                break;
            default:
                break;
            }
            if (!game.paused() && focused)
                inputs[kept++] = input;
        }
        inputs.resize(kept);
        return !game.paused() && focused;
    }

private:
    bool focused = true;
};

// Holds pictures to a steady rate where the display cannot: each waits for its own moment
// on the clock, so a picture that ran late is made up for by the next rather than pushing
// every later one back.
class PicturePacer {
public:
    explicit PicturePacer(double perSecond)
        : period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / perSecond))),
          next(Clock::now() + period)
    {}

    void wait()
    {
        const Clock::time_point now = Clock::now();
        // Far behind (the machine stalled): start afresh instead of hurrying to catch up.
        if (now > next + period)
            next = now;
        else
            std::this_thread::sleep_until(next);
        next += period;
    }

private:
    Clock::duration period;
    Clock::time_point next;
};

// Per-pass times of one picture, reported once the picture is presented.
struct PassTimes {
    long pass;
    long events;
    long rules;
};

} // namespace

void addPlayerInputs(const std::vector<InputEvent>& events, std::vector<PlayerInput>& inputs)
{
    for (const InputEvent& event : events) {
        // The game counts y upwards from the bottom edge of its 600-pixel picture.
        const float y = static_cast<float>(gameWindowHeight) - event.y;
        switch (event.kind) {
        case InputKind::move:
            inputs.push_back({PlayerInputKind::move, event.x, y});
            break;
        case InputKind::click:
            inputs.push_back({PlayerInputKind::click, event.x, y});
            break;
        case InputKind::escape:
            inputs.push_back({PlayerInputKind::escape});
            break;
        case InputKind::close:
        case InputKind::blur:
        case InputKind::focus:
            break;
        }
    }
}

int runGameLoop(
    sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks, const LoopPacing& pacing, WindowState& state)
{
    const bool virtualClock = pacing.virtualRefresh.has_value();
    // The clock is read in passes; a slower speed only makes them come less often.
    const double passRate = rules::passesPerSecondAt(pacing.speedPercent);
    const Clock::time_point start = Clock::now();
    PassClock clock;
    Pause pause;
    std::vector<InputEvent> pending;
    std::vector<InputEvent> inputs;
    std::vector<PlayerInput> playerInputs;
    std::vector<PassTimes> times;
    // The pictures of the pass before the last and of the last, and the one shown.
    Picture previous;
    Picture latest;
    Picture shown;
    long pass = 0;
    std::optional<PicturePacer> pacer;

    for (long picture = 0; window.isOpen(); ++picture) {
        const sf::Vector2u size = window.getSize();
        const Letterbox box = fitPicture(static_cast<int>(size.x), static_cast<int>(size.y));
        if (!state.fullScreen) {
            state.width = size.x;
            state.height = size.y;
        }
        const WindowEvents events = takeWindowInputs(window, pending, !hooks.scriptedInput);
        // A request to end the program is taken as the close button.
        if (!events.open || stopRequested()) {
            window.close();
            return 0;
        }
        // Without a canvas of their own the contacts are drawn in the window, which must then
        // stay the design's size.
        const bool fixedSize = !pacing.scalable || (game.started() && !game.contactCanvas.ready());
        if (fixedSize && (size.x != gameWindowWidth || size.y != gameWindowHeight)) {
            if (state.fullScreen)
                requestFullScreen(window.getSystemHandle(), false);
            state.fullScreen = false;
            window.setSize({gameWindowWidth, gameWindowHeight});
        }
        if (events.toggleFullScreen && !fixedSize) {
            state.fullScreen = !state.fullScreen;
            requestFullScreen(window.getSystemHandle(), state.fullScreen);
        }

        const double now = virtualClock ? static_cast<double>(picture) * passRate / *pacing.virtualRefresh
                                        : secondsBetween(start, Clock::now()) * passRate;
        const int due = clock.passesDue(now);
        bool stopping = false;
        times.clear();
        for (int i = 0; i < due && !stopping; ++i) {
            ++pass;
            const Clock::time_point passStart = Clock::now();
            inputs.clear();
            // Inputs that came with the picture belong to its first pass.
            if (i == 0)
                inputs.swap(pending);
            if (hooks.scriptedInput)
                hooks.scriptedInput(pass, inputs);
            for (const InputEvent& input : inputs) {
                if (input.kind == InputKind::close) {
                    window.close();
                    return 0;
                }
            }
            const bool runs = pause.admit(game, inputs);
            for (InputEvent& input : inputs) {
                const GamePoint at = windowToPicture(box, input.x, input.y);
                input.x = at.x;
                input.y = at.y;
            }
            playerInputs.clear();
            addPlayerInputs(inputs, playerInputs);
            const Clock::time_point afterEvents = Clock::now();
            if (runs) {
                game.runPass(playerInputs);
                previous = latest;
                latest = game.picture();
            } else {
                game.holdPass();
            }
            if (hooks.afterPass)
                hooks.afterPass(pass, game);
            // A pass that ends the program is never shown.
            if (game.endRequested()) {
                window.close();
                return 0;
            }
            if (runs)
                times.push_back({pass, microsecondsBetween(passStart, afterEvents),
                    microsecondsBetween(afterEvents, Clock::now())});
            stopping = hooks.stopAfter && hooks.stopAfter(pass);
        }
        const Clock::time_point drawStart = Clock::now();
        // A paused game shows its last pass as it was.
        const float blend = game.paused() ? 1.0f : clock.blend();
        blendPictures(previous, latest, blend, shown);
        if (game.started()) {
            glViewport(box.left, box.bottomFromBelow(static_cast<int>(size.y)), box.width, box.height);
            drawPicture(*game.sprite, shown, {box.scale, &game.smoothSampling, game.paused()});
        }
        const Clock::time_point drawEnd = Clock::now();
        if (hooks.afterPicture)
            hooks.afterPicture({picture, now / passRate, clock.passesRun(), blend, shown.ship});
        window.display();
        const Clock::time_point presented = Clock::now();
        if (hooks.pictureTiming)
            hooks.pictureTiming(picture, due, microsecondsBetween(drawStart, presented));

        if (hooks.timing) {
            for (std::size_t i = 0; i < times.size(); ++i) {
                const bool last = i + 1 == times.size();
                const PassTimes& t = times[i];
                hooks.timing(t.pass, t.events, t.rules + (last ? microsecondsBetween(drawStart, drawEnd) : 0),
                    last ? microsecondsBetween(drawEnd, presented) : 0);
            }
        }
        // The start-up's loading lines show unpaced; the game itself is paced, and its
        // clock starts once the first picture is out, the start-up having taken far longer
        // than a pass.
        if (picture == 0) {
            if (!virtualClock && !paceToDisplay(window))
                pacer.emplace(unsyncedPictureRate);
            else if (virtualClock && pacing.realTime)
                pacer.emplace(*pacing.virtualRefresh);
            if (!virtualClock)
                clock.restart(secondsBetween(start, Clock::now()) * passRate);
        } else if (pacer) {
            pacer->wait();
        }
        if (stopping) {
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

    WindowSettings settings;
    bool settingsDamaged = false;
    if (options.useSettings) {
        std::string problem;
        settingsDamaged = !loadSettingsFile(settings, problem);
        if (settingsDamaged)
            std::fprintf(stderr, "quillmoor: %s; the window starts as on a first run.\n", problem.c_str());
    }
    WindowState state;
    state.fullScreen = options.fullScreen.value_or(settings.fullScreen);
    // A choice made on the command line holds for this run only.
    const bool startedFullScreen = state.fullScreen;

    const DriverSupport driver = probeDriver();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const WindowSize size = options.width && options.height
        ? WindowSize{static_cast<int>(*options.width), static_cast<int>(*options.height)}
        : chooseWindowSize(settings, {static_cast<int>(desktop.width), static_cast<int>(desktop.height)});
    const std::unique_ptr<sf::RenderWindow> window
        = openGameWindow(driver, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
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

    int status = 0;
    {
        // Made before the game, so that it outlives the game's teardown, which it bounds.
        std::optional<TeardownWatch> teardown;
        // The rules always see the design's 800 by 600 window, whatever the real one.
        CCGame game(window.get(), std::move(imagesAhead));
        paintTextLine(*window, "Loading game....", TextPlacement::topCentre);
        noteStartupMoment("loading line");
        LoopPacing pacing = options.pacing;
        pacing.scalable = driver.contactCanvas;
        status = runGameLoop(*window, game, options.hooks, pacing, state);
        if (options.saveOnClose)
            game.saveOnClose();
        teardown.emplace(teardownLimit, status);
    }
    setMessagePresenter(nullptr);

    // Only what the player changed is remembered: a window never resized keeps letting
    // the game choose its size for the screen it opens on.
    const bool resized = state.width > 0 && (state.width != openedSize.x || state.height != openedSize.y);
    const bool toggled = state.fullScreen != startedFullScreen;
    if (options.useSettings && (resized || toggled || settingsDamaged)) {
        if (toggled)
            settings.fullScreen = state.fullScreen;
        if (resized) {
            settings.width = static_cast<int>(state.width);
            settings.height = static_cast<int>(state.height);
        }
        std::string failure;
        if (!saveSettingsFile(settings, failure))
            std::fprintf(stderr, "quillmoor: window settings not saved: %s\n", failure.c_str());
    }
    return status;
}
