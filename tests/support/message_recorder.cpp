/*
 * Puts a storing presenter in place of the current one and restores that afterwards.
 */
#include "support/message_recorder.h"

MessageRecorder::MessageRecorder()
{
    previous = setMessagePresenter([this](const std::string& caption, const std::string& text) {
        messages.push_back({caption, text});
    });
}

MessageRecorder::~MessageRecorder()
{
    setMessagePresenter(previous);
}
