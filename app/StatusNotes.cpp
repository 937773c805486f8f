/*
 * Builds the status bar's note texts. Every note about two paths passes them through Named, so
 * files of one folder show as an ellipsis, a slash and the name.
 */
#include "StatusNotes.h"

#include <QFileInfo>

namespace rozo {
namespace {

// The two paths as a note shows them: by name alone when they share a folder.
std::pair<QString, QString> Named(const QString& first, const QString& second) {
    const QFileInfo a(first), b(second);
    // "/x/a" and "/x/b" become "…/a" and "…/b"; "/x/a" and "/y/b" stay whole as given.
    if (a.absolutePath() != b.absolutePath()) return {first, second};
    const QString inFolder = QStringLiteral("\u2026/");
    return {inFolder + a.fileName(), inFolder + b.fileName()};
}

} // namespace

QString EditorHoldsNote(const QString& held, const QString& chosen) {
    const auto [h, c] = Named(held, chosen);
    // arg(h, c) fills %1 and %2 in one pass, so a "%2" inside the held path is not replaced in
    // turn.
    return QStringLiteral("The savegame editor still holds %1; close it to open %2").arg(h, c);
}

QString OneLevelPerRunNote(const QString& held, const QString& chosen) {
    const auto [h, c] = Named(held, chosen);
    return QStringLiteral("The level viewer shows one level per run and holds %1; start "
                          "RozodiVova again to see %2")
        .arg(h, c);
}

QString OpensAfterLoadNote(const QString& chosen, const QString& loading) {
    const auto [c, l] = Named(chosen, loading);
    return QStringLiteral("%1 opens once %2 has loaded").arg(c, l);
}

QString OpensNothingNote(const QString& title) {
    return QStringLiteral("\"%1\" opens nothing: names beginning with \"savegame\" open the "
                          "savegame editor, names ending in \"vlx\" the level viewer")
        .arg(title);
}

} // namespace rozo
