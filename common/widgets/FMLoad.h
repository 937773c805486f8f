#pragma once
// The open dialog of the main window. It keeps the last chosen file; the main window takes the
// path from it when the user has chosen and hands it to the window that loads it.

#include <QString>
#include <QStringList>

class QWidget;

namespace rozo {

class FMLoad {
  public:
    // The filter in the dialog's "label|pattern" form, one pair per entry of its file-type list;
    // the first entry is the one shown when the dialog opens.
    QString Filter =
        QStringLiteral("Levels (*.vlx)|*.vlx|Savegames (savegame*)|savegame*|All files (*)|*");
    QString FileName;  // full path of the chosen file
    QString FileTitle; // the chosen file's name without its folder
    // The entry of the file-type list shown when the dialog opens, from 1; it follows the
    // user's last choice, so that a save folder does not look empty every time.
    int FilterIndex = 1;
    QString InitDir;     // the folder the dialog opens in; empty for the working folder
    QStringList History; // recent folders, offered in the dialog's folder list

    // Shows the dialog, modal; false when the user cancelled. Only existing files can be
    // chosen; a name typed with * or ? lists the matching files instead and keeps the dialog
    // open.
    bool ShowOpen(QWidget* parent);

    // Filter as the dialog takes it, entries joined by ";;":
    // "Levels (*.vlx);;Savegames (savegame*);;All files (*)".
    QString nameFilter() const;
};

} // namespace rozo
