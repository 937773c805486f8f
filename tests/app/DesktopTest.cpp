// The program as a desktop shows it: its icon, what it remembers between runs, the Open
// dialog's file type, access keys, windows that do not hide one another, notes shown whole,
// message boxes over the main window, and the map's keys and picture. Real dialogs throughout.
#include "CommandLine.h"
#include "DesktopIdentity.h"
#include "LevEdit.h"
#include "LevelFixture.h"
#include "ModalPoller.h"
#include "NoteLabel.h"
#include "Rozodivova.h"
#include "SavEdit.h"
#include "Savegame.h"
#include "StatusNotes.h"
#include "TempDir.h"
#include "Twips.h"
#include "Version.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// All zeros but the level number byte, here level 3. Declared in the anonymous namespace, it hides
// rozo::Savegame() for every unqualified call below.
std::vector<std::uint8_t> Savegame() {
    std::vector<std::uint8_t> bytes(kSavegameSize, 0);
    bytes[492] = 3;
    return bytes;
}

// Creates any folders named in `name`, so names such as "one/savegame.1" work, and returns the
// full path as openFiles takes it.
QString Written(const TempDir& dir, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    WriteBytes(dir.file(name), bytes);
    return QString::fromStdString(dir.file(name));
}

// Settings kept in `folder` for the rest of the test.
void SettingsIn(const QString& folder) {
    // Applies to every native-format, user-scope QSettings created afterwards, including the main
    // window's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

// Geometry, focus and dialog checks start only once the window is actually on screen.
void Shown(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Each case gives the arguments, the action expected, the files to open and the arguments left to
// Qt. For example "--" ends the options, so "-x.vlx" and "--help" become files; "-platform
// offscreen" goes to Qt with its value; an unknown "--versions" or a "-style" without its value is
// Misuse; a lone "-" is a file; the program name always goes to Qt.
TEST(CommandLine, SplitsOptionsFilesAndTheWindowSystemsOwn) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<const char*> args;
        A action;
        std::vector<std::string> files;
        std::vector<std::string> qt;
    };
    const Case cases[] = {
        {{"rozodivova"}, A::Run, {}, {"rozodivova"}},
        {{"rozodivova", "a.vlx", "savegame.1"}, A::Run, {"a.vlx", "savegame.1"}, {"rozodivova"}},
        {{"rozodivova", "--help", "a.vlx"}, A::Help, {}, {"rozodivova"}},
        {{"rozodivova", "a.vlx", "-v"}, A::Version, {"a.vlx"}, {"rozodivova"}},
        {{"rozodivova", "--", "-x.vlx", "--help"}, A::Run, {"-x.vlx", "--help"}, {"rozodivova"}},
        {{"rozodivova", "-platform", "offscreen", "b.vlx"},
         A::Run,
         {"b.vlx"},
         {"rozodivova", "-platform", "offscreen"}},
        {{"rozodivova", "--versions"}, A::Misuse, {}, {"rozodivova"}},
        {{"rozodivova", "-style"}, A::Misuse, {}, {"rozodivova"}},
        {{"rozodivova", "-"}, A::Run, {"-"}, {"rozodivova"}},
    };
    for (const Case& c : cases) {
        // The last argument tells the cases apart in a failure report.
        SCOPED_TRACE(c.args.back());
        const CommandLine line = ParseCommandLine(int(c.args.size()), c.args.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.qtArgs, c.qt);
        // A problem text is set exactly when the action is Misuse.
        EXPECT_EQ(line.problem.empty(), c.action != A::Misuse);
    }
    EXPECT_EQ(VersionText(), std::string("rozodivova ") + kVersion + "\n");
}

TEST(Desktop, EveryWindowShowsTheToolsIcon) {
    // The icon must be built into the resources and must draw at 32 pixels.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/rozodivova.svg")));
    EXPECT_FALSE(AppIcon().pixmap(32).isNull()) << "the SVG icon does not draw";
    TempDir dir;
    Rozodivova window;
    Shown(window);
    window.openFiles(
        {Written(dir, "savegame.1", Savegame()), Written(dir, "city.vlx", BuildLevel({}).bytes)});
    ASSERT_TRUE(window.savEdit() && window.levEdit());
    const qint64 icon = window.windowIcon().cacheKey();
    EXPECT_FALSE(window.windowIcon().isNull());
    // Equal cache keys show the child frames carry the very icon of the main window, not merely
    // some icon.
    EXPECT_EQ(window.savEdit()->subWindow()->windowIcon().cacheKey(), icon);
    EXPECT_EQ(window.levEdit()->subWindow()->windowIcon().cacheKey(), icon);
}

TEST(Desktop, ASecondChildWindowOpensOffsetFromTheFirst) {
    TempDir dir;
    Rozodivova window;
    Shown(window);
    window.openFiles(
        {Written(dir, "city.vlx", BuildLevel({}).bytes), Written(dir, "savegame.1", Savegame())});
    // The level editor is opened first, so its frame is the one the savegame frame must be offset
    // from.
    const QPoint first = window.levEdit()->subWindow()->pos();
    const QPoint second = window.savEdit()->subWindow()->pos();
    EXPECT_GT(second.x(), first.x());
    EXPECT_GT(second.y(), first.y());
    // The first one's title bar stays in view.
    EXPECT_GE(second.y() - first.y(), window.levEdit()->subWindow()->height() -
                                          window.levEdit()->subWindow()->contentsRect().height() -
                                          8);
}

// Three runs share one settings folder. The first opens files from two folders and moves and
// resizes the window; the second must start the Open dialog in the folder used last, list both
// folders newest first and restore the geometry; the third must open maximized because the second
// closed maximized.
TEST(Desktop, ItRemembersTheFolderRecentFoldersAndTheWindowAcrossRuns) {
    TempDir dir, settings;
    SettingsIn(QString::fromStdString(settings.path().string()));
    const QString first = Written(dir, "one/savegame.1", Savegame());
    const QString second = Written(dir, "two/city.vlx", BuildLevel({}).bytes);
    QRect placed;
    {
        Rozodivova window;
        Shown(window);
        EXPECT_EQ(window.fmLoad().InitDir, QString()); // a first run starts in the working folder
        window.openFiles({first, second});
        // Moved by 40 and 30 and sized 700 by 560, so the restored geometry cannot be a default by
        // chance.
        window.setGeometry(QRect(window.geometry().topLeft() + QPoint(40, 30), QSize(700, 560)));
        placed = window.geometry();
        window.close();
    }
    {
        Rozodivova window;
        Shown(window);
        EXPECT_EQ(window.fmLoad().InitDir, QString::fromStdString(dir.file("two")));
        EXPECT_EQ(window.fmLoad().History, (QStringList{QString::fromStdString(dir.file("two")),
                                                        QString::fromStdString(dir.file("one"))}));
        EXPECT_EQ(window.geometry(), placed);
        window.showMaximized();
        // Maximizing may not take effect at once, so the state is awaited before closing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }));
        window.close();
    }
    Rozodivova window;
    Shown(window);
    EXPECT_TRUE(window.isMaximized());
}

// Each case spoils the settings differently before two runs: the program must still start at its
// default size, load a savegame and close, whether or not the first run managed to write anything.
TEST(Desktop, SettingsThatCannotBeReadOrWrittenChangeNothingElse) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> spoil;
        const char* folder;
    };
    const Case cases[] = {
        {"the settings file is a folder",
         [](const TempDir& d) {
             // A folder stands where the settings file would be.
             std::filesystem::create_directories(d.file("rozodivova/rozodivova.conf"));
         },
         ""},
        {"the settings folder lies under a file",
         [](const TempDir& d) {
             // A regular file named "file" is made, so the settings folder below it cannot be
             // created.
             WriteBytes(d.file("file"), {1, 2, 3});
         },
         "file"},
        {"the settings file holds garbage",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.file("rozodivova"));
             WriteBytes(d.file("rozodivova/rozodivova.conf"), {0xff, '[', 0, '=', 0x80, '\n', ']'});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, settings;
        c.spoil(settings);
        // An empty folder name keeps the settings at the temporary folder itself.
        SettingsIn(QString::fromStdString((settings.path() / c.folder).string()));
        for (int run = 0; run < 2; ++run) {
            Rozodivova window;
            Shown(window);
            // Taken as a first run (a second one may find what the first could write).
            if (run == 0) {
                // The default area of 4680 by 3195 twips, converted to pixels, shows no stored
                // geometry was used.
                EXPECT_EQ(window.mdiArea()->size(), QSize(Px(4680), Px(3195)));
            }
            window.openFiles({Written(dir, "savegame.1", Savegame())});
            ASSERT_TRUE(window.savEdit());
            EXPECT_TRUE(window.savEdit()->isLoaded());
            EXPECT_TRUE(window.close());
        }
    }
}

// Chooses `path` in the open dialog with the file type `filter`, as a user does.
void Choose(QWidget* modal, const QString& filter, const QString& path) {
    // Fails the test unless the modal is a file dialog; the filter is set before the path is
    // chosen.
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->selectNameFilter(filter);
    ChoosePath(path)(modal);
}

// Within a run the Open dialog keeps the file type and folder last chosen; a new run starts on the
// level filter again but in the folder last used.
TEST(Desktop, TheOpenDialogKeepsTheFileTypeLastChosenWithinARun) {
    TempDir dir;
    const QString save = Written(dir, "saves/savegame.2", Savegame());
    const QString levels = QStringLiteral("Levels (*.vlx)"),
                  saves = QStringLiteral("Savegames (savegame*)");
    {
        Rozodivova window;
        Shown(window);
        QString shownFirst;
        {
            // Records the filter the dialog first shows, then picks the savegame with the savegame
            // filter.
            ModalPoller poller([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_TRUE(dialog);
                shownFirst = dialog->selectedNameFilter();
                Choose(modal, saves, save);
            });
            // The braces end this poller before the second dialog opens, so each dialog gets its
            // own handler.
            window.Mnu_File_Open_Click();
        }
        EXPECT_EQ(shownFirst, levels);
        ASSERT_TRUE(window.savEdit() && window.savEdit()->isLoaded());
        ModalPoller poller([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->selectedNameFilter(), saves);
            // The list of filters stays in order with levels first; only the selection moves.
            EXPECT_EQ(dialog->nameFilters().value(0), levels);
            EXPECT_EQ(dialog->directory().absolutePath(),
                      QString::fromStdString(dir.file("saves")));
            EXPECT_TRUE(dialog->history().contains(QString::fromStdString(dir.file("saves"))));
            dialog->reject();
        });
        window.Mnu_File_Open_Click();
    }
    // A new run starts on the level files again, in the folder last used.
    Rozodivova window;
    Shown(window);
    ModalPoller poller([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->selectedNameFilter(), levels);
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(dir.file("saves")));
        dialog->reject();
    });
    window.Mnu_File_Open_Click();
}

// Each non-separator item of the File menu must have an access key, and five distinct keys must
// remain once duplicates are dropped; Alt+F then opens the menu and O must bring up a file dialog.
TEST(Desktop, TheFileMenuHasAccessKeysAndOTriggersOpen) {
    Rozodivova window;
    Shown(window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("Mnu_File"));
    QStringList keys;
    for (QAction* item : menu->actions())
        if (!item->isSeparator()) {
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(key.isEmpty()) << item->text().toStdString();
            keys << key.toString();
        }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | Qt::Key_F));

    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ModalPoller poller([](QWidget* modal) {
        EXPECT_TRUE(qobject_cast<QFileDialog*>(modal));
        qobject_cast<QDialog*>(modal)->reject();
    });
    // The poller rejects the dialog that O opens, so the key press returns.
    QTest::keyClick(menu, Qt::Key_O);
}

// Two notes too long for one line at the default width: each must wrap to its full height inside
// the status bar while the held-file path hides, and once the message clears the path must return
// with the savegame's path.
TEST(Desktop, ANoteShowsWholeAtTheDefaultWidthAndThePathComesBack) {
    TempDir dir;
    Rozodivova window;
    Shown(window);
    const QString save = Written(dir, "a-folder-with-a-rather-long-name/savegame.1", Savegame());
    window.openFiles({save});
    auto* note = window.findChild<NoteLabel*>(QStringLiteral("Note"));
    auto* path = window.findChild<QLabel*>(QStringLiteral("HeldFile"));
    ASSERT_TRUE(note && path);
    const QString notes[] = {
        OpensNothingNote(QStringLiteral("a-long-file-name-that-opens-nothing.txt")),
        EditorHoldsNote(save, QString::fromStdString(dir.file("elsewhere/savegame.9")))};
    for (const QString& text : notes) {
        SCOPED_TRACE(text.toStdString());
        window.statusBar()->showMessage(text, kNoteTimeoutMs);
        // Waits until the layout has given the note at least the height its text needs at its
        // present width.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return note->isVisible() && note->height() >= note->heightForWidth(note->width());
        }));
        EXPECT_EQ(note->note(), text);
        EXPECT_TRUE(window.statusBar()->rect().contains(note->geometry()));
        EXPECT_FALSE(path->isVisible());
        // No taller than the lines it needs: the windows keep their room.
        EXPECT_LE(window.statusBar()->height(),
                  note->heightForWidth(note->width()) + note->fontMetrics().height());
        // Makes sure the text really wraps; a one-line note would prove nothing.
        EXPECT_GT(note->heightForWidth(note->width()), note->fontMetrics().height() * 3 / 2)
            << "the note fits one line; the test shows nothing";
        window.statusBar()->clearMessage();
        EXPECT_TRUE(QTest::qWaitFor([&] { return path->isVisible() && !note->isVisible(); }));
        EXPECT_EQ(path->text(), save);
    }
}

// Scans the top-left 60 by 60 pixels of the map for a point over a sector; hovering there shows a
// note, and moving onto a label outside the map must bring the path back.
TEST(Desktop, ThePathComesBackWhenThePointerLeavesTheMap) {
    TempDir dir;
    LevelFields fields;
    fields.sizeA = fields.sizeB = 4;
    Rozodivova window;
    Shown(window);
    const QString city = Written(dir, "city.vlx", BuildLevel(fields).bytes);
    window.openFiles({city});
    ASSERT_TRUE(window.levEdit() && window.levEdit()->isLoaded());
    auto* note = window.findChild<NoteLabel*>(QStringLiteral("Note"));
    auto* path = window.findChild<QLabel*>(QStringLiteral("HeldFile"));
    QWidget* map = window.levEdit()->mapView()->viewport();
    QPoint onSector;
    for (int y = 0; y < 60 && onSector.isNull(); ++y)
        for (int x = 0; x < 60 && onSector.isNull(); ++x)
            if (!window.levEdit()->mapView()->sectorAt({x, y}).isEmpty()) onSector = {x, y};
    ASSERT_FALSE(onSector.isNull());
    QTest::mouseMove(map, onSector);
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }));
    EXPECT_FALSE(path->isVisible());
    QTest::mouseMove(window.levEdit()->findChild<QLabel*>(QStringLiteral("Label1")), {5, 5});
    EXPECT_TRUE(QTest::qWaitFor([&] { return path->isVisible() && !note->isVisible(); }));
    EXPECT_EQ(path->text(), city);
}

TEST(Desktop, AMessageBoxStandsOverTheMainWindowAlsoForFilesOnTheCommandLine) {
    TempDir dir;
    // Three bytes are no valid level, so opening it raises an error box.
    const QString broken = Written(dir, "broken.vlx", {1, 2, 3});
    Rozodivova window;
    window.move(260, 180);
    // As main() does: named before the window shows, opened once it is on the screen.
    window.openFilesWhenShown({broken});
    QRect box, frame;
    QWidget* owner = nullptr;
    QString text;
    {
        BoxAnswerer boxes;
        // Captures the box, the main window's frame, the box's owner and its text while the box is
        // up.
        boxes.onBox = [&](QMessageBox* modal) {
            box = modal->frameGeometry();
            frame = window.frameGeometry();
            owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
            text = modal->text();
        };
        window.show();
        // Allows up to five seconds for the window to show and the deferred open to raise the box.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isNull(); }, 5000));
    }
    EXPECT_EQ(owner, &window);
    // The box's centre must fall inside the main window's frame, not merely anywhere on the
    // screen.
    EXPECT_TRUE(frame.contains(box.center())) << box.center().x() << "," << box.center().y();
    // What went wrong and with which file first, the number last.
    EXPECT_TRUE(text.startsWith(broken)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("(Error 9)"))) << text.toStdString();
}

// Before each test a 3 by 3 level is loaded, the window made active and the map given keyboard
// focus.
class MapFromTheKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelFields fields;
        fields.sizeA = fields.sizeB = 3;
        Shown(window);
        window.openFiles({Written(dir, "city.vlx", BuildLevel(fields).bytes)});
        ASSERT_TRUE(window.levEdit() && window.levEdit()->isLoaded());
        map = window.levEdit()->mapView();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        map->setFocus();
        // Focus arrives only after activation is processed, so it is awaited.
        ASSERT_TRUE(QTest::qWaitFor([&] { return map->hasFocus(); }));
    }

    TempDir dir;
    Rozodivova window;
    MapView* map = nullptr;
};

TEST_F(MapFromTheKeyboard, ShiftF10OpensTheContextMenu) {
    QString shown;
    QTimer poll;
    // The context menu runs its own event loop, so a timer firing every 10 ms is what sees and
    // closes the popup.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName();
            popup->close();
        }
    });
    poll.start(10);
    // Shift+F10 is the keyboard's context-menu key.
    QTest::keyClick(map, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 3000));
    EXPECT_EQ(shown, QStringLiteral("MapMenu"));
}

TEST_F(MapFromTheKeyboard, SaveMapAsPngAddsTheSuffixToANameWithoutOne) {
    // The typed name has no suffix.
    const QString typed = QString::fromStdString(dir.file("room-map"));
    ModalPoller poller([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        // Types into the dialog's own name box and accepts, as a user typing and pressing Enter
        // would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        name->setText(typed);
        static_cast<QDialog*>(dialog)->accept();
    });
    map->savePicture();
    // The picture must be written under the name plus ".png", nothing under the bare name, and it
    // must load as an image.
    EXPECT_TRUE(QFile::exists(typed + QStringLiteral(".png")));
    EXPECT_FALSE(QFile::exists(typed));
    QImage saved(typed + QStringLiteral(".png"));
    EXPECT_FALSE(saved.isNull());
}

} // namespace
