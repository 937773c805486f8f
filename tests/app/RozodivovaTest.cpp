/*
 * Tests the main window through its File menu: its caption and menu items, and the rule by which a
 * chosen file's title picks the savegame editor or the level viewer. They also cover the note
 * shown for a second savegame, a missing file named from outside, and a full edit saved to disk.
 * The fixture shows one window over a temporary folder and records message boxes, while tests that
 * need several fresh windows make their own. openInDialog drives File > Open through the real
 * dialog, and file() writes test bytes into the folder, creating sub-folders as needed.
 */
#include "Rozodivova.h"
#include "FMLoad.h"
#include "LevEdit.h"
#include "ModalPoller.h"
#include "SavEdit.h"
#include "Savegame.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;

namespace {

// Fills each byte with i % 199 + 1, so values run from 1 to 199 and then repeat (byte 199 is 1
// again). It then clears bytes 404 to 409 and sets 406 to 3, which is exactly the range the
// end-to-end test checks after editing.
std::vector<std::uint8_t> savegame() {
    std::vector<std::uint8_t> bytes(kSavegameSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 199 + 1);
    for (std::size_t i = 404; i < 410; ++i)
        bytes[i] = 0;
    bytes[406] = 3;
    return bytes;
}

// chosen keeps the last path a test handed to the dialog.
class RozodivovaTest : public ::testing::Test {
  protected:
    RozodivovaTest() { window.show(); }
    // File > Open as the user takes it, choosing `path` in the real dialog (an empty path
    // cancels it).
    static void openInDialog(Rozodivova& main, const std::string& path) {
        // The poller answers the modal dialog that Mnu_File_Open_Click opens, and it lives until
        // that call returns.
        test::ModalPoller poller(test::ChoosePath(QString::fromStdString(path)));
        main.Mnu_File_Open_Click();
    }
    // create_directories lets names such as "savegame.dir/a.txt" include a folder.
    std::string file(const std::string& relative,
                     const std::vector<std::uint8_t>& bytes = savegame()) {
        const std::filesystem::path path = dir.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        test::WriteBytes(path.string(), bytes);
        return path.string();
    }
    QAction* action(const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    QMenu* fileMenu() { return window.findChild<QMenu*>(QStringLiteral("Mnu_File")); }

    test::TempDir dir;
    test::BoxAnswerer boxes;
    Rozodivova window;
    std::string chosen;
};

TEST_F(RozodivovaTest, TheMainWindowHasItsCaptionAndFileMenu) {
    EXPECT_EQ(window.windowTitle(), "RozodiVovaor");
    EXPECT_EQ(window.mdiArea()->background().color(), QColor(128, 128, 128));
    QStringList items;
    // Separators are listed as "-" so the list reads like the menu.
    for (QAction* a : fileMenu()->actions())
        items << (a->isSeparator() ? "-" : a->text().remove('&'));
    EXPECT_EQ(items, (QStringList{"Open", "Save", "Save As...", "Close", "-", "Quit"}));
    EXPECT_EQ(action("Mnu_File_Open")->shortcut(), QKeySequence(QKeySequence::Open));
    // These are the same three filters the open dialog offers, joined by ";;".
    EXPECT_EQ(window.fmLoad().nameFilter(), "Levels (*.vlx);;Savegames (savegame*);;All files (*)");
    EXPECT_EQ(fileMenu()->title().remove('&'), "File");
    // No editor or viewer exists before a file is opened.
    EXPECT_EQ(window.savEdit(), nullptr);
    EXPECT_EQ(window.levEdit(), nullptr);
}

TEST_F(RozodivovaTest, TheFileTitleAloneChoosesTheWindow) {
    enum Opens { Nothing, Editor, Viewer };
    struct Case {
        const char* relative;
        Opens opens;
    };
    // Only the title counts, and case does not matter. A leading "savegame" opens the editor even
    // with a "vlx" ending, while a folder named savegame does not count. "vlx" alone opens the
    // viewer, and an empty entry cancels the dialog.
    const Case cases[] = {
        {"SaveGame.0", Editor},
        {"SAVEGAME.12", Editor},
        {"savegame", Editor},
        {"savegame.vlx", Editor},
        {"save.0", Nothing},
        {"savegam", Nothing},
        {"savegame.dir/a.txt", Nothing},
        {"Level.VLX", Viewer},
        {"x.vlx", Viewer},
        {"vlx", Viewer},
        {"level.vl", Nothing},
        {"copy of savegame.5", Nothing},
        {"", Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        // A fresh window per case, since a file already held would change what a second open does.
        Rozodivova main;
        main.show();
        openInDialog(main, *c.relative ? file(c.relative) : std::string());
        EXPECT_EQ(main.savEdit() != nullptr, c.opens == Editor);
        EXPECT_EQ(main.levEdit() != nullptr, c.opens == Viewer);
        if (c.opens == Editor) {
            EXPECT_TRUE(main.savEdit()->isLoaded());
        }
        // A name that opens nothing says why; a cancelled dialog says nothing.
        const QString note = main.statusBar()->currentMessage();
        // The note quotes the title alone, for example "a.txt" for "savegame.dir/a.txt".
        const QString title = QFileInfo(QString::fromLatin1(c.relative)).fileName();
        if (c.opens == Nothing && *c.relative)
            EXPECT_EQ(note, QStringLiteral("\"%1\" opens nothing: names beginning with "
                                           "\"savegame\" open the savegame editor, names "
                                           "ending in \"vlx\" the level viewer")
                                .arg(title));
        else
            EXPECT_EQ(note, QString());
    }
}

TEST_F(RozodivovaTest, ASecondSavegameOnlyBringsTheEditorToTheFront) {
    chosen = file("savegame.1");
    openInDialog(window, chosen);
    ASSERT_TRUE(window.savEdit() && window.savEdit()->isLoaded());
    chosen = file("savegame.2");
    openInDialog(window, chosen);
    // The editor keeps savegame.1 and comes to the front, while fmLoad still records savegame.2 as
    // the dialog's choice.
    EXPECT_EQ(window.savEdit()->SaveFilePath.toStdString(), dir.file("savegame.1"));
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), window.savEdit()->subWindow());
    EXPECT_EQ(window.fmLoad().FileName.toStdString(), chosen);
    // The user is told, without a box, which file the editor still holds.
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(),
              "The savegame editor still holds \u2026/savegame.1; close it to open "
              "\u2026/savegame.2");
    EXPECT_TRUE(boxes.messages.isEmpty());
    // Choosing the file it holds needs no note.
    window.statusBar()->clearMessage();
    openInDialog(window, dir.file("savegame.1"));
    EXPECT_EQ(window.statusBar()->currentMessage(), QString());
}

TEST_F(RozodivovaTest, TheOtherMenuItemsDoNothing) {
    // A dialog they opened would be closed again, and counted.
    int dialogs = 0;
    QTimer watch;
    // Checks every 10 ms for a modal dialog and rejects and counts any it finds, so a dialog
    // cannot block the test.
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            ++dialogs, dialog->reject();
    });
    watch.start(10);
    for (const char* name : {"Mnu_File_Save", "Mnu_File_SaveAs", "Mnu_File_Close", "Mnu_File_Quit"})
        action(name)->trigger();
    // Waiting 50 ms gives the watch timer several chances to see a dialog.
    QTest::qWait(50);
    EXPECT_EQ(dialogs, 0);
    // Even after Quit, the window stays shown and no sub-window has opened.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}

TEST_F(RozodivovaTest, CtrlOOpensTheDialog) {
    window.activateWindow();
    // The Ctrl+O shortcut needs an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool openDialog = false;
    {
        // The poller lives in its own block, so it is gone before the checks run.
        test::ModalPoller poller([&](QWidget* modal) {
            openDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
            modal->close();
        });
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_TRUE(openDialog);
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}

// The dialog takes existing files only; a file named from outside may be missing.
TEST_F(RozodivovaTest, AMissingFileIsReportedAndNotCreated) {
    chosen = dir.file("savegame.404");
    window.openFiles({QString::fromStdString(chosen)});
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(chosen)));
    // The missing file must not be created; the editor window exists but holds nothing loaded.
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_FALSE(window.savEdit()->isLoaded());
}

// The whole path a player takes: the menu, the editor's boxes, Save, the bytes on disk.
TEST_F(RozodivovaTest, EditingASavegameEndToEnd) {
    const std::vector<std::uint8_t> original = savegame();
    chosen = file("savegame.3", original);

    QMenuBar* bar = window.menuBar();
    QMenu* menu = fileMenu();
    // Clicks the File title on the menu bar and waits for the popup before clicking Open inside
    // it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    // The poller is made before the Open click, because the dialog blocks that click until it is
    // answered.
    test::ModalPoller poller(test::ChoosePath(QString::fromStdString(chosen)));
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(action("Mnu_File_Open")).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.savEdit() && window.savEdit()->isVisible(); }));

    SavEdit* edit = window.savEdit();
    // Select all and Delete empty the box before typing, so 12 replaces the old value.
    auto* large = edit->findChild<QLineEdit*>("NumLMid");
    large->selectAll();
    QTest::keyClick(large, Qt::Key_Delete);
    QTest::keyClicks(large, "12");
    // The point (8, 8) lands near the check box's indicator at its top-left.
    QTest::mouseClick(edit->findChild<QCheckBox*>("UnFlares"), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(edit->findChild<QPushButton*>("Save"), Qt::LeftButton);

    std::vector<std::uint8_t> expected = original;
    // Only bytes 406 to 409 may differ from the original; every other byte must be written back as
    // it was read.
    expected[406] = 12, expected[407] = 0, expected[408] = 255, expected[409] = 255;
    EXPECT_EQ(test::ReadBytes(chosen), expected);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// The real dialog: the chosen file reaches the editor.
TEST_F(RozodivovaTest, TheRealDialogChoosesAnExistingFile) {
    chosen = file("savegame.5");
    test::ModalPoller poller([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        // ExistingFile is why the dialog cannot pick a missing file, unlike a name given from
        // outside.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setFocus();
        // Typing a full path and pressing Return accepts the dialog with that file.
        name->setText(QString::fromStdString(chosen));
        QTest::keyClick(name, Qt::Key_Return);
    });
    window.Mnu_File_Open_Click();
    ASSERT_TRUE(window.savEdit());
    EXPECT_EQ(window.savEdit()->SaveFilePath.toStdString(), chosen);
}

} // namespace
