#include "StatusNotes.h"

namespace rozo {

QString StillHoldsNote(const QString& window, const QString& held, const QString& chosen) {
    return QStringLiteral("The %1 still holds %2; close it to open %3").arg(window, held, chosen);
}

QString OpensNothingNote(const QString& title) {
    return QStringLiteral("\"%1\" opens nothing: names beginning with \"savegame\" open the "
                          "savegame editor, names ending in \"vlx\" the level viewer")
        .arg(title);
}

} // namespace rozo
