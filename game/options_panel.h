#pragma once

#include "game/pass_sounds.h"

#include <cstdint>

// The options panel: the two volumes, the speed, the guide, the way, the best ghost and full screen, opened by the
// gear on the border strip or the key O, on the title and in play. It is the shell's, not
// the game's: nothing a pass decides is in it. While it is open it takes every input, so
// that no click reaches the game; the shell holds the passes (as the pause does) and
// carries out the values it changes. Plain C++ over plain data: events in, values, sounds
// and the hold out.

// What the panel sets; the settings file keeps them (save/settings_file.h).
struct OptionValues {
    // Percent, 0 to 100.
    int musicVolume = 100;
    int effectsVolume = 100;
    // One of rules::speedPercents.
    int speedPercent = 100;
    bool guideShown = true;
    bool fullScreen = false;
    // When the way is shown: a WayShown value (way.h), 1 (until found) unless changed.
    int way = 1;
    // The ghost of the player's best run of the cave (app/best_run_keeper.h).
    bool bestGhost = true;
};

bool operator==(const OptionValues& a, const OptionValues& b);
bool operator!=(const OptionValues& a, const OptionValues& b);

// The panel's lines, from the top.
enum class OptionLine : int { musicVolume, effectsVolume, speed, guide, way, bestGhost, fullScreen };
constexpr int optionLineCount = 7;

constexpr unsigned lineBit(OptionLine line)
{
    return 1u << static_cast<int>(line);
}

// The keys the panel answers: O opens and closes it, Up and Down choose a line, Left and
// Right change it, Escape closes it.
enum class PanelKey { options, up, down, left, right, escape };

// One input as the panel sees it: the pointer in pixels of the 800 by 600 picture, y
// upwards from its bottom edge (as the pass's inputs), a button pressed or released there,
// or a key.
enum class PanelEventKind { move, press, release, key };

struct PanelEvent {
    PanelEventKind kind;
    float x = 0;
    float y = 0;
    PanelKey key = PanelKey::options;
};

// What the panel did in a pass: the lines whose value changed (lineBit), whether it opened
// or closed, and its sounds (the menu's hover and click), placed across the window.
struct PanelOutcome {
    unsigned changed = 0;
    bool opened = false;
    bool closed = false;
    PassSounds sounds;
};

class OptionsPanel {
public:
    explicit OptionsPanel(const OptionValues& values = {});

    // A pass's inputs are about to be taken, in their order.
    void beginPass();
    // One input. available: the gear may be used (the game shows the title or play).
    // True when the panel took it, and the game is not to have it: every input while the
    // panel is open, and the click on the gear or the O that opens it.
    bool take(const PanelEvent& event, bool available, PanelOutcome& out);
    // The pass is to be held: the panel is open and the game had none of its inputs (an
    // input that came before the panel opened is the game's, and its pass runs).
    bool holdsPass() const { return open && !gameHadInput; }

    // The button can no longer be held (the window lost the focus): a drag ends.
    void letGo() { dragLine = -1; }
    // The window went to or from full screen by its own key.
    void setFullScreen(bool fullScreen) { shown.fullScreen = fullScreen; }

    bool isOpen() const { return open; }
    const OptionValues& values() const { return shown; }
    // The line lit across its band: under the pointer, or chosen with Up and Down.
    OptionLine chosenLine() const { return static_cast<OptionLine>(chosen); }
    // The gear is lit while the pointer is on it and while the panel is open.
    bool gearLit() const { return open || onGear; }
    bool doneLit() const { return onDone; }
    // The volume slider a held button is dragging; -1 for none.
    int dragging() const { return dragLine; }

private:
    void openPanel(PanelOutcome& out, float soundX);
    void closePanel(PanelOutcome& out, bool heard, float soundX);
    void choose(int line, PanelOutcome& out);
    void press(float x, float y, PanelOutcome& out);
    void move(float x, float y, PanelOutcome& out);
    void key(PanelKey key, PanelOutcome& out);
    void step(int direction, PanelOutcome& out);
    void setVolume(int line, int percent, bool stepSounds, PanelOutcome& out);
    void setChoice(int line, int choice, PanelOutcome& out);

    OptionValues shown;
    bool open = false;
    bool gameHadInput = false;
    int chosen = 0;
    int dragLine = -1;
    bool onGear = false;
    bool onDone = false;
};

// How many choices a line of choices offers, and which is chosen: the speeds in the order
// of rules::speedPercents, On before Off, the way's Until found, Always, Never. 0 for a volume's line, which has a
// slider.
int choiceCount(OptionLine line);
int chosenChoice(const OptionValues& values, OptionLine line);
// A volume's line's value, for the slider.
int volumeOf(const OptionValues& values, OptionLine line);
