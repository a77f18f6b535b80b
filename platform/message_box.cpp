#include "platform/message_box.h"

#include "platform/printable_text.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

MessagePresenter& currentPresenter()
{
    static MessagePresenter presenter;
    return presenter;
}

// Files are reported from the loading's workers too.
std::atomic<bool> resourcesFolderReported{false};

// The text folded onto one line, each line break shown as " / ", and fit for a terminal: a
// box may name a file whose name, or quote a file whose text, holds control characters.
std::string oneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty())
                line += " / ";
        } else {
            line += c;
        }
    }
    while (line.size() >= 3 && line.compare(line.size() - 3, 3, " / ") == 0)
        line.resize(line.size() - 3);
    return printableText(line);
}

} // namespace

void showMessageBox(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "quillmoor: %s: %s\n", printableText(caption).c_str(), oneLine(text).c_str());
    std::fflush(stderr);
    if (const MessagePresenter& presenter = currentPresenter())
        presenter(caption, text);
}

void showResourceMessageBox(const std::string& caption, const std::string& text)
{
    if (!resourcesFolderReported)
        showMessageBox(caption, text);
}

void setResourcesFolderReported(bool reported)
{
    resourcesFolderReported = reported;
}

bool resourcesFolderWasReported()
{
    return resourcesFolderReported;
}

MessagePresenter setMessagePresenter(MessagePresenter presenter)
{
    // The previous presenter goes back to the caller, who can reinstate it later.
    return std::exchange(currentPresenter(), std::move(presenter));
}
