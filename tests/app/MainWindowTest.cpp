// The main window as the user's frame: the held file in the status bar, files opened from the
// command line or by a drop, no edit lost on closing, and the keyboard.
#include "LevEdit.h"
#include "LevelFixture.h"
#include "ModalPoller.h"
#include "Rozodivova.h"
#include "SSTab.h"
#include "SavEdit.h"
#include "Savegame.h"
#include "StatusNotes.h"
#include "StubForm.h"
#include "TempDir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// Each test gets a fresh temporary folder, a box recorder and a shown main window. Members are
// built in declaration order and destroyed in reverse, so the window is destroyed first, while
// boxes and dir still exist.
class MainWindowTest : public ::testing::Test {
  protected:
    // Showing the window and waiting for it to be exposed gives it a real native surface, which
    // the focus, key and drag tests below need.
    MainWindowTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Writes kSavegameSize zero bytes under name and returns the path. Every caller passes a name
    // beginning with "savegame", which is what sends the file to the savegame editor.
    QString savegame(const std::string& name) {
        std::vector<std::uint8_t> bytes(kSavegameSize, 0);
        WriteBytes(dir.file(name), bytes);
        return path(name);
    }
    // Writes a level built from default fields; a name ending in "vlx" sends it to the level
    // viewer.
    QString level(const std::string& name) {
        WriteBytes(dir.file(name), BuildLevel({}).bytes);
        return path(name);
    }
    QString path(const std::string& name) { return QString::fromStdString(dir.file(name)); }
    // Reads the text of the status bar's label named HeldFile, which shows the active window's
    // file.
    QString heldFile() { return window.findChild<QLabel*>(QStringLiteral("HeldFile"))->text(); }
    // Returns the temporary status note, which is empty when none shows.
    QString note() { return window.statusBar()->currentMessage(); }
    // Adds a StubForm with the given unsaved flag to the MDI area as if it held file, so the close
    // tests can have unsaved edits without a real editor.
    StubForm* stub(const QString& file, bool unsaved) {
        auto* form = new StubForm;
        form->unsaved = unsaved;
        EXPECT_TRUE(form->showIn(window.mdiArea(), file));
        return form;
    }

    TempDir dir;
    // Tests set boxes.answer before an action that may ask, and read boxes.messages and
    // boxes.questions to see which boxes appeared.
    BoxAnswerer boxes{QMessageBox::Cancel};
    Rozodivova window;
};

TEST_F(MainWindowTest, TheStatusBarShowsTheActiveWindowsFile) {
    EXPECT_EQ(heldFile(), QString());
    const QString save = savegame("savegame.1"), city = level("city.vlx");
    window.openFiles({save});
    // Each open puts its window in front, so the label follows the last file opened.
    EXPECT_EQ(heldFile(), save);
    window.openFiles({city});
    EXPECT_EQ(heldFile(), city);
    // Activating the editor's sub-window again must switch the label back, so the label tracks
    // activation and not just the last open.
    window.mdiArea()->setActiveSubWindow(window.savEdit()->subWindow());
    EXPECT_EQ(heldFile(), save);

    // A note hides the path while it shows, and the children's notes reach the bar.
    auto* label = window.findChild<QLabel*>(QStringLiteral("HeldFile"));
    // The note is carried by the editor's own signal, not set on the bar directly, so the check
    // proves the window forwards its children's notes to its status bar.
    emit window.savEdit()->statusMessage(QStringLiteral("Saved ") + save, 0);
    EXPECT_EQ(note(), "Saved " + save);
    EXPECT_TRUE(label->isHidden());
    // Clearing the note must bring the label back.
    window.statusBar()->clearMessage();
    EXPECT_FALSE(label->isHidden());

    // Closed, the editor holds nothing; what is left in front shows its own file.
    ASSERT_TRUE(window.savEdit()->subWindow()->close());
    // The label update may follow the close through the event loop, so the check polls until the
    // level's file shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heldFile() == city; }));
}

// Closing the viewer ends the program, so the note offers no close: the other level needs a
// run of its own.
TEST_F(MainWindowTest, TheViewerSaysItShowsOneLevelPerRun) {
    // Both levels sit in one folder, so the note names each one by "…/" and its name alone.
    const QString first = level("first.vlx"), second = level("second.vlx");
    window.openFiles({first, second});
    // Only the first level is loaded; the second is named in a note, with no box.
    EXPECT_EQ(note().toStdString(), "The level viewer shows one level per run and holds "
                                    "\u2026/first.vlx; start RozodiVova again to see "
                                    "\u2026/second.vlx");
    // The sub-window title joins the loaded file's name with "Room 0".
    EXPECT_EQ(window.levEdit()->subWindow()->windowTitle(), "first.vlx - Room 0");
}

// Only a shared folder earns the short form. For example, /a/savegame.1 and /a/savegame.2 both
// drop to "…/" and the name. The same name in /a and /b keeps full paths, and so does a file in
// the sub-folder /a/b.
TEST(StatusNotes, FilesOfOneFolderAreNamedByTheirNamesAlone) {
    struct Case {
        const char *held, *chosen, *note;
    };
    const Case cases[] = {
        {"/a/savegame.1", "/a/savegame.2",
         "The savegame editor still holds \u2026/savegame.1; close it to open \u2026/savegame.2"},
        {"/a/savegame.1", "/b/savegame.1",
         "The savegame editor still holds /a/savegame.1; close it to open /b/savegame.1"},
        {"/a/savegame.1", "/a/b/savegame.1",
         "The savegame editor still holds /a/savegame.1; close it to open /a/b/savegame.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            EditorHoldsNote(QString::fromUtf8(c.held), QString::fromUtf8(c.chosen)).toStdString(),
            c.note);
    // The same rule holds for the note of a file waiting on a load: both files are in /a, so both
    // are shortened.
    EXPECT_EQ(OpensAfterLoadNote(QStringLiteral("/a/savegame.1"), QStringLiteral("/a/x.vlx"))
                  .toStdString(),
              "\u2026/savegame.1 opens once \u2026/x.vlx has loaded");
}

// Named on the command line or dropped on the window, files take File > Open's way in order,
// and a missing one is reported as from the menu and never created.
TEST_F(MainWindowTest, FilesFromOutsideOpenLikeFileOpen) {
    // Neither missing nor notes.txt is ever written. The checks below prove that opening them
    // creates neither file.
    const QString missing = path("savegame.404"), save = savegame("savegame.1"),
                  city = level("city.vlx");
    // Delivers paths as a real drag and drop would, with a web URL added at the end. The enter
    // must still be accepted and the local files must still open, so a non-local URL does not make
    // the whole drop fail.
    const auto drop = [&](Rozodivova& main, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        urls << QUrl(QStringLiteral("https://example.org/savegame.9"));
        data.setUrls(urls);
        const QPoint middle = main.rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&main, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&main, &dropped);
        ASSERT_TRUE(dropped.isAccepted());
        // The drop opens its files from the event loop, so the check waits for the viewer that the
        // last file creates.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.levEdit() != nullptr; }));
    };
    // Both ways in take the same list, in the same order: a missing file, a savegame, a name that
    // opens nothing, and a level.
    const std::function<void(Rozodivova&)> ways[] = {
        [&](Rozodivova& main) {
            // As the shell hands them over: relative to the current folder.
            const QString was = QDir::currentPath();
            // The names are given relative to the current folder, yet the box must hold missing's
            // full path, so relative names are resolved before they are reported. Restoring the
            // old folder afterwards keeps later tests unaffected.
            QDir::setCurrent(QString::fromStdString(dir.path().string()));
            main.openFiles({"savegame.404", "savegame.1", "notes.txt", "city.vlx"});
            QDir::setCurrent(was);
        },
        [&](Rozodivova& main) {
            drop(main, {missing, save, path("notes.txt"), city});
        },
    };
    // Each way gets a fresh window, since an editor that already holds a file would only show a
    // note for a second one.
    for (const auto& way : ways) {
        Rozodivova main;
        main.show();
        boxes.messages.clear();
        way(main);
        // Exactly one box appears and it names the missing file; notes.txt and the web URL raise
        // none.
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages[0].contains(missing)) << boxes.messages[0].toStdString();
        EXPECT_FALSE(std::filesystem::exists(missing.toStdString()));
        EXPECT_FALSE(std::filesystem::exists(dir.file("notes.txt")));
        ASSERT_TRUE(main.savEdit() && main.levEdit());
        EXPECT_EQ(main.savEdit()->heldFile(), save);
        EXPECT_EQ(main.levEdit()->heldFile(), city);
        // The level, opened last, ends in front.
        EXPECT_EQ(main.mdiArea()->activeSubWindow(), main.levEdit()->subWindow());
    }

    // A drag carrying only a web URL is refused at the enter, before any drop.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/savegame.9"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowTest, AProgramEndedWhileAFileLoadsOpensNoMore) {
    LevelFields fields;
    // A 4 by 3 grid gives the viewer a map to draw while the close lands.
    fields.sizeA = 4;
    fields.sizeB = 3;
    fields.grid = Grid(4, 3);
    WriteBytes(dir.file("city.vlx"), BuildLevel(fields).bytes);
    // The user closes the window while the viewer draws its map.
    QTimer::singleShot(0, &window, [this] { window.close(); });
    // The zero-time timer can only fire while openFiles lets events run, which happens inside the
    // level load. The close therefore arrives mid-load, and the savegame queued after the level
    // must never open.
    window.openFiles({path("city.vlx"), savegame("savegame.1")});
    // Once the window has closed, no savegame editor appears and no box is shown.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.savEdit(), nullptr);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// A load lets events run; files chosen meanwhile (named from outside, or in File > Open) wait for
// it, each with a note, and then open in the order chosen.
TEST_F(MainWindowTest, FilesChosenWhileALevelLoadsOpenAfterIt) {
    // A 4 by 30 grid makes the load last long enough for the timer below to find the viewer
    // mid-load.
    LevelFields fields;
    fields.sizeA = 4;
    fields.sizeB = 30;
    fields.grid = Grid(4, 30);
    WriteBytes(dir.file("city.vlx"), BuildLevel(fields).bytes);
    const QString city = path("city.vlx"), save = savegame("savegame.1"),
                  other = level("other.vlx");
    // Gathers every non-empty note; clearing a message emits an empty text, which is skipped.
    QStringList notes;
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, &window,
                     [&](const QString& text) {
                         if (!text.isEmpty()) notes << text;
                     });
    QStringList heldMeanwhile;
    QTimer during;
    // The timer polls until the viewer exists and is loading, then stops, so the two choices below
    // are made just once and inside the load.
    during.callOnTimeout([&] {
        if (!window.levEdit() || !window.levEdit()->isLoading()) return;
        during.stop();
        window.openFiles({save});
        // The poller must exist before File > Open runs, because the dialog it answers is modal
        // and blocks that call.
        ModalPoller poller(ChoosePath(other));
        window.Mnu_File_Open_Click();
        // An empty entry records that the editor had not opened while the load ran.
        heldMeanwhile << (window.savEdit() ? window.savEdit()->heldFile() : QString());
    });
    during.start(0);
    window.openFiles({city});

    EXPECT_EQ(heldMeanwhile, QStringList{QString()}) << "nothing opened during the load";
    // The first two notes come in the order chosen, and each says which file waits for which load.
    EXPECT_EQ(notes.mid(0, 2),
              (QStringList{OpensAfterLoadNote(save, city), OpensAfterLoadNote(other, city)}));
    ASSERT_TRUE(window.savEdit() && window.levEdit());
    EXPECT_EQ(window.levEdit()->heldFile(), city);
    EXPECT_EQ(window.savEdit()->heldFile(), save);
    // After the load, the savegame opens into the editor and the second level is turned away with
    // the one-level-per-run note, which is the last note shown. The viewer still ends in front.
    EXPECT_EQ(note(), OneLevelPerRunNote(city, other));
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), window.levEdit()->subWindow());
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
}

// A drop opens from the event loop, which during a load may be the load's own message box: the
// file waits for the load instead of being lost, and the editor keeps the file it was loading.
TEST_F(MainWindowTest, AFileDroppedWhileALoadAsksOpensAfterIt) {
    // A 100-byte savegame draws the load's warning box, and the event loop of that box is where
    // the drop gets handled.
    WriteBytes(dir.file("savegame.1"), std::vector<std::uint8_t>(100)); // warned about
    const QString first = path("savegame.1"), second = savegame("savegame.2");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second)});
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // The drop is sent before the load starts, so its queued opening runs inside the load's box.
    QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
    window.openFiles({first});

    // The single box is the load's warning; the dropped file adds none.
    EXPECT_EQ(boxes.messages, QStringList{"No Vantor Savegame"});
    ASSERT_TRUE(window.savEdit());
    // The editor keeps the file it was loading, both as its held file and as SaveFilePath. The
    // dropped file is only named in the note.
    EXPECT_EQ(window.savEdit()->heldFile(), first);
    EXPECT_EQ(window.savEdit()->SaveFilePath, first);
    EXPECT_EQ(note(), EditorHoldsNote(first, second));
}

TEST_F(MainWindowTest, ClosingAsksBeforeEditsAreLost) {
    // Each case gives whether edits are unsaved, the answer to the question, whether Save
    // succeeds, and whether the window should end up closed.
    struct Case {
        bool unsaved;
        QMessageBox::StandardButton choice;
        bool saveWorks;
        bool closes;
    };
    const Case cases[] = {
        {false, QMessageBox::Cancel, true, true}, // nothing to lose: nothing asked
        {true, QMessageBox::Cancel, true, false},
        {true, QMessageBox::Discard, true, true},
        {true, QMessageBox::Save, true, true},
        {true, QMessageBox::Save, false, false}, // a failed save keeps everything open
    };
    // A fresh window per case keeps a closed window from one case from carrying over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice) * 10 + c.unsaved);
        Rozodivova main;
        main.show();
        auto* form = new StubForm;
        ASSERT_TRUE(form->showIn(main.mdiArea(), path("savegame.1")));
        form->unsaved = c.unsaved;
        form->saveWorks = c.saveWorks;
        boxes.answer = c.choice;
        boxes.questions.clear();

        // close() returns whether the close went through, and a refused close leaves the window
        // shown.
        EXPECT_EQ(main.close(), c.closes);
        EXPECT_EQ(main.isVisible(), !c.closes);
        // A question appears only when edits are unsaved, and it names the form's file.
        ASSERT_EQ(boxes.questions.size(), c.unsaved ? 1 : 0);
        if (c.unsaved) {
            EXPECT_TRUE(boxes.questions[0].contains(path("savegame.1")));
        }
        // Save runs once, and only when the user chose Save for unsaved edits; a failed save still
        // counts as one call.
        EXPECT_EQ(form->saves, c.choice == QMessageBox::Save && c.unsaved ? 1 : 0);
        // The form stays loaded in every case, even after the window has closed.
        EXPECT_TRUE(form->isLoaded());
    }
}

TEST_F(MainWindowTest, ClosingTheViewerAsksAndCancelKeepsItOpen) {
    // The setup is a viewer plus an editor with unsaved edits.
    window.openFiles({level("city.vlx")});
    StubForm* editor = stub(path("savegame.1"), true);
    boxes.answer = QMessageBox::Cancel;
    // Closing the viewer ends the program, so it asks about the editor's edits. Cancel refuses the
    // close and keeps both windows and their files.
    EXPECT_FALSE(window.levEdit()->subWindow()->close());
    EXPECT_EQ(boxes.questions.size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.levEdit()->isLoaded());
    EXPECT_TRUE(window.levEdit()->subWindow()->isVisible());
    EXPECT_TRUE(editor->isLoaded());

    boxes.answer = QMessageBox::Save;
    EXPECT_TRUE(window.levEdit()->subWindow()->close());
    // The question count is cumulative: the second close asks once more, saves once, and then
    // hides the main window.
    EXPECT_EQ(boxes.questions.size(), 2);
    EXPECT_EQ(editor->saves, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, AltFOpensTheFileMenuAndCtrlTabSwitchesWindows) {
    // Opens both windows, then gives the editor focus inside one of its line edits.
    window.openFiles({savegame("savegame.1"), level("city.vlx")});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SavEdit* editor = window.savEdit();
    window.mdiArea()->setActiveSubWindow(editor->subWindow());
    auto* box = editor->findChild<QLineEdit*>(QStringLiteral("NumSMid"));
    box->setFocus();
    // Focus settles through the event loop, so the check polls for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));

    // Ctrl+Tab goes to the next window, not to the editor's next page.
    auto* pages = editor->findChild<SSTab*>(QStringLiteral("Tab1"));
    // Control is pressed and released around the Tab click, as a real key chord would send them.
    QTest::keyPress(box, Qt::Key_Control);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.mdiArea()->activeSubWindow() == window.levEdit()->subWindow(); }));
    // The editor's tab widget stays on its first page, so Ctrl+Tab did not reach it.
    EXPECT_EQ(pages->currentIndex(), 0);

    auto* menu = window.findChild<QMenu*>(QStringLiteral("Mnu_File"));
    // Alt+F goes to whatever holds focus after the switch, or to the window if nothing does, as a
    // real key press would.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_F,
                    Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->title().remove('&'), "File");
    // Closes the menu so its popup does not stay open past the test.
    menu->close();
}

} // namespace
