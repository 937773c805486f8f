/*
 * Gtest cases that drive the level viewer form through its public calls and check what it shows,
 * mostly by reading pixels from grabbed images. LevEditTest shows an MDI area, builds a LevEdit
 * whose end-of-program callback counts calls in `ended`, and writes level files into a temporary
 * folder; open() then passes a path to showIn(). MapViewTest opens a 3 x 3 room in SetUp, records
 * status messages, and sends mouse, wheel and key events to the map view. Message boxes are
 * answered by `boxes`, whose collected texts the tests compare. The last case tests MapScale on
 * its own, with no form.
 */
#include "LevEdit.h"
#include "FifoWatchdog.h"
#include "LevelFixture.h"
#include "MapRenderer.h"
#include "ModalPoller.h"
#include "Ruruzevuv.h"
#include "SectorMap.h"
#include "TempDir.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace rozo;
using namespace rozo::test;

namespace {

// Outline colours of the three marker rules named in the legend (border, inner, other), and the
// black of the form's background and of empty square interiors.
const QColor kGrey(128, 128, 128), kGreen(0, 200, 0), kCyan(0, 200, 200), kBlack(0, 0, 0);

// Number of pixels of `colour` inside `rect` of `image`.
int CountPixels(const QImage& image, const QRect& rect, const QColor& colour) {
    // QRect's right() and bottom() are inclusive, so the loops below cover every pixel of the
    // rectangle, its last row and column included.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Number of pixels of red text, smoothed edges included, inside `rect` of `image`.
int CountRedPixels(const QImage& image, const QRect& rect) {
    // Anti-aliased text leaves edge pixels darker than pure red. Any pixel with red above 100 and
    // no green or blue therefore counts as text, and background or grid colours never do.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 100 && c.green() == 0 && c.blue() == 0;
        }
    return count;
}

// Fixture for the viewer form. Each test gets a fresh folder, message-box answerer, MDI area and
// form, and `ended` counts how often the form ended the program.
class LevEditTest : public ::testing::Test {
  protected:
    // The area is shown before the form exists, so a later showIn() places the form in a visible
    // window. The callback returns true and never stops the form from ending.
    LevEditTest() {
        area.resize(700, 600);
        area.show();
        form = new LevEdit([this] {
            ++ended;
            return true;
        });
    }
    // The destructor body runs before the members are destroyed, so an unparented form is deleted
    // while the area still exists. A form that was shown gets its parent from the area's frame,
    // and the area deletes it later.
    ~LevEditTest() override {
        if (!form->parent()) delete form; // otherwise its frame in the area owns it
    }

    // Writes the bytes BuildLevel makes from `fields` to a file named `name` in the temporary
    // folder and returns its path. Calling it again with the same name overwrites the file.
    std::string level(const std::string& name, const LevelFields& fields = {}) {
        const std::string path = dir.file(name);
        WriteBytes(path, BuildLevel(fields).bytes);
        return path;
    }
    // What the main window's File > Open does once a level file is chosen.
    bool open(const std::string& path) { return form->showIn(&area, QString::fromStdString(path)); }
    // Looks a label up by object name anywhere below the form. Returns null when no such label
    // exists, so callers assert before using it.
    QLabel* label(const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name)); }
    MapView* mapArea() { return form->findChild<MapView*>(QStringLiteral("MapArea")); }
    // Grabs the whole form, labels and map together, so its coordinates are form coordinates.
    // Several tests depend on this: the top edge of row r is at y 50 + 10r at the designed zoom.
    QImage shot() { return form->grab().toImage(); }

    // Member order sets destruction order: the area goes before `boxes` and `dir`, so the folder
    // outlives any window that still refers to a file in it.
    TempDir dir;
    BoxAnswerer boxes;
    QMdiArea area;
    LevEdit* form = nullptr;
    int ended = 0;
};

// Checks the unloaded form: title, size hint, black background, where the map starts, and the
// text, place and red colour of each of the nine labels.
TEST_F(LevEditTest, StartsWithNineRedLabelsOnBlack) {
    EXPECT_EQ(form->windowTitle(), "RozodiVova");
    EXPECT_EQ(form->sizeHint().height(), 373);
    EXPECT_GE(form->sizeHint().width(), 349);
    EXPECT_EQ(form->palette().color(QPalette::Window), kBlack);
    // The map starts at the fixed constant, not at a place worked out from the labels' actual
    // heights.
    EXPECT_EQ(form->mapTop(), LevEdit::kMapTop); // right under the labels, as designed
    // The first two columns keep their designed places; the third stands right of the second.
    struct Case {
        const char* name;
        const char* text;
        // Coordinates are relative to the form. A left of -1 means the label is checked against
        // the computed third column instead of a fixed x.
        int left, top; // -1: right of the second column
    };
    const Case cases[] = {
        {"Label1", "Position (X,Z)", 0, 0},
        {"RoomPos", "0,0", 96, 0},
        {"NumMesh", "Static Meshes: 0", -1, 0},
        {"Label2", "Size (X,Z)", 0, 16},
        {"RoomSize", "0,0", 96, 16},
        {"NumVert", "Num Vertices: 0", -1, 16},
        {"Label3", "Color (R,G,B)", 0, 32},
        {"RoomCol", "0,0,0", 96, 32},
        {"NumRect", "Num Rectangles: 0", -1, 32},
    };
    // The third column begins at x 200, or just past the right edge of RoomPos if that label
    // reaches further. If RoomPos ends at x 230, for example, the third column is expected at 231.
    const int thirdColumn = std::max(200, label("RoomPos")->geometry().right() + 1);
    for (const Case& c : cases) {
        QLabel* l = label(c.name);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->text(), c.text) << c.name;
        // The form's red is checked on each label's palette, not by looking at pixels.
        EXPECT_EQ(l->x(), c.left < 0 ? thirdColumn : c.left) << c.name;
        EXPECT_EQ(l->y(), c.top) << c.name;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << c.name;
    }
}

// Loads the largest field values, then puts every candidate text into each label directly and
// checks that none is cut off or reaches down into the map. After that it checks that no two
// visible direct children overlap, and that the labels and legend fit in the window at its
// designed size.
TEST_F(LevEditTest, NoLabelCutsItsTextAndNoControlsOverlap) {
    // The widest values a level can give, loaded as a user would load them.
    LevelFields fields;
    // The expected texts fit a value of field / 1024. 1024 itself shows as 1 in a later test, and
    // 52736 shows as 51.5.
    fields.x = 0xffffffff; // 4194303.99902344
    fields.z = 0xfffffc01; // 4194303.00097656
    fields.sizeA = fields.sizeB = 3;
    fields.colour = {255, 255, 255};
    fields.meshes = fields.vertices = fields.rectangles = 65535;
    ASSERT_TRUE(open(level("widest.vlx", fields)));
    // The loaded text starts with a space where a minus sign would go. The negative strings in
    // `shown` below are the same width, so they test the sign column as well.
    ASSERT_EQ(label("RoomPos")->text(), " 4194303.99902344, 4194303.00097656");
    ASSERT_EQ(label("NumMesh")->text(), "Static Meshes: 65535");

    const char* const names[] = {"Label1",  "RoomPos", "NumMesh", "Label2", "RoomSize",
                                 "NumVert", "Label3",  "RoomCol", "NumRect"};
    // Every text each label can show: before loading, as loaded, and the widest of each kind.
    const std::map<std::string, QStringList> shown = {
        {"Label1", {"Position (X,Z)"}},
        {"Label2", {"Size (X,Z)"}},
        {"Label3", {"Color (R,G,B)"}},
        {"RoomPos",
         {"0,0", label("RoomPos")->text(), "-4194303.99902344,-4194303.99902344",
          "-4194303.88888888,-4194303.88888888"}},
        {"RoomSize", {"0,0", " 65535, 65535", "-88888, 88888"}},
        {"RoomCol", {"0,0,0", " 255, 255, 255", " 888, 888, 888"}},
        {"NumMesh", {"Static Meshes: 0", "Static Meshes: 65535", "Static Meshes: 88888"}},
        {"NumVert", {"Num Vertices: 0", "Vertices: 65535", "Vertices: 88888"}},
        {"NumRect", {"Num Rectangles: 0", "Rectangles: 65535", "Rectangles: 88888"}},
    };
    // setText() here changes the label for real, so every text is measured with the label's own
    // font. Both the text advance and the size hint must fit the label's current geometry.
    for (const char* name : names) {
        QLabel* l = label(name);
        ASSERT_NE(l, nullptr) << name;
        const QFontMetrics metrics(l->font());
        for (const QString& text : shown.at(name)) {
            l->setText(text);
            EXPECT_LE(metrics.horizontalAdvance(text), l->contentsRect().width())
                << name << ": " << text.toStdString();
            EXPECT_LE(l->sizeHint().width(), l->width()) << name << ": " << text.toStdString();
            EXPECT_LE(l->sizeHint().height(), l->height()) << name;
        }
        // The label's bottom must be at least one pixel above mapTop(), because
        // geometry().bottom() is inclusive.
        EXPECT_LE(l->geometry().bottom(), form->mapTop() - 1) << name;
    }

    std::vector<QWidget*> controls;
    // Only direct, visible children are compared. Hidden widgets and widgets nested inside the map
    // or the legend are left out of the pairwise overlap check.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) controls.push_back(w);
    ASSERT_GE(controls.size(), 10u); // nine labels and the map, at least
    for (std::size_t a = 0; a < controls.size(); ++a)
        for (std::size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                << controls[a]->objectName().toStdString() << " overlaps "
                << controls[b]->objectName().toStdString();
    // The whole of every label lies in the window at its designed size, and so does the
    // legend, under the map.
    form->subWindow()->resize(form->subWindow()->sizeHint());
    // The resize is only applied once events are processed. Without this call the geometries below
    // would still show the old size.
    QApplication::processEvents();
    for (const char* name : names)
        EXPECT_TRUE(form->rect().contains(label(name)->geometry())) << name;
    auto* legend = form->findChild<QWidget*>("MapLegend");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(form->rect().contains(legend->geometry()));
    // The legend must start at or below the row after the map's last pixel, so it never hides part
    // of the map.
    EXPECT_GE(legend->y(), form->mapView()->geometry().bottom() + 1);
    EXPECT_GE(form->mapView()->height(), 200);
    struct Entry {
        const char* name;
        const char* text;
        QColor colour;
    };
    const Entry entries[] = {{"LegendBorder", "marker 0x81 on the border", kGrey},
                             {"LegendInner", "marker 0x81 inside", kGreen},
                             {"LegendOther", "any other marker", kCyan}};
    std::vector<QRect> places;
    // One grab of the whole legend. Each swatch's centre is then read in legend coordinates, which
    // are the coordinates its geometry() uses.
    const QImage image = legend->grab().toImage();
    for (const Entry& e : entries) {
        auto* text = legend->findChild<QLabel*>(e.name);
        ASSERT_NE(text, nullptr) << e.name;
        EXPECT_EQ(text->text(), e.text);
        EXPECT_LE(text->sizeHint().width(), text->width()) << e.name;
        EXPECT_TRUE(legend->rect().contains(text->geometry())) << e.name;
        // Each swatch is found by its entry's name with "Colour" added, e.g. "LegendInnerColour".
        auto* swatch = legend->findChild<QLabel*>(QString::fromLatin1(e.name) + "Colour");
        ASSERT_NE(swatch, nullptr) << e.name;
        EXPECT_EQ(image.pixelColor(swatch->geometry().center()), e.colour) << e.name;
        places.push_back(text->geometry());
        places.push_back(swatch->geometry());
    }
    // Texts and swatches together must not overlap. Index pairs are printed so a failure shows
    // which two places collide.
    for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a + 1; b < places.size(); ++b)
            EXPECT_FALSE(places[a].intersects(places[b])) << a << " " << b;
}

// Loads a 3 x 3 room and checks the labels, the titles, the active sub-window and the drawn
// squares. Then it shows the viewer again to check that the kept map is reused.
TEST_F(LevEditTest, LoadingShowsTheRoomTheMapAndTheCaption) {
    LevelFields fields;
    // 52736 / 1024 = 51.5 and 40960 / 1024 = 40, giving the expected " 51.5, 40".
    fields.x = 52736;
    fields.z = 40960;
    fields.sizeA = 3;
    fields.sizeB = 3;
    // One cell gets 0x80 and every other cell 0x81. The checks below place that cell at row 1,
    // column 2, drawn cyan.
    fields.grid =
        Grid(3, 3, [](int i, int j) { return std::uint8_t(i == 1 && j == 2 ? 0x80 : 0x81); });
    fields.colour = {10, 20, 30};
    fields.meshes = 12;
    fields.vertices = 120;
    fields.rectangles = 95;
    fields.u1 = 1536;
    ASSERT_TRUE(open(level("MAP.VLX", fields)));

    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "MAP.VLX - Room 0");
    EXPECT_EQ(form->heldFile(), QString::fromStdString(dir.file("MAP.VLX")));
    EXPECT_EQ(form->subWindow()->windowTitle(), "MAP.VLX - Room 0");
    EXPECT_EQ(area.activeSubWindow(), form->subWindow());
    // The loaded texts lose the "Num " prefix the unloaded labels had, and each number gets a
    // leading space.
    EXPECT_EQ(label("RoomPos")->text(), " 51.5, 40");
    EXPECT_EQ(label("RoomSize")->text(), " 3, 3");
    EXPECT_EQ(label("RoomCol")->text(), " 10, 20, 30");
    EXPECT_EQ(label("NumMesh")->text(), "Static Meshes: 12");
    EXPECT_EQ(label("NumVert")->text(), "Vertices: 120");
    EXPECT_EQ(label("NumRect")->text(), "Rectangles: 95");
    EXPECT_EQ(label("Label1")->text(), "Position (X,Z)");
    EXPECT_EQ(form->loadedLevel().Chunk1Rows, 2);
    EXPECT_TRUE(boxes.messages.isEmpty());

    const QImage image = shot();
    // At the designed zoom, square (r, c) covers x 10c to 10c + 9 and y 50 + 10r to 59 + 10r on
    // the form. Row 1, column 1 is therefore x 10..19 by y 60..69.
    EXPECT_EQ(image.pixelColor(14, 60), kGrey);  // top edge of row 1, column 1
    EXPECT_EQ(image.pixelColor(10, 64), kGrey);  // its left edge
    EXPECT_EQ(image.pixelColor(19, 69), kGrey);  // its bottom-right corner
    EXPECT_EQ(image.pixelColor(14, 64), kBlack); // inside it
    EXPECT_EQ(image.pixelColor(24, 60), kCyan);  // row 1, column 2: not marked
    // (24, 70) is on the top edge of row 2, column 2. That is the middle square, away from the
    // border, so its outline is green.
    EXPECT_EQ(image.pixelColor(24, 70), kGreen); // row 2, column 2: inside
    // Row 3 spans y 80..89, so y 89 is its bottom edge.
    EXPECT_EQ(image.pixelColor(34, 89), kGrey);  // bottom edge of row 3, column 3
    EXPECT_EQ(image.pixelColor(45, 75), kBlack); // right of the grid
    EXPECT_GT(CountRedPixels(image, label("RoomPos")->geometry()), 5);

    // Showing it again repaints from the kept map; the file is not read again.
    form->subWindow()->hide();
    // The hidden sub-window is resized so that showing it again has to repaint.
    form->subWindow()->resize(300, 250);
    // other.vlx is written with default fields. The green square can only still be there if the
    // map was kept and the new file was not loaded.
    EXPECT_TRUE(open(level("other.vlx")));
    EXPECT_EQ(shot().pixelColor(24, 70), kGreen);
}

// Scrolls a 40 x 40 map to its far corner and checks that the last square is drawn below the
// labels, that the labels neither move nor get painted over, and that nothing grey appears above
// the map's top.
TEST_F(LevEditTest, ALargeMapScrollsBelowLabelsThatStayInPlace) {
    LevelFields fields;
    fields.sizeA = 40;
    fields.sizeB = 40;
    const QRect roomSizePlace = label("RoomSize")->geometry();
    ASSERT_TRUE(open(level("big.vlx", fields)));
    form->subWindow()->resize(form->subWindow()->sizeHint());
    QApplication::processEvents();

    QScrollBar* across = mapArea()->horizontalScrollBar();
    QScrollBar* down = mapArea()->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QApplication::processEvents();

    const QImage image = shot();
    // Row 40, column 40 has its corner at (400, 450) in map units.
    const int x = 400 - across->value(), y = 450 - down->value();
    ASSERT_GE(y, LevEdit::kMapTop);
    EXPECT_EQ(image.pixelColor(x + 4, y), kGrey);
    EXPECT_EQ(image.pixelColor(x + 4, y + 4), kBlack);
    EXPECT_EQ(label("RoomSize")->geometry(), roomSizePlace);
    EXPECT_GT(CountRedPixels(image, label("RoomSize")->geometry()), 5);
    // The labels' band runs from y 0 to kMapTop. Any grey pixel there would be a square drawn over
    // the labels.
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 349, LevEdit::kMapTop), kGrey), 0)
        << "the map scrolled over the labels";
}

// Feeds an empty file, a truncated file and a missing path, each of which must give exactly one
// message naming the path and an error number while leaving the form unloaded. A good file must
// then still load.
TEST_F(LevEditTest, AFailedLoadShowsOneMessageAndAllowsAnotherTry) {
    const Level good = BuildLevel({});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        QString text;
    };
    const Case cases[] = {
        {"empty", {}, "too short for the uncompressed size of chunk 1 (at byte 10)"},
        {"no grid",
         std::vector<std::uint8_t>(good.bytes.begin(), good.bytes.begin() + good.e + 200),
         QStringLiteral(
             "No sector marker byte (0x81) between the start of the grid search and the end "
             "of the file (%1 bytes) (at byte %2)")
             .arg(good.e + 200)
             .arg(good.e + 198)},
    };
    for (const Case& c : cases) {
        boxes.messages.clear();
        const std::string path = dir.file("broken.vlx");
        // Each case writes over the same broken.vlx. A failed open leaves nothing held that would
        // stop the next case from loading.
        WriteBytes(path, c.bytes);
        EXPECT_FALSE(open(path)) << c.what;
        ASSERT_EQ(boxes.messages.size(), 1) << c.what;
        EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path))) << c.what;
        EXPECT_TRUE(boxes.messages[0].contains(c.text)) << boxes.messages[0].toStdString();
        EXPECT_TRUE(boxes.messages[0].contains("Error 9")) << c.what;
        EXPECT_FALSE(form->isLoaded()) << c.what;
        EXPECT_FALSE(form->subWindow()->isVisible()) << c.what;
        EXPECT_EQ(form->windowTitle(), "RozodiVova") << c.what;
    }

    const std::string missing = dir.file("gone.vlx");
    boxes.messages.clear();
    EXPECT_FALSE(open(missing));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(missing)));
    EXPECT_TRUE(boxes.messages[0].contains("Error 53"));
    // A failed open does not create the missing file.
    EXPECT_FALSE(std::filesystem::exists(missing));

    boxes.messages.clear();
    EXPECT_TRUE(open(level("fine.vlx")));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), "fine.vlx - Room 0");
    // A failed load never ends the program.
    EXPECT_EQ(ended, 0);
}

// While a level is shown, opening a second one still returns true, but the first level's title and
// labels stay. Closing the sub-window calls the end callback exactly once.
TEST_F(LevEditTest, ASecondLevelOnlyBringsTheViewerForwardAndClosingEndsTheProgram) {
    LevelFields first;
    first.x = 1024;
    ASSERT_TRUE(open(level("first.vlx", first)));
    LevelFields second;
    second.x = 2048;
    EXPECT_TRUE(open(level("second.vlx", second)));
    EXPECT_EQ(form->windowTitle(), "first.vlx - Room 0");
    // first.x is 1024, which shows as 1. If the second file had loaded, the label would show 2.
    EXPECT_EQ(label("RoomPos")->text(), " 1, 0");
    EXPECT_EQ(ended, 0);

    form->subWindow()->close();
    EXPECT_EQ(ended, 1);
}

// Tries a second open while the first load is yielding to the event loop. That inner open must
// fail and start nothing, and the first load must finish whole.
TEST_F(LevEditTest, OpeningDuringTheMapsYieldsStartsNoSecondLoad) {
    LevelFields first;
    first.x = 1024;
    first.sizeA = 2;
    first.sizeB = 6;
    LevelFields second;
    second.x = 2048;
    const std::string other = level("second.vlx", second);
    int again = -1;
    // The zero-delay timer only fires once the load yields, so the inner open runs while the first
    // one is still going. `again` starts at -1, so 0 proves the open ran and returned false.
    QTimer::singleShot(0, [&] { again = open(other); });
    ASSERT_TRUE(open(level("first.vlx", first)));
    EXPECT_EQ(again, 0);
    EXPECT_EQ(form->windowTitle(), "first.vlx - Room 0");
    EXPECT_EQ(label("RoomPos")->text(), " 1, 0");
    // Six rows are drawn, and row 6's top edge is at form y 50 + 60 = 110.
    EXPECT_EQ(shot().pixelColor(14, 110), kGrey); // row 6 was drawn
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// Closes the form from inside the load, as soon as a map image exists. The end callback must run,
// and the cancelled load must give up its bytes, image and labels.
TEST_F(LevEditTest, ClosingDuringTheMapsYieldsEndsTheProgramBetweenTwoRows) {
    LevelFields fields;
    fields.sizeA = 2;
    fields.sizeB = 6;
    // Closed at the first yield of the map, once the inflating is over.
    QImage atClose;
    QTimer poll;
    // The poll fires on every pass through the event loop. A null image means drawing has not
    // started yet, so it keeps waiting. stop() before close() makes the close run once.
    poll.callOnTimeout([&] {
        if (form->mapImage().isNull()) return;
        poll.stop();
        atClose = form->mapImage();
        form->close();
    });
    poll.start(0);
    open(level("closing.vlx", fields));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(boxes.messages.isEmpty());
    ASSERT_FALSE(atClose.isNull());
    // mapImage() is in map coordinates, so kMapTop is taken off the form y. Row 1's top edge is
    // grey, while row 2's (form y 70) is still black.
    EXPECT_EQ(atClose.pixelColor(14, 60 - LevEdit::kMapTop), kGrey);  // row 1 was drawn
    EXPECT_EQ(atClose.pixelColor(14, 70 - LevEdit::kMapTop), kBlack); // row 2 not yet
    // The load stopped there and, as a cancelled one, kept nothing.
    EXPECT_TRUE(form->mapImage().isNull());
    EXPECT_EQ(form->mapView()->grid().bytes, nullptr);
    EXPECT_EQ(form->loadedLevel().LevelBytes, nullptr);
    EXPECT_EQ(label("RoomPos")->text(), "0,0");
}

// Draws one very wide map and one very tall map straight through DrawSectorMap into a form that is
// never shown, and checks the image size and the last square's top edge.
TEST_F(LevEditTest, LongThinMapsShowTheirLastSquares) {
    for (const auto& [columns, rows] : {std::pair{4000, 1}, std::pair{1, 5000}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        LevEdit view([] { return true; });
        const std::vector<std::uint8_t> grid = Grid(columns, rows);
        ASSERT_TRUE(DrawSectorMap(grid, 0, columns, rows, view));
        const QImage map = view.mapImage();
        // The image is 10 pixels per sector plus a 10-pixel margin before the first square. 4000
        // columns give 40010 by 20, for example.
        EXPECT_EQ(map.size(), QSize(10 * columns + 10, 10 * rows + 10));
        EXPECT_EQ(map.pixelColor(10 * columns + 4, 10 * rows + 50 - LevEdit::kMapTop), kGrey);
    }
}

// A map 40,010 pixels wide must still be reachable by scrolling. Column 4000 must show its outline
// and black inside at the far right.
TEST_F(LevEditTest, AMapWiderThanItsImageStillShowsWhole) {
    LevelFields fields;
    fields.sizeA = 4000; // 40,010 pixels wide at 10 pixels per sector
    fields.sizeB = 2;
    ASSERT_TRUE(open(level("long.vlx", fields)));
    MapView* view = mapArea();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    // Column 4000 starts at 10 * 4000 = 40000 map pixels. Taking off the horizontal scroll gives
    // viewport x.
    const int x = 40000 - view->horizontalScrollBar()->value();
    const QImage image = view->viewport()->grab().toImage();
    // The viewport is grabbed here, not the form, so row 1's top edge is at y 10 and row 2 spans y
    // 20..29.
    EXPECT_EQ(image.pixelColor(x + 4, 10), kGrey); // row 1, column 4000
    EXPECT_EQ(image.pixelColor(x + 4, 14), kBlack);
    EXPECT_EQ(image.pixelColor(x + 9, 24), kGrey); // row 2, its right edge
}

// The watchdog makes a named pipe at the level's path. Opening it must fail at once with a message
// naming the pipe, not block waiting for a writer.
TEST_F(LevEditTest, ANamedPipeGetsItsMessageAtOnce) {
    const std::string pipe = dir.file("x.vlx");
    FifoWatchdog watchdog(pipe);
    ASSERT_TRUE(watchdog.made());
    EXPECT_FALSE(open(pipe));
    EXPECT_FALSE(watchdog.hung()) << "the named pipe blocked the open";
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(pipe)));
    EXPECT_TRUE(boxes.messages[0].contains("named pipe")) << boxes.messages[0].toStdString();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(form->windowTitle(), "RozodiVova");
}

// With the progress delay at 0, the dialog shows at once. The test checks that a small load leaves
// no dialog behind and that cancelling a long load, by button or by Escape, gives everything up
// without a message.
TEST_F(LevEditTest, ALongLoadShowsItsProgressAndCancelGivesItUpQuietly) {
    form->setProgressDelay(0);
    // Small grids load without a dialog left behind.
    ASSERT_TRUE(open(level("quick.vlx")));
    EXPECT_EQ(form->progressDialog(), nullptr);
    form->subWindow()->hide();
    // close() ends the program through the callback, and ended is reset afterwards so the later
    // checks count from 0.
    form->close(); // ends "the program" in this test and unloads the viewer
    ASSERT_FALSE(form->isLoaded());
    ended = 0;

    struct Case {
        const char* what;
        int columns, rows;
        bool escape; // given up with Escape rather than the Cancel button
    };
    // Case is taken by value from a braced list. The "no columns" case draws 3000 empty rows,
    // while the two other cases draw 400 rows of 30 squares.
    for (const Case c : {Case{"no columns", 0, 3000, false}, Case{"squares", 30, 400, false},
                         Case{"escape", 30, 400, true}}) {
        SCOPED_TRACE(c.what);
        LevelFields fields;
        fields.x = 1024;
        fields.sizeA = std::uint16_t(c.columns);
        fields.sizeB = std::uint16_t(c.rows);
        // Grid() is given at least one column, so even the zero-column file has a marker byte for
        // the search to find.
        fields.grid = Grid(std::max(c.columns, 1), c.rows); // the search needs one marker
        QString shownText;
        int shownValue = -1;
        bool tookReadingStep = false;
        QTimer poll;
        // The poll runs while the load pumps events. On the first visible dialog it sends a
        // reading step. It then waits until the label says Drawing and the value is at least 100,
        // and only then cancels, so the cancel comes part way through drawing.
        poll.callOnTimeout([&] {
            QProgressDialog* dialog = form->progressDialog();
            if (!dialog || !dialog->isVisible()) return;
            if (!tookReadingStep) {
                // The inflating half reports through the same dialog.
                tookReadingStep = true;
                // Progress(1, 4) sets the dialog to 250, so the reading half is scaled to a range
                // of 1000.
                EXPECT_TRUE(form->Progress(1, 4));
                EXPECT_EQ(dialog->labelText(), "Reading slow.vlx...");
                EXPECT_EQ(dialog->value(), 250);
                return;
            }
            if (!dialog->labelText().startsWith("Drawing") || dialog->value() < 100) return;
            shownText = dialog->labelText();
            shownValue = dialog->value();
            // QTest::keyClick returns void, so this return only ends the lambda before the button
            // is clicked.
            if (c.escape) return QTest::keyClick(dialog, Qt::Key_Escape);
            auto* cancel = dialog->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        poll.start(0);
        EXPECT_FALSE(open(level("slow.vlx", fields)));
        poll.stop();

        EXPECT_EQ(shownText, "Drawing the map of slow.vlx...");
        EXPECT_GE(shownValue, 100);
        // Drawing was cancelled before the end, so the value seen is below the 1000 the
        // Progress(1, 4) step implies for a full bar.
        EXPECT_LT(shownValue, 1000);
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join("|").toStdString();
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(form->isLoaded());
        EXPECT_FALSE(form->subWindow()->isVisible());
        EXPECT_EQ(form->progressDialog(), nullptr);
        EXPECT_EQ(form->windowTitle(), "RozodiVova");
        EXPECT_EQ(label("RoomPos")->text(), "0,0");
        EXPECT_TRUE(form->mapImage().isNull());
        EXPECT_EQ(form->heldFile(), "");
        // A cancel returns the form to its unloaded state: no title, no labels, no image, no held
        // file, and the grid's bytes are released.
        EXPECT_EQ(form->mapView()->grid().bytes, nullptr) << "the file's bytes are given back";
        EXPECT_EQ(form->loadedLevel().LevelBytes, nullptr);
    }

    // A later open works.
    ASSERT_TRUE(open(level("later.vlx")));
    EXPECT_EQ(form->windowTitle(), "later.vlx - Room 0");
    EXPECT_EQ(shot().pixelColor(14, 60), kGrey);
    EXPECT_EQ(form->progressDialog(), nullptr);
}

// A 3 x 3 room whose row 1, column 2 has the marker 0x80, loaded in the viewer.
class MapViewTest : public LevEditTest {
  protected:
    // Builds the same 3 x 3 room as LoadingShowsTheRoomTheMapAndTheCaption. gridStart is taken
    // from BuildLevel's `e` before loading so the hover test can work out record offsets.
    // statusMessage is connected only after open(), so load-time messages are not recorded.
    void SetUp() override {
        LevelFields fields;
        fields.sizeA = 3;
        fields.sizeB = 3;
        fields.grid =
            Grid(3, 3, [](int i, int j) { return std::uint8_t(i == 1 && j == 2 ? 0x80 : 0x81); });
        gridStart = BuildLevel(fields).e + 198;
        ASSERT_TRUE(open(level("room.vlx", fields)));
        view = form->mapView();
        QObject::connect(form, &ChildForm::statusMessage, [this](const QString& text, int timeout) {
            notes.append(text);
            timeouts.append(timeout);
        });
    }
    // The map as on screen, one pixel per view pixel.
    QImage viewShot() { return view->viewport()->grab().toImage(); }
    // The event goes to the viewport, not the scroll area, with the same point in global
    // coordinates. No button is pressed, so it is a plain hover.
    void hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    // 120 units of angle delta is one notch; a negative count turns the other way. Ctrl is held,
    // as the view only zooms on a Ctrl wheel.
    void wheel(QPoint at, int notches) {
        QWheelEvent turn(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &turn);
    }
    // The pixel of square (row, column), `dx`, `dy` into it, at the view's zoom.
    QPoint inSquare(int row, int column, int dx, int dy) {
        // first(k) is floor(k * zoom), so square (row, column) starts at (first(column),
        // first(row)) in map pixels. Taking off both scroll values gives viewport pixels. At zoom
        // 40 unscrolled, square (2, 2) starts at (80, 80).
        const MapScale scale{view->zoom()};
        return QPoint(int(scale.first(column)) + dx, int(scale.first(row)) + dy) -
               QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    }

    std::uint64_t gridStart = 0;
    MapView* view = nullptr;
    QStringList notes;
    QList<int> timeouts;
};

// Ctrl+Minus is refused at the designed zoom of 10. Ctrl+Plus steps to 12, repeated Ctrl+= stops
// at 40, and Ctrl+0 goes back to 10, after which the form shows exactly the first picture again.
TEST_F(MapViewTest, KeysZoomInStepsUpTo40PixelsPerSectorWithCrispSquares) {
    EXPECT_EQ(view->zoom(), 10);
    // Zooming out is refused: the room already fits at the designed size.
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 10);

    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 12);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 40);
    // The window is enlarged so the whole room fits in the view at zoom 40: its far edge is at
    // first(4) = 160 plus the outline.
    form->subWindow()->resize(600, 600);
    QApplication::processEvents();
    QImage image = viewShot();
    // Square (2, 2) spans pixels 80 to 119 each way: one-pixel outlines, black inside.
    EXPECT_EQ(image.pixelColor(inSquare(2, 2, 20, 0)), kGreen);
    EXPECT_EQ(image.pixelColor(inSquare(2, 2, 39, 20)), kGreen);
    EXPECT_EQ(image.pixelColor(inSquare(2, 2, 20, 1)), kBlack);
    EXPECT_EQ(image.pixelColor(inSquare(2, 2, 38, 20)), kBlack);
    EXPECT_EQ(image.pixelColor(inSquare(1, 2, 0, 20)), kCyan);
    EXPECT_EQ(image.pixelColor(inSquare(3, 3, 39, 39)), kGrey);

    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 10);
    image = form->grab().toImage(); // back at the designed place, exactly as drawn
    EXPECT_EQ(image.pixelColor(24, 70), kGreen);
    EXPECT_EQ(image.pixelColor(24, 74), kBlack);
    EXPECT_EQ(image.pixelColor(24, 60), kCyan);
}

// Loads a 200 x 150 room and turns the wheel over one odd square, checking that the same square
// stays under the pointer. It then zooms out to the whole room and checks that a wheel turn
// without Ctrl does not zoom.
TEST_F(MapViewTest, TheWheelZoomsAboutThePointerDownToTheWholeRoom) {
    LevelFields fields;
    fields.sizeA = 200;
    fields.sizeB = 150;
    fields.grid =
        Grid(200, 150, [](int i, int j) { return std::uint8_t(i == 75 && j == 100 ? 1 : 0x81); });
    // The room from SetUp is closed first. Otherwise this open would only bring the loaded room
    // forward, as ASecondLevel shows.
    form->close();
    form->subWindow()->resize(400, 420);
    ASSERT_TRUE(open(level("large.vlx", fields)));
    QApplication::processEvents();

    // Over the odd square (75, 100), zooming in and out keeps it under the pointer.
    view->horizontalScrollBar()->setValue(800);
    view->verticalScrollBar()->setValue(600);
    const QPoint pointer = inSquare(75, 100, 5, 5);
    ASSERT_TRUE(view->viewport()->rect().contains(pointer));
    const QString odd = view->sectorAt(pointer);
    ASSERT_TRUE(odd.startsWith("Row 75, column 100:")) << odd.toStdString();
    // The notches add up to zero, so the loop ends back at zoom 10, which is checked below.
    for (int notches : {1, 3, -2, -2}) {
        wheel(pointer, notches);
        EXPECT_EQ(view->sectorAt(pointer), odd) << notches;
    }
    EXPECT_EQ(view->zoom(), 10);

    // All the way out: the whole room fits the view.
    wheel(pointer, -30);
    EXPECT_EQ(view->zoom(), view->minZoom());
    EXPECT_LT(view->zoom(), 3);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    const QImage image = viewShot();
    EXPECT_EQ(image.pixelColor(inSquare(1, 1, 0, 0)), kGrey);
    EXPECT_EQ(image.pixelColor(inSquare(150, 200, 0, 0)), kGrey);
    EXPECT_EQ(image.pixelColor(inSquare(75, 100, 0, 0)), kCyan);
    EXPECT_EQ(image.pixelColor(inSquare(60, 60, 0, 0)), kGreen);
    const MapScale scale{view->zoom()};
    // extent(n) is the end of the last of n squares, so the whole room fits when extent(200) and
    // extent(150) are within the viewport.
    EXPECT_LE(scale.extent(200), view->viewport()->width());
    EXPECT_LE(scale.extent(150), view->viewport()->height());
    // No wheel without Ctrl zooms.
    QWheelEvent plain(pointer, view->viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &plain);
    // The plain event carries a full notch but no Ctrl, so the zoom must stay where minZoom() left
    // it.
    EXPECT_EQ(view->zoom(), scale.pxPerSector);
}

// Hovering each of four squares must post a status note with row, column, record byte offset,
// marker and colour rule, with timeout 0, at two zooms. Moving off the grid or leaving the view
// must clear the note.
TEST_F(MapViewTest, HoveringASquareNamesItsRecordMarkerAndColourRule) {
    struct Case {
        int row, column;
        const char* marker;
        const char* rule;
    };
    const Case cases[] = {
        {1, 1, "0x81", "marker 0x81 on the border"},
        {2, 2, "0x81", "marker 0x81 inside"},
        {1, 2, "0x80", "any other marker"},
        {3, 3, "0x81", "marker 0x81 on the border"},
    };
    for (double zoom : {10.0, 40.0}) {
        view->setZoom(zoom, QPoint(0, 0));
        for (const Case& c : cases) {
            hover(inSquare(c.row, c.column, 3, 4));
            // Records are 8 bytes apart, row after row, 3 per row. Row 2, column 2 is therefore at
            // gridStart + 8 * 4 = gridStart + 32.
            const std::uint64_t offset = gridStart + 8 * ((c.row - 1) * 3 + (c.column - 1));
            ASSERT_FALSE(notes.isEmpty());
            EXPECT_EQ(notes.last(),
                      QStringLiteral("Row %1, column %2: record at byte %3, marker %4, %5")
                          .arg(c.row)
                          .arg(c.column)
                          .arg(offset)
                          .arg(QLatin1String(c.marker), QLatin1String(c.rule)))
                << zoom;
            EXPECT_EQ(timeouts.last(), 0);
        }
    }
    // Off the grid, or out of the map, the note goes.
    hover(inSquare(1, 1, -3, 3));
    EXPECT_EQ(notes.last(), "");
    hover(inSquare(2, 2, 1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(notes.last(), "");
}

// SectorMapPicture() works from the loaded grid alone. At each zoom it must give the same image as
// the view's picture(), and the same pixels as the viewport with the leading margin cut off.
TEST_F(MapViewTest, ThePictureWithoutAWindowIsTheMapAsTheViewerShowsIt) {
    // What a map picture made without a display gives, from the loaded record alone.
    const SectorGrid& grid = form->loadedLevel().Grid;
    ASSERT_EQ(grid.rowsDrawn, 3u);
    for (const double zoom : {10.0, 12.0, 13.5, 40.0}) {
        SCOPED_TRACE(zoom);
        view->setZoom(zoom, QPoint(0, 0));
        ASSERT_EQ(view->zoom(), zoom);
        view->horizontalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(0);
        const QImage picture = SectorMapPicture(grid, zoom);
        EXPECT_EQ(picture, view->picture());
        // The picture runs from the first square's start to the end of the last square. At zoom 10
        // that is 40 - 10 = 30 pixels.
        const int side = int(MapScale{zoom}.extent(3) - MapScale{zoom}.first(1));
        ASSERT_EQ(picture.size(), QSize(side, side));
        // Pixel for pixel what the view shows, the margin before the first square left out.
        const QImage shown = viewShot();
        const int margin = int(MapScale{zoom}.first(1));
        ASSERT_GE(shown.width(), margin + side);
        ASSERT_GE(shown.height(), margin + side);
        // The grab is converted to the picture's pixel format first, because QImage equality also
        // compares formats.
        EXPECT_EQ(shown.copy(margin, margin, side, side).convertToFormat(picture.format()),
                  picture);
    }
}

// Copying at zoom 12 puts a 36 x 36 picture on the clipboard, the margin left out. Saving at zoom
// 40 writes a 120 x 120 PNG. A path in a missing folder writes nothing and gives one message, and
// cancelling the dialog writes nothing.
TEST_F(MapViewTest, CopyAndSaveGiveTheMapAtTheCurrentZoom) {
    view->setZoom(12, QPoint(0, 0));
    view->findChild<QAction*>("CopyMap")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(36, 36));
    // Square (2, 2) starts at first(2) - first(1) = 24 - 12 = 12 in the picture. Five pixels in, y
    // 12 is its top outline and y 17 is inside.
    EXPECT_EQ(copied.pixelColor(12 + 5, 12), kGreen); // square (2, 2) starts at 12, 12
    EXPECT_EQ(copied.pixelColor(12 + 5, 12 + 5), kBlack);
    EXPECT_EQ(copied.pixelColor(12 + 5, 0), kCyan);

    // Saved as PNG through the save dialog, which suggests a name beside the level.
    QString suggested;
    const QString target = QString::fromStdString(dir.file("map.png"));
    view->setZoom(40, QPoint(0, 0));
    {
        // ModalPoller hands each modal widget that appears to this callback. The callback records
        // the name the dialog suggests, then answers with `target`.
        ModalPoller answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            suggested = dialog->selectedFiles().value(0);
            ChoosePath(target)(modal);
        });
        view->findChild<QAction*>("SaveMapAsPng")->trigger();
    }
    // The suggested name is the level's name without ".vlx" plus " - Room 0.png", in the level's
    // folder.
    EXPECT_EQ(suggested, QString::fromStdString(dir.file("room - Room 0.png")));
    EXPECT_TRUE(boxes.messages.isEmpty());
    QImage saved(target, "PNG");
    // At zoom 40 the side is first(4) - first(1) = 160 - 40 = 120, and (119, 119) is the
    // bottom-right corner of square (3, 3).
    ASSERT_EQ(saved.size(), QSize(120, 120));
    EXPECT_EQ(saved.pixelColor(40 + 20, 40), kGreen);
    EXPECT_EQ(saved.pixelColor(40 + 20, 40 + 20), kBlack);
    EXPECT_EQ(saved.pixelColor(119, 119), kGrey);
    EXPECT_EQ(notes.last(), "Saved " + target);

    // A missing folder: nothing is written, and the user is told.
    const QString lost = QString::fromStdString(dir.file("gone/map.png"));
    {
        ModalPoller answer(ChoosePath(lost));
        view->findChild<QAction*>("SaveMapAsPng")->trigger();
    }
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(lost)) << boxes.messages[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the first save and the level remain. The failed save made neither the folder nor a
    // file.
    EXPECT_EQ(left, (std::vector<std::string>{"map.png", "room.vlx"}));

    // Cancelling the dialog writes nothing.
    {
        ModalPoller answer([](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->reject();
        });
        view->findChild<QAction*>("SaveMapAsPng")->trigger();
    }
    // Still the one message from the missing-folder save, so a rejected dialog adds none.
    EXPECT_EQ(boxes.messages.size(), 1);
}

// At zoom 40 a 205 x 205 room would need a picture of 206 * 40 - 40 = 8200 pixels per side. Both
// copying and saving must refuse it with a message giving that size before any file dialog opens.
// At zoom 10 the 2050-pixel copy goes through.
TEST_F(LevEditTest, APictureTooLargeAtThisZoomIsRefusedWithAMessage) {
    LevelFields fields;
    fields.sizeA = 205; // 8200 x 8200 pixels at 40 pixels per sector: more than allowed
    fields.sizeB = 205;
    ASSERT_TRUE(open(level("wide.vlx", fields)));
    MapView* view = form->mapView();
    // No dialog may ask for a file; one that does is closed again.
    QTimer noDialog;
    // Checks every 10 ms for an open file dialog. If one is found, the test fails and the dialog
    // is rejected so the save does not wait forever.
    noDialog.callOnTimeout([] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "asked for a file";
            dialog->reject();
        }
    });
    noDialog.start(10);
    view->setZoom(40, QPoint(0, 0));
    QApplication::clipboard()->clear();
    for (const char* action : {"CopyMap", "SaveMapAsPng"}) {
        boxes.messages.clear();
        view->findChild<QAction*>(action)->trigger();
        ASSERT_EQ(boxes.messages.size(), 1) << action;
        EXPECT_TRUE(boxes.messages[0].contains("8200 x 8200 pixels")) << action;
    }
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    view->setZoom(10, QPoint(0, 0));
    view->findChild<QAction*>("CopyMap")->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(2050, 2050));
}

// The zero-delay timer runs inside the context menu's own event loop. It records the offered
// texts, clicks Copy map, and closes the menu if it is still open, so sendEvent returns.
TEST_F(MapViewTest, TheContextMenuOffersTheMapAsAPicture) {
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) offered << a->text();
        for (QAction* a : menu->actions())
            if (a->objectName() == "CopyMap")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        if (menu->isVisible()) menu->close();
    });
    QApplication::clipboard()->clear();
    const QPoint at = inSquare(2, 2, 2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(offered.contains("Copy map"));
    EXPECT_TRUE(offered.contains("Save map as PNG..."));
    // At zoom 10 the copied picture of the 3 x 3 room is first(4) - first(1) = 30 pixels square.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(30, 30));
}

// For whole, fractional and very small zooms, each pixel 0 to 2999 must map to a square k with
// first(k) <= p < first(k + 1). In other words, squareAt() inverts first() with no gaps and no
// overlaps.
TEST(MapScale, EveryPixelLiesInTheSquareThatStartsAtOrBeforeIt) {
    for (double zoom : {10.0, 40.0, 12.0, 1.0, 0.5, 2.7, 0.0153, 399.0 / 201}) {
        const MapScale scale{zoom};
        // first() must match floor(k * zoom) exactly. At zoom 2.7, for example, first(3) is
        // floor(8.1) = 8.
        EXPECT_EQ(scale.first(3), std::int64_t(std::floor(3 * zoom))) << zoom;
        for (std::int64_t p = 0; p < 3000; ++p) {
            const std::int64_t k = scale.squareAt(p);
            ASSERT_LE(scale.first(k), p) << zoom << " " << p;
            ASSERT_GT(scale.first(k + 1), p) << zoom << " " << p;
        }
    }
}

} // namespace
