#pragma once

#include "support/process.h"

class X11Display;

#include <chrono>
#include <string>

// Drives the real game from outside, as a player at the virtual display would.

// The game's window, its title as the game sets it.
extern const char* const gameWindowTitle;

// Options that start program on the X display displayName from workingDirectory, with its
// progress kept under dataHome (XDG_DATA_HOME) and its standard error written to
// stderrPath.
ChildProcess::Options gameOptions(const std::string& displayName, const std::string& program,
    const std::string& workingDirectory, const std::string& dataHome, const std::string& stderrPath);

// Moves the pointer to (x, y) of window, y counted upwards from the bottom of the game's
// 600-pixel client area as the game counts it, and clicks the left button there. The move
// comes first and on its own, since the game acts on what the last move hovered.
bool clickInGame(const std::string& displayName, unsigned long window, int x, int y);

// On the title: Quit, then Yes on the quit sign.
bool quitFromTitle(const std::string& displayName, unsigned long window);

// Presses and releases Escape on the keyboard, the pointer resting in window.
bool pressEscape(const std::string& displayName, unsigned long window);

// Gives window the keyboard focus and presses a key (an xdotool key name: "F11",
// "alt+Return").
bool pressKey(const std::string& displayName, unsigned long window, const std::string& key);

// Resizes window as a player dragging its frame would, through the window manager.
bool resizeWindow(const std::string& displayName, unsigned long window, int width, int height);

// With the quit sign up: a click on its Yes, or a click away from its buttons.
bool confirmQuit(const std::string& displayName, unsigned long window);
bool dismissQuitSign(const std::string& displayName, unsigned long window);

// The processor time process pid has used so far, all its threads together; negative
// when it cannot be read.
double processorSeconds(int pid);

// The share of pixels of a PNG that are not black, 0 when it cannot be read.
double litShare(const std::string& imagePath);

// The title covers most of the window; a frame that never drew leaves it black, and the
// loading lines alone light a few percent.
constexpr double titleLitShare = 0.5;

// Waits until window shows the title, its image saved to imagePath lit over
// titleLitShare, and then for the title picture to come to rest; false when that does not
// happen within timeout. The start-up takes longer on a busy machine, so the test looks
// rather than guesses.
bool waitForTitle(
    X11Display& display, unsigned long window, const std::string& imagePath, std::chrono::milliseconds timeout);
