#include "Messages.h"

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

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    if (messageHandler()) return messageHandler()(text);
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (questionHandler()) return questionHandler()(text);
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString FailureText(const RunError& error, const QString& fallbackFile) {
    const QString file = error.file().empty() ? fallbackFile : QString::fromStdString(error.file());
    QString text = QString::fromStdString(error.what());
    if (error.offset()) text += QStringLiteral(" (at byte %1)").arg(*error.offset());
    text += QStringLiteral(".\nError %1").arg(error.number());
    if (!file.isEmpty()) text = QStringLiteral("%1\n\n%2").arg(file, text);
    return text;
}

void SetMessageHandler(MessageHandler handler) {
    messageHandler() = std::move(handler);
}
void SetQuestionHandler(QuestionHandler handler) {
    questionHandler() = std::move(handler);
}

} // namespace rozo
