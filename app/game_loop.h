#pragma once

#include "game/options_panel.h"
#include "game/pass.h"
#include "game/picture.h"

#include <functional>
#include <optional>
#include <vector>

class BestRunKeeper;
class CCGame;

namespace sf {
class RenderWindow;
}

// One input as the window gives it: pointer positions in window pixels, y downwards.
// blur and focus are the window losing and gaining the keyboard focus; a click is a button
// pressed, release its release; key one of the keys the options panel answers.
enum class InputKind { move, click, escape, close, blur, focus, release, key };

// O, and the four arrows.
enum class InputKey { options, up, down, left, right };

struct InputEvent {
    InputKind kind;
    float x = 0;
    float y = 0;
    InputKey key = InputKey::options;
};

// The game's inputs of a pass from the window's: the pointer, already a pixel of the 800 by
// 600 picture (y down), is turned upwards from the bottom edge. Close, blur and focus are
// the loop's own business, and releases and keys the options panel's; they are left out.
void addPlayerInputs(const std::vector<InputEvent>& events, std::vector<PlayerInput>& inputs);

// What a picture showed, for the replay tool.
struct PictureReport {
    long picture;
    // The clock, seconds from the first picture.
    double time;
    // The last pass run, and the picture's place between the pass before it (0) and it (1).
    long pass;
    float blend;
    // The ship's position in level units the picture was drawn with.
    LevelPoint view;
};

// Ways to watch or drive the loop, for the replay tool; the game itself runs with none.
struct LoopHooks {
    // Before each pass (held ones too), before its inputs are taken: a tool may set the
    // game's state up here (the replay tool puts it where a run is entered).
    std::function<void(long pass, CCGame& game)> beforePass;
    // When set, replaces the window's own inputs: the inputs of a pass, by its number from
    // 1. The window's events are still drained (and ignored but for the close button).
    std::function<void(long pass, std::vector<InputEvent>& inputs)> scriptedInput;
    // After each pass (also one held while the game is paused, and the pass that ends the
    // program, which is never shown).
    std::function<void(long pass, const CCGame& game)> afterPass;
    // After each picture is drawn, before it is presented.
    std::function<void(const PictureReport& report)> afterPicture;
    // Asked after each pass; true ends the loop with status 0 once that pass's picture has
    // been drawn.
    std::function<bool(long pass)> stopAfter;
    // After each picture is presented: the passes run for it, and the microseconds its
    // drawing and presenting took (with vertical sync, the wait for the refresh too).
    std::function<void(long picture, int passes, long microseconds)> pictureTiming;
    // Time spent per pass, microseconds: its events, its step with the picture that followed
    // it, presenting.
    std::function<void(long pass, long events, long rules, long present)> timing;
};

// How the loop keeps time.
struct LoopPacing {
    // A clock of pictures at this many a second, read from nothing but the pictures drawn
    // (replays): passes come at their speed's rate of the same clock. Unset: the real clock,
    // pictures at the display's pace.
    std::optional<double> virtualRefresh;
    // With a virtual clock, whether pictures are also held to its rate in real time.
    bool realTime = true;
    // The passes' speed, in percent of full speed (rules::speedPercents): 45 passes a second
    // at 100, fewer below.
    int speedPercent = 100;
    // Toggling full screen needs a picture that can scale.
    bool scalable = true;
};

// The window and the options as the player leaves them, for the settings file.
struct WindowState {
    bool fullScreen = false;
    // The last size seen while not full screen.
    unsigned width = 0;
    unsigned height = 0;
    // The options panel's values (their fullScreen follows the window's), and the lines the
    // player changed in this run (lineBit): only those are the player's to keep, a value
    // given on the command line being for this run alone.
    OptionValues options;
    unsigned optionsChanged = 0;
};

// Runs the game until the window is closed, the program is asked to end (stop_signals.h)
// or a pass ends the program, and returns the exit status (0). Passes (input, update, the
// pass's rules) run at 45 a second on the clock; after them the picture is drawn once,
// blended between the last two passes. Losing the focus in play pauses the game until a
// click after the focus is back. F11 and Alt+Enter toggle full screen. The gear or O opens
// the options panel on the title and in play: it holds the passes while it is open, and
// the loop carries out its values at once (the volumes, the guide, the speed of the clock,
// full screen); keepOptions, when set, is called with the state as the panel closes having
// changed a value.
// bestRuns, when given, is handed every pass that runs (the cave's best runs, kept by it),
// starts its reading after the first picture and gives the cave's clock to the pictures.
int runGameLoop(sf::RenderWindow& window, CCGame& game, const LoopHooks& hooks, const LoopPacing& pacing,
    WindowState& state, const std::function<void(const WindowState&)>& keepOptions = nullptr,
    BestRunKeeper* bestRuns = nullptr);

struct GameOptions {
    // Its speedPercent is the settings file's, unless speedPercent below is set.
    LoopPacing pacing;
    // The window's size in pixels; unset: the settings file's, or one chosen for the screen.
    std::optional<unsigned> width, height;
    // Overrides the settings file's full screen for this run.
    std::optional<bool> fullScreen;
    // Overrides the settings file's speed for this run: 100, 85, 70 or 50 percent.
    std::optional<int> speedPercent;
    // Read the settings file, and write it when the player changes something (the replay
    // tool reads it, and never writes to it).
    bool readSettings = true;
    bool writeSettings = true;
    // Message boxes in a window of their own; otherwise they only reach standard error
    // and are answered at once.
    bool messageWindows = true;
    // Save the progress when the window is closed or the program asked to end, as Quit on
    // the title saves it (CCGame::saveOnClose). The replay tool leaves the file to the
    // passes it plays.
    bool saveOnClose = true;
    // Read the player's best runs, for the cave's clock, and keep a run faster than the
    // kept one (the replay tool keeps none unless asked to).
    bool readBestRuns = true;
    bool keepBestRuns = true;
    // Write the caves found (save/found_file.h) as their exits are reached; the replay tool
    // reads the record as the game does, and never writes it.
    bool keepFound = true;
    LoopHooks hooks;
};

// The whole program: checks for a display, opens the window, paints the loading line,
// creates the game and runs the loop. Returns the exit status: 0, or 1 without a display.
int runGame(const GameOptions& options);
