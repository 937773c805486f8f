/*
 * Puts up the tool's modal message boxes. Each kind can be replaced by a handler installed through
 * its Set function; while one is set, it answers in place of the box. The handlers live in
 * function-local statics created on first use.
 */
#include "Messages.h"

#include "FailureText.h"
#include "RunError.h"
#include "Twips.h"

#include <QMessageBox>

namespace rozo {
namespace {

MessageHandler& messageHandler() {
    static MessageHandler handler;
    return handler;
}

QuestionHandler& questionHandler() {
    static QuestionHandler handler;
    return handler;
}

SaveChoiceHandler& saveChoiceHandler() {
    static SaveChoiceHandler handler;
    return handler;
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    // An installed handler gets only the text; the parent and the title are not passed to it.
    if (messageHandler()) return messageHandler()(text);
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (questionHandler()) return questionHandler()(text);
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice AskSaveDiscardCancel(QWidget* parent, const QString& text) {
    if (saveChoiceHandler()) return saveChoiceHandler()(text);
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape counts as Cancel, and any result other than Save or Discard also maps to Cancel
    // below.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString FailureText(const RunError& error, const QString& fallbackFile) {
    // The error's own file wins; fallbackFile is used only when the error names none.
    const QString file = error.file().empty() ? fallbackFile : QString::fromStdString(error.file());
    QString text = QString::fromStdString(FailureDetail(error));
    // With a file, the text is the path, a blank line, then the detail; without one, only the
    // detail.
    if (!file.isEmpty()) text = QStringLiteral("%1\n\n%2").arg(file, text);
    return text;
}

void SetMessageHandler(MessageHandler handler) {
    // A handler that tests false brings back the real box.
    messageHandler() = std::move(handler);
}
void SetQuestionHandler(QuestionHandler handler) {
    questionHandler() = std::move(handler);
}
void SetSaveChoiceHandler(SaveChoiceHandler handler) {
    saveChoiceHandler() = std::move(handler);
}

} // namespace rozo
