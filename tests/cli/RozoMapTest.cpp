/*
 * Checks rozo's map command against the level viewer. The fixture opens a wide generated room in a
 * LevEdit inside an MDI area. Each test runs rozo as a separate program on the same file and
 * decodes its PNG. The tests compare that picture with MapView::picture, check the legend strip
 * under the map, and check the errors for a room with no sectors and for an unwritable path.
 */
#include "LevEdit.h"
#include "LevelFixture.h"
#include "MapView.h"
#include "ModalPoller.h"
#include "RunRozo.h"
#include "SectorMap.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

const QColor kBorder(128, 128, 128), kInner(0, 200, 0), kOther(0, 200, 200);

// Decodes PNG bytes into a 32-bit RGB image so every picture read here is compared in one format;
// bytes that are not a PNG give a null image, whose 0 x 0 size fails the size assertions.
QImage Png(const std::string& bytes) {
    return QImage::fromData(QByteArray::fromStdString(bytes), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

QImage PngFile(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return Png(std::string(bytes.begin(), bytes.end()));
}

// A room wide enough for the viewer to zoom it from 1 to 40 pixels per sector, with markers of
// all three kinds, opened in the viewer as File > Open opens it.
class RozoMapTest : public ::testing::Test {
  protected:
    // At the top scale of 40 the picture is 720 * 40 = 28800 by 12 * 40 = 480 pixels.
    static constexpr int kColumns = 720, kRows = 12;

    RozoMapTest() {
        LevelFields fields;
        fields.sizeA = kColumns;
        fields.sizeB = kRows;
        fields.grid = Grid(kColumns, kRows, [](int i, int j) {
            // Cell (0, 2) sums to 6, which leaves 1 mod 5, so it gets 0x01; (0, 0) gets 0x80 and
            // (1, 0) gets 0x81, so all three markers appear.
            return std::uint8_t((i * 7 + j * 3) % 5 == 1 ? 0x01 : (i + j) % 11 == 0 ? 0x80 : 0x81);
        });
        WriteBytes(level, BuildLevel(fields).bytes);
        area.resize(700, 600);
        area.show();
        form = new LevEdit([] { return true; });
        // Records whether the level opened; each test asserts it before relying on the form.
        opened = form->showIn(&area, QString::fromStdString(level));
    }
    ~RozoMapTest() override {
        // A form that has a parent is left to the Qt object tree, which deletes it with that
        // parent; only an unparented form is deleted here.
        if (!form->parent()) delete form;
    }

    // Declared before level, whose initialiser calls dir.file, because members are built in
    // declaration order.
    TempDir dir;
    const std::string level = dir.file("wide.vlx");
    BoxAnswerer boxes;
    QMdiArea area;
    LevEdit* form = nullptr;
    bool opened = false;
};

TEST_F(RozoMapTest, ThePictureHasThePixelsTheViewerShowsAtEachScale) {
    ASSERT_TRUE(opened);
    MapView* view = form->mapView();
    ASSERT_LE(view->minZoom(), 1);
    for (const int scale : {1, 3, 10, 17, 40}) {
        SCOPED_TRACE(scale);
        const std::string out = dir.file("map" + std::to_string(scale) + ".png");
        const RozoRun run = RunRozo({"map", level, out, "--scale", std::to_string(scale)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        view->setZoom(scale, QPoint(0, 0));
        // Checked first so that a zoom the viewer did not take fails here rather than showing up
        // as differing pictures.
        ASSERT_EQ(view->zoom(), scale);
        const QImage viewer = view->picture();
        const QImage picture = PngFile(out);
        ASSERT_EQ(picture.size(), QSize(kColumns * scale, kRows * scale));
        EXPECT_TRUE(picture == viewer);
    }
}

TEST_F(RozoMapTest, TheDefaultScaleIsTheDesignedOneAndMinusWritesTheSamePng) {
    const RozoRun toFile = RunRozo({"map", level, dir.file("ten.png")});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    // The first run has no --scale, and the second puts --scale=10 before the file names and
    // writes to -; identical bytes show that the default scale is 10.
    const RozoRun toOut = RunRozo({"map", "--scale=10", level, "-"});
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    EXPECT_EQ(toOut.err, "");
    const auto bytes = ReadBytes(dir.file("ten.png"));
    EXPECT_EQ(toOut.out, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Png(toOut.out).size(), QSize(kColumns * 10, kRows * 10));
}

TEST_F(RozoMapTest, TheLegendShowsTheThreeColoursAndTheirNamesBelowTheMap) {
    // A 2 x 1 room is narrower than the legend: the picture widens, the map keeps its pixels.
    LevelFields small;
    small.sizeA = 2;
    small.sizeB = 1;
    small.grid = Grid(2, 1);
    WriteBytes(dir.file("small.vlx"), BuildLevel(small).bytes);
    for (const std::string& name : {level, dir.file("small.vlx")}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(RunRozo({"map", name, dir.file("plain.png"), "--scale", "4"}).status, 0);
        const RozoRun run =
            RunRozo({"map", name, dir.file("legend.png"), "--scale", "4", "--legend"});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage plain = PngFile(dir.file("plain.png"));
        const QImage legend = PngFile(dir.file("legend.png"));
        ASSERT_GE(legend.width(), plain.width());
        // More than 9 extra rows leave room for at least one 9 x 9 swatch under the map.
        ASSERT_GT(legend.height(), plain.height() + 9);
        EXPECT_TRUE(legend.copy(QRect(QPoint(0, 0), plain.size())) == plain);

        // Below the map: a 9 x 9 swatch of each colour, and light grey text on black.
        const auto hasSwatch = [&](const QColor& colour) {
            for (int y = plain.height(); y + 9 <= legend.height(); ++y)
                for (int x = 0; x + 9 <= legend.width(); ++x) {
                    bool whole = true;
                    for (int k = 0; k < 81 && whole; ++k)
                        whole = legend.pixelColor(x + k % 9, y + k / 9) == colour;
                    if (whole) return true;
                }
            return false;
        };
        EXPECT_TRUE(hasSwatch(kBorder));
        EXPECT_TRUE(hasSwatch(kInner));
        EXPECT_TRUE(hasSwatch(kOther));
        int text = 0;
        for (int y = plain.height(); y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x)
                text += legend.pixelColor(x, y) == QColor(192, 192, 192);
        EXPECT_GT(text, 40) << "the names are drawn";
        // Only a narrow map must widen: the 2 x 1 room at scale 4 is 8 pixels wide, while the wide
        // room is 2880.
        if (plain.width() < 100) {
            EXPECT_GT(legend.width(), plain.width()) << "widened";
        }
    }
}

TEST_F(RozoMapTest, APictureThatCannotBeMadeOrWrittenIsReportedAndNothingIsLeft) {
    LevelFields empty;
    empty.sizeA = 0;
    empty.sizeB = 4;
    empty.grid = Grid(1, 1);
    WriteBytes(dir.file("empty.vlx"), BuildLevel(empty).bytes);
    // Run in the temporary folder, so messages name the files as given on the command line.
    RozoRun run = RunRozo({"map", "empty.vlx", "out.png"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "rozo: empty.vlx: The room has no sectors (size 0 x 4), so it has no map\n");

    run = RunRozo({"map", "wide.vlx", "out.png", "--scale", "40"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunRozo({"map", "wide.vlx", "no/such/folder/out.png"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("rozo: no/such/folder/out.png: Cannot save ")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

} // namespace
