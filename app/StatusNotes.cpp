#include "StatusNotes.h"

#include <QFileInfo>

namespace rozo {

QString StillHoldsNote(const QString& window, const QString& held, const QString& chosen) {
    // Two files of one folder are told apart by their names, so that the note fits the bar.
    const QFileInfo heldFile(held), chosenFile(chosen);
    const bool oneFolder = heldFile.absolutePath() == chosenFile.absolutePath();
    const QString inFolder = QStringLiteral("\u2026/");
    return QStringLiteral("The %1 still holds %2; close it to open %3")
        .arg(window, oneFolder ? inFolder + heldFile.fileName() : held,
             oneFolder ? inFolder + chosenFile.fileName() : chosen);
}

QString OpensNothingNote(const QString& title) {
    return QStringLiteral("\"%1\" opens nothing: names beginning with \"savegame\" open the "
                          "savegame editor, names ending in \"vlx\" the level viewer")
        .arg(title);
}

} // namespace rozo
