// The child window base as the main window relies on it: the file it holds, and a frame that
// opens at the design size on every load.
#include "StubForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// heldFileChanged must fire once per change of the held path: once on the first load, not for a
// second showIn while open, and again when closing clears the path.
TEST(ChildFormTest, HoldsTheLoadedFileUntilClosed) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* form = new StubForm;
    QSignalSpy changed(form, &ChildForm::heldFileChanged);
    EXPECT_EQ(form->heldFile(), QString());

    ASSERT_TRUE(form->showIn(&area, QStringLiteral("/saves/savegame.1")));
    EXPECT_EQ(form->heldFile(), "/saves/savegame.1");
    EXPECT_EQ(changed.count(), 1);

    // Shown again while open, it keeps what it loaded.
    ASSERT_TRUE(form->showIn(&area, QStringLiteral("/saves/savegame.2")));
    EXPECT_EQ(form->heldFile(), "/saves/savegame.1");
    EXPECT_EQ(changed.count(), 1);

    // Closing the frame lets go of the file, so the next showIn loads the path it is given, not
    // the earlier one.
    ASSERT_TRUE(form->subWindow()->close());
    EXPECT_EQ(form->heldFile(), QString());
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(form->showIn(&area, QStringLiteral("/saves/savegame.2")));
    EXPECT_EQ(form->heldFile(), "/saves/savegame.2");
}

TEST(ChildFormTest, EveryLoadOpensTheFrameAtTheDesignSize) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // A design size unlike the area's, so a frame sized to fit the area would show up as a
    // mismatch.
    const QSize design(345, 234);
    auto* form = new StubForm(design);
    ASSERT_TRUE(form->showIn(&area, QStringLiteral("/saves/savegame.1")));
    QMdiSubWindow* frame = form->subWindow();
    const QSize opened = frame->size();
    EXPECT_EQ(form->size(), design);

    // Each change leaves the frame larger, smaller, maximized or minimized; after a close and
    // reopen it must be back at the size it first opened with.
    const std::function<void()> changes[] = {
        [&] { frame->resize(opened + QSize(200, 150)); },
        [&] { frame->resize(opened - QSize(100, 100)); },
        [&] { frame->showMaximized(); },
        [&] { frame->showMinimized(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        // Lets the resize or state change be processed before the frame is closed.
        QTest::qWait(1);
        ASSERT_TRUE(frame->close());
        ASSERT_TRUE(form->showIn(&area, QStringLiteral("/saves/savegame.1")));
        EXPECT_FALSE(frame->isMaximized() || frame->isMinimized());
        EXPECT_EQ(frame->size(), opened);
        EXPECT_EQ(form->size(), design);
    }
}

} // namespace
