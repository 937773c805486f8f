// The main window grows to show a child window whole, as far as the screen allows. These tests
// also run on a real X server (see CMakeLists.txt), there with a screen too small for the editor.
#include "FitWindow.h"
#include "LevEdit.h"
#include "LevelFixture.h"
#include "ModalPoller.h"
#include "Rozodivova.h"
#include "SavEdit.h"
#include "Savegame.h"
#include "TempDir.h"
#include "Twips.h"

#include "SSTab.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

TEST(WindowsThatFit, GrowWithinKeepsTheFrameOnTheScreen) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        QRect frame;
        QSize extra;
        QRect grown;
    };
    const Case cases[] = {
        {{100, 100, 300, 200}, {50, 40}, {100, 100, 350, 240}},   // room enough: grows in place
        {{100, 100, 300, 200}, {0, 0}, {100, 100, 300, 200}},     // nothing to do
        {{100, 100, 300, 200}, {-20, -30}, {100, 100, 300, 200}}, // already fits: never shrinks
        {{600, 500, 300, 200}, {0, 0}, {600, 500, 300, 200}},     // off the edge, not growing
        {{600, 100, 300, 200}, {100, 0}, {400, 100, 400, 200}},   // pulled back from the right
        {{100, 450, 300, 200}, {0, 100}, {100, 300, 300, 300}},   // and from the bottom
        {{100, 100, 300, 200}, {900, 0}, {0, 100, 800, 200}},     // no wider than the screen
        {{100, 100, 300, 200}, {0, 900}, {100, 0, 300, 600}},     // no taller either
        {{-50, -20, 300, 200}, {10, 10}, {0, 0, 310, 210}},       // a grown side comes on screen
        {{100, 100, 900, 200}, {10, 0}, {0, 100, 900, 200}},      // larger than it: kept as large
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y() << " "
                                        << c.extra.width() << "x" << c.extra.height());
        EXPECT_EQ(GrowWithin(c.frame, c.extra, screen), c.grown);
        EXPECT_EQ(GrowWithin(c.frame.translated(1000, 50), c.extra, screen.translated(1000, 50)),
                  c.grown.translated(1000, 50));
    }
}

std::vector<std::uint8_t> Savegame() {
    std::vector<std::uint8_t> bytes(kSavegameSize, 0);
    bytes[492] = 3;
    return bytes;
}

TEST(WindowsThatFit, TheMainWindowStartsAtItsDesignSize) {
    Rozodivova window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.mdiArea()->size(), QSize(Px(4680), Px(3195)));
}

TEST(WindowsThatFit, EachChildWindowIsShownWhole) {
    TempDir dir;
    WriteBytes(dir.file("savegame.3"), Savegame());
    WriteBytes(dir.file("city.vlx"), BuildLevel({}).bytes);
    // Each alone, then the second beside the first.
    const QStringList orders[] = {{"savegame.3"}, {"city.vlx"}, {"city.vlx", "savegame.3"}};
    for (const QStringList& order : orders) {
        SCOPED_TRACE(order.join(' ').toStdString());
        BoxAnswerer boxes;
        Rozodivova window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        for (const QString& name : order) {
            window.openFiles({QString::fromStdString(dir.file(name.toStdString()))});
            QMdiSubWindow* child = window.mdiArea()->currentSubWindow();
            ASSERT_TRUE(child);
            // Shown whole, or the frame takes the whole screen in that direction.
            const auto fits = [&] {
                const QRect room = window.mdiArea()->viewport()->rect();
                const QRect frame = window.frameGeometry();
                return available.contains(frame) &&
                       (child->geometry().right() <= room.right() ||
                        frame.width() == available.width()) &&
                       (child->geometry().bottom() <= room.bottom() ||
                        frame.height() == available.height());
            };
            EXPECT_TRUE(QTest::qWaitFor(fits, 2000))
                << "child " << child->geometry().right() << "x" << child->geometry().bottom()
                << " in " << window.mdiArea()->viewport()->width() << "x"
                << window.mdiArea()->viewport()->height() << ", frame "
                << window.frameGeometry().width() << "x" << window.frameGeometry().height()
                << " on " << available.width() << "x" << available.height();
        }
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
    }
}

// The controls a user reads or works: every label with a text, button, tick box, text box and
// tab strip.
QList<QWidget*> Controls(QWidget* form) {
    QList<QWidget*> controls;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (((qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->text().isEmpty()) ||
             qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
             qobject_cast<QTabBar*>(w)) &&
            w->isVisibleTo(form))
            controls << w;
    return controls;
}

// What is wrong with the controls of `form` as shown: a text cut short, a control cut off by
// what holds it, or two controls on top of each other.
QStringList LayoutFaults(QWidget* form) {
    QStringList faults;
    const QList<QWidget*> controls = Controls(form);
    for (QWidget* w : controls) {
        const QString name =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        const QSize need = qobject_cast<QLineEdit*>(w) ? w->minimumSizeHint() : w->sizeHint();
        if (w->width() < need.width() || w->height() < w->minimumSizeHint().height())
            faults << QStringLiteral("%1 is %2x%3 but needs %4x%5")
                          .arg(name)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(w->minimumSizeHint().height());
        for (QWidget* inner = w; inner != form; inner = inner->parentWidget())
            if (!inner->parentWidget()->rect().contains(inner->geometry())) {
                faults << QStringLiteral("%1 is cut off by %2")
                              .arg(name, inner->parentWidget()->objectName());
                break;
            }
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a(controls[i]->mapTo(form, QPoint()), controls[i]->size());
            const QRect b(controls[j]->mapTo(form, QPoint()), controls[j]->size());
            if (a.intersects(b))
                faults << QStringLiteral("%1 overlaps %2")
                              .arg(controls[i]->objectName(), controls[j]->objectName());
        }
    return faults;
}

TEST(WindowsThatFit, NoControlIsCutOffOrCoveredOnAnyPage) {
    TempDir dir;
    WriteBytes(dir.file("savegame.3"), Savegame());
    WriteBytes(dir.file("city.vlx"), BuildLevel({}).bytes);
    BoxAnswerer boxes;
    Rozodivova window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openFiles({QString::fromStdString(dir.file("city.vlx")),
                      QString::fromStdString(dir.file("savegame.3"))});
    ASSERT_TRUE(window.savEdit() && window.levEdit());
    EXPECT_TRUE(LayoutFaults(window.levEdit()).isEmpty())
        << LayoutFaults(window.levEdit()).join('\n').toStdString();
    auto* pages = window.savEdit()->findChild<SSTab*>(QStringLiteral("Tab1"));
    for (int page = 0; page < pages->pageCount(); ++page) {
        pages->setCurrentIndex(page);
        const QStringList faults = LayoutFaults(window.savEdit());
        EXPECT_TRUE(faults.isEmpty()) << pages->tabBar()->tabText(page).toStdString() << ":\n"
                                      << faults.join('\n').toStdString();
    }
    // Both windows on a screen of 1280 x 1024, whatever the scale.
    const QRect screen = window.screen()->geometry();
    if (screen.width() * window.devicePixelRatio() >= 1280) {
        EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
}

} // namespace
