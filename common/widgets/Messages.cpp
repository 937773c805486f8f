#include "Messages.h"

#include "RunError.h"
#include "Twips.h"

#include <QMessageBox>

namespace rozo {

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice AskSaveDiscardCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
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
    const QString file = error.file().empty() ? fallbackFile : QString::fromStdString(error.file());
    QString text = QString::fromStdString(error.what());
    if (error.offset()) text += QStringLiteral(" (at byte %1)").arg(*error.offset());
    text += QStringLiteral(".\nError %1").arg(error.number());
    if (!file.isEmpty()) text = QStringLiteral("%1\n\n%2").arg(file, text);
    return text;
}

} // namespace rozo
