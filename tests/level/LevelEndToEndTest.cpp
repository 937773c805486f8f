// The level viewer as a user reaches it: the main window's File > Open, the real viewer, its
// labels, caption and map.
#include "LevEdit.h"
#include "LevelFixture.h"
#include "ModalPoller.h"
#include "Rozodivova.h"
#include "TempDir.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

const QColor kGrey(128, 128, 128), kGreen(0, 200, 0), kCyan(0, 200, 200), kBlack(0, 0, 0);

class LevelEndToEnd : public ::testing::Test {
  protected:
    LevelEndToEnd() { window.show(); }
    QString level(const std::string& name, const LevelFields& fields = {}) {
        const std::string path = dir.file(name);
        WriteBytes(path, BuildLevel(fields).bytes);
        return QString::fromStdString(path);
    }
    // File > Open with the mouse, choosing `chosen` in the real dialog.
    void openFromMenu() {
        ModalPoller poller(ChoosePath(chosen));
        QMenuBar* bar = window.menuBar();
        auto* menu = window.findChild<QMenu*>(QStringLiteral("Mnu_File"));
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        auto* open = window.findChild<QAction*>(QStringLiteral("Mnu_File_Open"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    }
    // File > Open, choosing `chosen` in the real dialog.
    void openInDialog() {
        ModalPoller poller(ChoosePath(chosen));
        window.Mnu_File_Open_Click();
    }
    QString text(const char* label) {
        return window.levEdit()->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    TempDir dir;
    BoxAnswerer boxes;
    Rozodivova window;
    QString chosen;
};

TEST_F(LevelEndToEnd, FileOpenShowsTheLevelInTheViewer) {
    LevelFields fields;
    fields.x = 512;
    fields.z = 2048;
    fields.sizeA = 4;
    fields.sizeB = 3;
    fields.grid =
        Grid(4, 3, [](int i, int j) { return std::uint8_t(i == 3 && j == 2 ? 0x01 : 0x81); });
    fields.colour = {10, 20, 30};
    fields.meshes = 3;
    fields.vertices = 120;
    fields.rectangles = 95;
    chosen = level("City.Vlx", fields);
    openFromMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.levEdit() && window.levEdit()->isVisible(); }));

    LevEdit* viewer = window.levEdit();
    EXPECT_EQ(viewer->subWindow()->windowTitle(), "City.Vlx - Room 0");
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), viewer->subWindow());
    EXPECT_EQ(text("RoomPos"), " .5, 2");
    EXPECT_EQ(text("RoomSize"), " 4, 3");
    EXPECT_EQ(text("RoomCol"), " 10, 20, 30");
    EXPECT_EQ(text("NumMesh"), "Static Meshes: 3");
    EXPECT_EQ(text("NumVert"), "Vertices: 120");
    EXPECT_EQ(text("NumRect"), "Rectangles: 95");
    EXPECT_TRUE(boxes.messages.isEmpty());

    const QImage image = viewer->grab().toImage();
    EXPECT_EQ(image.pixelColor(14, 60), kGrey);  // row 1, column 1
    EXPECT_EQ(image.pixelColor(34, 70), kGreen); // row 2, column 3
    EXPECT_EQ(image.pixelColor(20, 84), kCyan);  // left edge of row 3, column 2
    EXPECT_EQ(image.pixelColor(24, 84), kBlack); // inside it

    // Closing the viewer ends the program: the main window goes too.
    viewer->subWindow()->close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(LevelEndToEnd, AFailedLoadLeavesTheMainWindowAndALaterOpenTriesAgain) {
    // Named from outside: the dialog takes existing files only.
    chosen = QString::fromStdString(dir.file("missing.vlx"));
    window.openFiles({chosen});
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(chosen));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.levEdit()->isLoaded());

    chosen = level("later.vlx");
    openFromMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.levEdit()->isVisible(); }));
    EXPECT_EQ(window.levEdit()->subWindow()->windowTitle(), "later.vlx - Room 0");
    EXPECT_EQ(boxes.messages.size(), 1);
}

// The file chosen meanwhile waits for the load, and then only brings the viewer forward.
TEST_F(LevelEndToEnd, FileOpenDuringTheMapStartsNoSecondLoad) {
    LevelFields first;
    first.sizeA = 3;
    first.sizeB = 8;
    first.x = 1024;
    LevelFields second;
    second.x = 3072;
    const QString other = level("second.vlx", second);
    bool secondChosen = false;
    QTimer during;
    during.callOnTimeout([&] {
        if (!window.levEdit() || !window.levEdit()->isLoading()) return;
        during.stop();
        ModalPoller poller(ChoosePath(other));
        window.Mnu_File_Open_Click();
        secondChosen = true;
    });
    during.start(0);
    chosen = level("first.vlx", first);
    openInDialog();
    ASSERT_TRUE(window.levEdit()->isVisible());
    EXPECT_TRUE(secondChosen);
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(
        "The level viewer shows one level per run"));
    EXPECT_EQ(window.levEdit()->subWindow()->windowTitle(), "first.vlx - Room 0");
    EXPECT_EQ(text("RoomPos"), " 1, 0");
    EXPECT_EQ(window.levEdit()->mapImage().pixelColor(14, 130 - LevEdit::kMapTop),
              kGrey); // the last row
}

TEST_F(LevelEndToEnd, ClosingTheMainWindowDuringTheMapStopsItBetweenTwoRows) {
    LevelFields fields;
    fields.sizeA = 3;
    fields.sizeB = 8;
    // Closed at the first yield of the map, once the inflating is over.
    QImage atClose;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (!window.levEdit() || window.levEdit()->mapImage().isNull()) return;
        poll.stop();
        atClose = window.levEdit()->mapImage();
        window.close();
    });
    poll.start(0);
    chosen = level("closing.vlx", fields);
    openInDialog();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_FALSE(window.levEdit()->isLoaded());
    EXPECT_FALSE(window.levEdit()->isVisible());
    EXPECT_EQ(atClose.pixelColor(14, 60 - LevEdit::kMapTop), kGrey);  // row 1 was drawn
    EXPECT_EQ(atClose.pixelColor(14, 70 - LevEdit::kMapTop), kBlack); // row 2 not yet
    // Stopped there, and given up as a cancelled load is: nothing kept.
    EXPECT_TRUE(window.levEdit()->mapImage().isNull());
    EXPECT_EQ(window.levEdit()->loadedLevel().LevelBytes, nullptr);
}

TEST_F(LevelEndToEnd, CancellingASlowLoadKeepsTheProgramAndALaterOpenWorks) {
    // The viewer exists after a first, failed open; its progress then shows from the start.
    window.openFiles({QString::fromStdString(dir.file("missing.vlx"))});
    ASSERT_EQ(boxes.messages.size(), 1);
    window.levEdit()->setProgressDelay(0);

    LevelFields slow;
    slow.sizeA = 4;
    slow.sizeB = 2000;
    QTimer cancel;
    cancel.callOnTimeout([&] {
        QProgressDialog* dialog = window.levEdit()->progressDialog();
        if (dialog && dialog->isVisible() && dialog->value() > 0) dialog->cancel();
    });
    cancel.start(0);
    chosen = level("slow.vlx", slow);
    openInDialog();
    cancel.stop();
    EXPECT_EQ(boxes.messages.size(), 1); // nothing said
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.levEdit()->isLoaded());
    EXPECT_FALSE(window.levEdit()->subWindow()->isVisible());
    EXPECT_EQ(window.levEdit()->progressDialog(), nullptr);

    chosen = level("later.vlx");
    openFromMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.levEdit()->isVisible(); }));
    EXPECT_EQ(window.levEdit()->subWindow()->windowTitle(), "later.vlx - Room 0");
    EXPECT_EQ(boxes.messages.size(), 1);
}

} // namespace
