#pragma once
// The notes the main window's status bar gives when a chosen file does not open.

#include <QString>

namespace rozo {

// How long such a note stays in the status bar.
constexpr int kNoteTimeoutMs = 10000;

// A chosen file that a child window cannot take because it still holds another;
// `window` names the child ("savegame editor"). Files of one folder are named as ".../name".
QString StillHoldsNote(const QString& window, const QString& held, const QString& chosen);

// A chosen file whose name opens no window, with the names that do.
QString OpensNothingNote(const QString& title);

} // namespace rozo
