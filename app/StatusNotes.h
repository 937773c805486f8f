#pragma once
// The notes the main window's status bar gives when a chosen file does not open at once.

#include <QString>

namespace rozo {

// How long such a note stays in the status bar.
constexpr int kNoteTimeoutMs = 10000;

// Files of one folder are named as ".../name" in these notes, so that they fit the bar.

// A chosen savegame that the editor cannot take because it still holds another.
QString EditorHoldsNote(const QString& held, const QString& chosen);

// A chosen level while the viewer holds another: the viewer shows one level in a run of the
// program, and closing it ends the program, so the other level needs a run of its own.
QString OneLevelPerRunNote(const QString& held, const QString& chosen);

// A file chosen while a child window loads `loading`: it opens once that load is over.
QString OpensAfterLoadNote(const QString& chosen, const QString& loading);

// A chosen file whose name opens no window, with the names that do.
QString OpensNothingNote(const QString& title);

} // namespace rozo
