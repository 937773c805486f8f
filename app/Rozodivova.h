#pragma once
// The main window: a multi-document frame whose File > Open shows the savegame editor or the
// level viewer, chosen by the name of the file alone. Files named on the command line or
// dropped on the window take the same way. The path is taken when the user chooses and handed to
// the child window that loads it; a file chosen while a child window loads opens after that
// load. Its status bar shows the file the active child window holds and why a chosen file did
// not open.

#include "FMLoad.h"
#include "Remembered.h"

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace rozo {

class ChildForm;
class LevEdit;
class PathLabel;
class SavEdit;

class Rozodivova : public QMainWindow {
    Q_OBJECT
  public:
    explicit Rozodivova(QWidget* parent = nullptr);
    ~Rozodivova() override;

    // The open dialog; it keeps the last file chosen in it.
    FMLoad& fmLoad() { return FMLoad_; }
    QMdiArea* mdiArea() const { return area_; }
    // The child windows, null until first needed.
    SavEdit* savEdit() const { return savEdit_; }
    LevEdit* levEdit() const { return levEdit_; }

    void Mnu_File_Open_Click();

    // Opens each file in turn as if it had been chosen in the open dialog.
    void openFiles(const QStringList& paths);
    // The same, once the window system shows this window (files named on the command line).
    void openFilesWhenShown(const QStringList& paths, int triesLeft = 100);

  protected:
    // Asks first when a child window holds edits that closing would discard.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createArea();
    void createFileMenu();
    void createStatusBar();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption);
    // Opens a chosen file (a full path) now, or once the child window that is loading has
    // loaded; then opens whatever was chosen meanwhile.
    void open(const QString& path);
    // Shows the window that the file's name asks for, handing it the file.
    void dispatch(const QString& path);
    // The child window whose load is running, or null.
    ChildForm* loadingChild() const;
    // `note` tells the user what to do when the form holds another file than `path`.
    void showChild(ChildForm* form, const QString& path,
                   QString (*note)(const QString& held, const QString& chosen));
    void adopt(ChildForm* form);
    // Moves a newly opened child window off another that stands in the same place.
    void cascade(QMdiSubWindow* child);
    void rememberFolder(const QString& path);
    // Grows the frame so that `child` fits the document area, as far as the screen allows.
    void fitChild(QMdiSubWindow* child);
    void showHeldFile();
    // Closes every window and ends the program; false when the user kept it running.
    bool endProgram();

    Remembered remembered_;
    FMLoad FMLoad_;
    FMLoad FMSave_; // kept beside the open dialog; nothing uses it yet
    QMdiArea* area_ = nullptr;
    PathLabel* heldFile_ = nullptr;
    SavEdit* savEdit_ = nullptr;
    LevEdit* levEdit_ = nullptr;
    bool closed_ = false;         // the user closed the window: the program is ending
    QStringList chosenMeanwhile_; // files chosen while a child window loaded, in order
};

} // namespace rozo
