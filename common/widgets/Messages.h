#pragma once
// The tool's message boxes, behind one seam so that tests can answer them without a modal loop.

#include <QString>
#include <functional>

class QWidget;

namespace rozo {

class RunError;

// A modal box with the text, one OK button and the tool's title.
void ShowMessage(QWidget* parent, const QString& text);

// A modal Yes/No question with No as the default; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);

// What to do with edits that closing would discard.
enum class SaveChoice { Save, Discard, Cancel };

// A modal Save / Discard / Cancel question, Cancel the default.
SaveChoice AskSaveDiscardCancel(QWidget* parent, const QString& text);

// The warning for a failure concerning a file: what went wrong, with which file, what became
// of the user's work, and the error number last (see FailureMessage).
QString FailureText(const RunError& error, const QString& fallbackFile = {},
                    const QString& outcome = {});

// Replaces the boxes (tests); an empty function restores the real box.
using MessageHandler = std::function<void(const QString& text)>;
using QuestionHandler = std::function<bool(const QString& text)>;
using SaveChoiceHandler = std::function<SaveChoice(const QString& text)>;
void SetMessageHandler(MessageHandler handler);
void SetQuestionHandler(QuestionHandler handler);
void SetSaveChoiceHandler(SaveChoiceHandler handler);

} // namespace rozo
