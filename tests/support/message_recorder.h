#pragma once

#include "platform/message_box.h"

#include <string>
#include <vector>

struct RecordedMessage {
    std::string caption;
    std::string text;
    bool operator==(const RecordedMessage& other) const { return caption == other.caption && text == other.text; }
};

// Answers every message box at once and keeps what it said, for as long as it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<RecordedMessage> messages;

private:
    MessagePresenter previous;
};
