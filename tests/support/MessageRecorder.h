#pragma once
// Answers the tool's message boxes during a test: records every text, answers questions with a
// set reply, and restores the real boxes when it goes.

#include "Messages.h"

#include <QString>
#include <QStringList>

namespace rozo::test {

class MessageRecorder {
  public:
    explicit MessageRecorder(bool answer = false) : answer(answer) {
        SetMessageHandler([this](const QString& text) { messages.append(text); });
        SetQuestionHandler([this](const QString& text) {
            questions.append(text);
            return this->answer;
        });
    }
    ~MessageRecorder() {
        SetMessageHandler({});
        SetQuestionHandler({});
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    bool answer;
    QStringList messages;
    QStringList questions;
};

} // namespace rozo::test
