#pragma once

#include <functional>
#include <string>

namespace sf {
class Image;
}

// Modal message boxes: a caption, a text whose "\n" start new lines, and an OK button.
// Every box is also written as one line to standard error, so a player who started the
// game from a terminal sees it. Returns once the box is dismissed.
void showMessageBox(const std::string& caption, const std::string& text);

// A box about one file of the resources folder. Once the folder itself has been reported
// missing or unusable, these are left out, box and line alike: that one box has said it.
void showResourceMessageBox(const std::string& caption, const std::string& text);
// Says that the resources folder has been reported, or (false) that its files are to be
// reported one by one again.
void setResourcesFolderReported(bool reported);
bool resourcesFolderWasReported();

// Who answers the boxes. The game installs the window presenter; tests install a recorder
// and tools one that answers at once. Returns the presenter it replaces. With none
// installed, boxes only reach standard error.
using MessagePresenter = std::function<void(const std::string& caption, const std::string& text)>;
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// Shows the box in a small window of its own and waits for OK, Enter, Escape or the close
// button, or for a request to end the program (stop_signals.h). Needs a display.
void presentMessageWindow(const std::string& caption, const std::string& text);

// The picture such a box shows for text, drawn offscreen in a context of its own (empty
// when it cannot be made): what a box on the screen is held to. Not on Windows, whose boxes
// are the system's own.
sf::Image messageWindowPicture(const std::string& text);
