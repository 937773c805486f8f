#pragma once
// The main window: a multi-document frame whose File > Open shows the savegame editor or the
// level viewer, chosen by the name of the file alone.

#include "FMLoad.h"

#include <QMainWindow>

class QMdiArea;
class QMenu;

namespace rozo {

class LevEdit;
class SavEdit;

class Rozodivova : public QMainWindow {
    Q_OBJECT
  public:
    explicit Rozodivova(QWidget* parent = nullptr);

    // The open dialog; the child windows read the chosen file from it while they load.
    FMLoad& fmLoad() { return FMLoad_; }
    QMdiArea* mdiArea() const { return area_; }
    // The child windows, null until first needed.
    SavEdit* savEdit() const { return savEdit_; }
    LevEdit* levEdit() const { return levEdit_; }

    void Mnu_File_Open_Click();

  private:
    void createArea();
    void createFileMenu();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption);
    void showSavEdit();
    void showLevEdit();
    // Closes every window and ends the program; false when the user kept it running.
    bool endProgram();

    FMLoad FMLoad_;
    FMLoad FMSave_; // kept beside the open dialog; nothing uses it yet
    QMdiArea* area_ = nullptr;
    SavEdit* savEdit_ = nullptr;
    LevEdit* levEdit_ = nullptr;
};

} // namespace rozo
