#include "app/game_loop.h"

#include "app/best_run_keeper.h"
#include "app/game_window.h"
#include "app/letterbox.h"
#include "app/options_shell.h"
#include "app/pass_clock.h"
#include "game/draw_picture.h"
#include "game/game.h"
#include "game/numbers.h"
#include "game/picture_blend.h"
#include "platform/full_screen.h"
#include "platform/stop_signals.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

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

std::optional<InputKey> panelKey(sf::Keyboard::Key code)
{
    switch (code) {
    case sf::Keyboard::O:
        return InputKey::options;
    case sf::Keyboard::Up:
        return InputKey::up;
    case sf::Keyboard::Down:
        return InputKey::down;
    case sf::Keyboard::Left:
        return InputKey::left;
    case sf::Keyboard::Right:
        return InputKey::right;
    default:
        return std::nullopt;
    }
}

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
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased: {
            const sf::Vector2i pointer = sf::Mouse::getPosition(window);
            const InputKind kind = event.type == sf::Event::MouseMoved ? InputKind::move
                : event.type == sf::Event::MouseButtonPressed          ? InputKind::click
                                                                       : InputKind::release;
            inputs.push_back({kind, static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
            break;
        }
        case sf::Event::KeyPressed:
            if (event.key.code == sf::Keyboard::Escape)
                inputs.push_back({InputKind::escape});
            else if (event.key.code == sf::Keyboard::F11 || (event.key.code == sf::Keyboard::Return && event.key.alt))
                result.toggleFullScreen = true;
            else if (const std::optional<InputKey> key = panelKey(event.key.code))
                inputs.push_back({InputKind::key, 0, 0, *key});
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
        case InputKind::release:
        case InputKind::key:
            break;
        }
    }
}

namespace {

// The clock in passes, read from seconds: a change of speed goes on from the reading it was
// made at, so that no pass falls due at once and none is skipped.
class PassTime {
public:
    explicit PassTime(int speedPercent) : rate(rules::passesPerSecondAt(speedPercent)) {}

    double at(double seconds) const { return base + (seconds - since) * rate; }
    void setSpeed(int speedPercent, double seconds)
    {
        base = at(seconds);
        since = seconds;
        rate = rules::passesPerSecondAt(speedPercent);
    }

private:
    double rate;
    double base = 0;
    double since = 0;
};

void toggleFullScreen(sf::RenderWindow& window, WindowState& state)
{
    state.fullScreen = !state.fullScreen;
    requestFullScreen(window.getSystemHandle(), state.fullScreen);
}

// The options panel in the loop, and what it changes carried out: on the game (the
// volumes, the guide), on the window (full screen, as F11 does) and on the clock (the
// speed, from the picture whose passes chose it).
class LoopOptions {
public:
    explicit LoopOptions(const OptionValues& values) : panel(values), atOpening(values) {}

    // Takes a pass's inputs (pixels of the picture) through the panel, leaving the game's.
    // fixedSize: the window cannot go full screen.
    PanelOutcome take(
        std::vector<InputEvent>& inputs, CCGame& game, sf::RenderWindow& window, WindowState& state, bool fixedSize)
    {
        panel.setFullScreen(state.fullScreen);
        const bool available = game.started() && game.picture().kind != PictureKind::none;
        const PanelOutcome out = routeThroughPanel(panel, inputs, available);
        if (out.opened)
            atOpening = state.options;
        if (out.changed == 0)
            return out;
        state.options = panel.values();
        state.optionsChanged |= out.changed;
        applyOptions(game, state.options, out.changed);
        if (out.changed & lineBit(OptionLine::speed))
            speedChosen = state.options.speedPercent;
        if ((out.changed & lineBit(OptionLine::fullScreen)) && state.options.fullScreen != state.fullScreen) {
            if (fixedSize)
                panel.setFullScreen(state.fullScreen);
            else
                toggleFullScreen(window, state);
        }
        state.options.fullScreen = state.fullScreen;
        return out;
    }

    // Whether the panel closed in the outcome's pass with a value changed since it opened.
    bool closedChanged(const PanelOutcome& out, const WindowState& state) const
    {
        return out.closed && state.options != atOpening;
    }

    // The speed chosen since it was last taken; 0 for none.
    int takeSpeed() { return std::exchange(speedChosen, 0); }

    OptionsPanel panel;

private:
    // The values as the panel last opened.
    OptionValues atOpening;
    int speedChosen = 0;
};

} // namespace

int runGameLoop(sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks, const LoopPacing& pacing,
    WindowState& state, const std::function<void(const WindowState&)>& keepOptions, BestRunKeeper* bestRuns)
{
    const bool virtualClock = pacing.virtualRefresh.has_value();
    // The clock is read in passes; a slower speed only makes them come less often.
    state.options.speedPercent = pacing.speedPercent;
    state.options.fullScreen = state.fullScreen;
    PassTime passTime(pacing.speedPercent);
    const Clock::time_point start = Clock::now();
    PassClock clock;
    Pause pause;
    LoopOptions options(state.options);
    const OptionsPanel& panel = options.panel;
    std::vector<InputEvent> pending;
    std::vector<InputEvent> inputs;
    std::vector<PlayerInput> playerInputs;
    std::vector<PassTimes> times;
    // The pictures of the pass before the last and of the last, and the one shown.
    Picture previous;
    Picture latest;
    Picture shown;
    bool systemCursorShown = true;
    // Where the pointer was last seen, in the picture's pixels from its top left.
    std::optional<GamePoint> pointerNow;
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
        // The sight follows the pointer at every picture, not only at the passes.
        for (const InputEvent& input : pending) {
            if (input.kind == InputKind::move || input.kind == InputKind::click)
                pointerNow = windowToPicture(box, input.x, input.y);
        }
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
        if (events.toggleFullScreen && !fixedSize)
            toggleFullScreen(window, state);

        // The first picture shows the start-up's pass alone, on either clock: what only play
        // needs is made after it (finishStartUp), before the title's second pass.
        const double seconds = virtualClock ? static_cast<double>(picture) / *pacing.virtualRefresh
            : picture == 0                  ? 0.0
                                            : secondsBetween(start, Clock::now());
        const double now = passTime.at(seconds);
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
            if (hooks.beforePass)
                hooks.beforePass(pass, game);
            if (hooks.scriptedInput)
                hooks.scriptedInput(pass, inputs);
            for (const InputEvent& input : inputs) {
                if (input.kind == InputKind::close) {
                    window.close();
                    return 0;
                }
            }
            const bool focused = pause.admit(game, inputs);
            for (InputEvent& input : inputs) {
                const GamePoint at = windowToPicture(box, input.x, input.y);
                input.x = at.x;
                input.y = at.y;
                if (input.kind == InputKind::move || input.kind == InputKind::click)
                    pointerNow = at;
            }
            const PanelOutcome chosen = options.take(inputs, game, window, state, fixedSize);
            // So does the way, when it is no longer wanted here.
            if ((chosen.changed & lineBit(OptionLine::way)) && !game.wayWanted()) {
                for (Picture* picture : {&previous, &latest}) {
                    picture->wayShown = false;
                    picture->ghostShown = false;
                }
            }
            // The guide goes at once, not with the next pass.
            if ((chosen.changed & lineBit(OptionLine::guide)) && !state.options.guideShown) {
                for (Picture* picture : {&previous, &latest}) {
                    picture->guideCount = 0;
                    picture->holdCount = 0;
                    picture->releaseCount = -1;
                    picture->strike = StrikeKind::none;
                }
            }
            playerInputs.clear();
            addPlayerInputs(inputs, playerInputs);
            const Clock::time_point afterEvents = Clock::now();
            const bool runs = focused && !panel.holdsPass();
            if (runs) {
                game.runPass(playerInputs);
                previous = latest;
                latest = game.picture();
                // The way counts as shown in a pass whose picture shows its trail or its ghost.
                if (bestRuns)
                    bestRuns->afterPass(inputs, game.state, state.options.speedPercent, state.options.guideShown,
                        latest.wayShown || latest.ghostShown);
            } else {
                game.holdPass();
            }
            game.playShellSounds(chosen.sounds);
            if (options.closedChanged(chosen, state) && keepOptions)
                keepOptions(state);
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
        // A new speed holds from this picture's reading of the clock on.
        if (const int speed = options.takeSpeed())
            passTime.setSpeed(speed, seconds);
        const Clock::time_point drawStart = Clock::now();
        // A paused game, or one the panel holds, shows its last pass as it was.
        const float blend = game.paused() || panel.holdsPass() ? 1.0f : clock.blend();
        blendPictures(previous, latest, blend, shown);
        if (game.started()) {
            glViewport(box.left, box.bottomFromBelow(static_cast<int>(size.y)), box.width, box.height);
            caveClock::ClockPicture clock;
            if (bestRuns)
                clock = bestRuns->clock(game.state, shown);
            PictureView view{box.scale, &game.smoothSampling, game.paused(), &panel};
            view.clock = bestRuns ? &clock : nullptr;
            view.way = game.wayTrail();
            std::optional<RunPlace> bestGhost;
            if (bestRuns)
                bestGhost = bestRuns->ghost(game.state, blend, game.bestGhostIsShown(), game.foundCaves());
            view.bestGhost = bestGhost ? &*bestGhost : nullptr;
            if (shown.sightShown && pointerNow) {
                // Counted upwards, as the game counts the pointer (addPlayerInputs).
                shown.sightX = pointerNow->x;
                shown.sightY = static_cast<float>(gameWindowHeight) - pointerNow->y;
            }
            drawPicture(*game.sprite, shown, view);
            // In play the sight stands for the system's pointer.
            const bool cursorShown = !(shown.kind == PictureKind::play && shown.sightShown && sightDrawn(view));
            if (cursorShown != systemCursorShown) {
                window.setMouseCursorVisible(cursorShown);
                systemCursorShown = cursorShown;
            }
        }
        const Clock::time_point drawEnd = Clock::now();
        if (hooks.afterPicture)
            hooks.afterPicture({picture, seconds, clock.passesRun(), blend, shown.ship});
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
            if (bestRuns)
                bestRuns->startReading();
            // What only play needs is made while the title's first picture shows, before the
            // clock starts: no pass waits for it. Not for a program that ends with this picture.
            if (!stopping)
                game.finishStartUp();
            if (!virtualClock && !paceToDisplay(window))
                pacer.emplace(unsyncedPictureRate);
            else if (virtualClock && pacing.realTime)
                pacer.emplace(*pacing.virtualRefresh);
            if (!virtualClock)
                clock.restart(passTime.at(secondsBetween(start, Clock::now())));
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
