#pragma once
// The tool's message boxes: modal, with the tool's title.

#include <QString>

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

} // namespace rozo
