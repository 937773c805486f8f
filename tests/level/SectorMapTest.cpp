/*
 * Tests DrawSectorMap, which finds the first marker byte at or after a start offset, reads a
 * columns-by-rows grid of cells spaced 8 bytes apart, and draws each cell as an outlined square
 * into a RecordingView. Cell column c and row r (both from 0) sit at x = 10 + 10c, y = 60 + 10r.
 * Marked cells on the grid's outer edge are grey, marked inner cells green, and unmarked cells
 * cyan. The view records a yield after each row and can end the program at one. Bad offsets or
 * sizes raise a RunError before anything is drawn.
 */
#include "SectorMap.h"
#include "LevelFixture.h"
#include "RunError.h"

#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// Expected colours, compared exactly with the colour each recorded line carries.
constexpr Colour kGrey = Rgb(128, 128, 128);
constexpr Colour kGreen = Rgb(0, 200, 0);
constexpr Colour kCyan = Rgb(0, 200, 200);

// One drawn cell: the top-left corner of its outline and its colour.
struct Square {
    int x, y;
    Colour colour;
    // The defaulted comparison and the stream operator below let EXPECT_EQ compare vectors of
    // squares and print them when they differ.
    bool operator==(const Square&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Square& s) {
    return out << "(" << s.x << ", " << s.y << ", " << s.colour << ")";
}

// The squares the lines draw, checking that every four lines outline one square.
std::vector<Square> Squares(const std::vector<RecordedLine>& lines) {
    std::vector<Square> out;
    // EXPECT rather than ASSERT, so a stray line count is reported and the whole groups are still
    // checked.
    EXPECT_EQ(lines.size() % 4, 0u);
    // k + 3 < size stops before a trailing partial group, which the check above has already
    // flagged.
    for (std::size_t k = 0; k + 3 < lines.size(); k += 4) {
        const int x = lines[k].x1, y = lines[k].y1;
        const Colour c = lines[k].colour;
        // A 9-pixel-wide outline traced clockwise from the top-left corner: right, down, left, up.
        // For x = 10, y = 60 the corners are (10,60), (19,60), (19,69), (10,69).
        const std::vector<RecordedLine> expected = {{x, y, x + 9, y, c},
                                                    {x + 9, y, x + 9, y + 9, c},
                                                    {x + 9, y + 9, x, y + 9, c},
                                                    {x, y + 9, x, y, c}};
        EXPECT_EQ(std::vector<RecordedLine>(lines.begin() + k, lines.begin() + k + 4), expected);
        // The square is kept even if its lines did not match, so the later comparison also shows
        // where it went wrong.
        out.push_back({x, y, c});
    }
    return out;
}

// A file of `lead` zero bytes followed by the grid; the search starts at 0.
std::vector<std::uint8_t> File(const std::vector<std::uint8_t>& grid, std::size_t lead = 3) {
    // Zero bytes are not markers, so the search skips the lead; the default of 3 puts the first
    // marker at offset 8.
    std::vector<std::uint8_t> bytes(lead, 0);
    bytes.insert(bytes.end(), grid.begin(), grid.end());
    return bytes;
}

// A 1 x 1 grid is all border, so its one marked cell is grey, and one row gives one yield after 4
// lines.
TEST(SectorMap, OneCellIsOneGreySquareDrawnClockwise) {
    RecordingView view;
    EXPECT_TRUE(DrawSectorMap(File(Grid(1, 1)), 0, 1, 1, view));
    const std::vector<RecordedLine> expected = {{10, 60, 19, 60, kGrey},
                                                {19, 60, 19, 69, kGrey},
                                                {19, 69, 10, 69, kGrey},
                                                {10, 69, 10, 60, kGrey}};
    EXPECT_EQ(view.lines, expected);
    EXPECT_EQ(view.linesAtYield, (std::vector<std::size_t>{4}));
}

TEST(SectorMap, ColoursFollowTheMarkerAndTheBorder) {
    struct Case {
        const char* what;
        int columns, rows;
        std::function<std::uint8_t(int, int)> marker;
        std::vector<Square> squares;
    };
    // 0x81 marks a cell; the cases below show that 0x80 and 0x01 alone do not.
    const auto all = [](int, int) { return std::uint8_t(0x81); };
    const Case cases[] = {
        {"3 x 3 all marked",
         3,
         3,
         all,
         {{10, 60, kGrey},
          {20, 60, kGrey},
          {30, 60, kGrey},
          {10, 70, kGrey},
          {20, 70, kGreen},
          {30, 70, kGrey},
          {10, 80, kGrey},
          {20, 80, kGrey},
          {30, 80, kGrey}}},
        {"border and inner cells not marked",
         3,
         3,
         [](int i, int j) {
             // Only cell (1, 1), the top-left one, is marked, so every other cell is cyan even on
             // the border.
             return std::uint8_t(i == 1 && j == 1 ? 0x81 : (i == 2 ? 0x80 : 0x01));
         },
         {{10, 60, kGrey},
          {20, 60, kCyan},
          {30, 60, kCyan},
          {10, 70, kCyan},
          {20, 70, kCyan},
          {30, 70, kCyan},
          {10, 80, kCyan},
          {20, 80, kCyan},
          {30, 80, kCyan}}},
        {"one row: every cell on the border",
         3,
         1,
         all,
         {{10, 60, kGrey}, {20, 60, kGrey}, {30, 60, kGrey}}},
        {"4 x 3, last column unmarked",
         4,
         3,
         [](int, int j) { return std::uint8_t(j == 4 ? 0 : 0x81); },
         {{10, 60, kGrey},
          {20, 60, kGrey},
          {30, 60, kGrey},
          {40, 60, kCyan},
          {10, 70, kGrey},
          {20, 70, kGreen},
          {30, 70, kGreen},
          {40, 70, kCyan},
          {10, 80, kGrey},
          {20, 80, kGrey},
          {30, 80, kGrey},
          {40, 80, kCyan}}},
    };
    for (const Case& c : cases) {
        RecordingView view;
        EXPECT_TRUE(
            DrawSectorMap(File(Grid(c.columns, c.rows, c.marker)), 0, c.columns, c.rows, view));
        EXPECT_EQ(Squares(view.lines), c.squares) << c.what;
        std::vector<std::size_t> yields;
        // One yield per row, each after 4 lines per cell of the rows drawn so far. For 4 columns
        // that is 16, 32, 48.
        for (int i = 1; i <= c.rows; ++i)
            yields.push_back(std::size_t(4 * c.columns * i));
        EXPECT_EQ(view.linesAtYield, yields) << c.what;
    }
}

TEST(SectorMap, EmptyGridsDrawNothingButYieldPerRow) {
    RecordingView view;
    // Zero columns still give 5 row yields, each with no lines drawn.
    EXPECT_TRUE(DrawSectorMap(File(Grid(1, 1)), 0, 0, 5, view));
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.linesAtYield, std::vector<std::size_t>(5, 0));

    RecordingView none;
    EXPECT_TRUE(DrawSectorMap(File(Grid(1, 1)), 0, 5, 0, none));
    EXPECT_TRUE(none.linesAtYield.empty());

    // The marker is searched for even when there is nothing to draw.
    RecordingView missing;
    // Twenty zero bytes hold no 0x81, so the call throws even though nothing would be drawn.
    EXPECT_THROW(DrawSectorMap(std::vector<std::uint8_t>(20, 0), 0, 0, 5, missing), RunError);
}

TEST(SectorMap, TheGridStartsFiveBytesBeforeTheFirstMarkerFromTheStart) {
    // Bytes before the start are never searched; a marker at the start itself begins the grid.
    std::vector<std::uint8_t> bytes = {0x81, 0, 0x81, 0, 0, 0, 0, 0, 0,   0,
                                       0x01, 0, 0,    0, 0, 0, 0, 0, 0x81};
    RecordingView view;
    EXPECT_TRUE(DrawSectorMap(bytes, 2, 3, 1, view));
    EXPECT_EQ(Squares(view.lines),
              (std::vector<Square>{{10, 60, kGrey}, {20, 60, kCyan}, {30, 60, kGrey}}));

    // Zero bytes before the first marker move the grid along.
    RecordingView later;
    // With 40 zero bytes ahead, the first cell's 0x81 is found after the lead. The second cell's 7
    // is not a marker, so it is cyan.
    EXPECT_TRUE(DrawSectorMap(
        File(Grid(2, 1, [](int, int j) { return std::uint8_t(j == 1 ? 0x81 : 7); }), 40), 0, 2, 1,
        later));
    EXPECT_EQ(Squares(later.lines), (std::vector<Square>{{10, 60, kGrey}, {20, 60, kCyan}}));
}

TEST(SectorMap, StopsBetweenRowsWhenTheProgramEnds) {
    RecordingView view;
    // The view ends the program at the second yield, so only 2 rows of 3 cells (24 lines) are
    // drawn and the call returns false.
    view.stopAtYield = 2;
    EXPECT_FALSE(DrawSectorMap(File(Grid(3, 5)), 0, 3, 5, view));
    EXPECT_EQ(view.lines.size(), 24u);
    EXPECT_EQ(view.linesAtYield, (std::vector<std::size_t>{12, 24}));
}

TEST(SectorMap, FailsWithTheOffsetBeforeDrawing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t start;
        int columns, rows;
        std::uint64_t offset;
    };
    const std::vector<std::uint8_t> twoCells = File(Grid(2, 1), 3); // markers at 8 and 16
    // The reported offset is the start when no marker is found at or after it. When the grid runs
    // past the bytes, it is where the first missing cell's marker would be: 8 + 2 x 8 = 24 in each
    // oversized case, even for 65535 x 65535.
    const Case cases[] = {
        {"no marker at all", std::vector<std::uint8_t>(30, 0x80), 4, 1, 1, 4},
        {"marker only before the start", twoCells, 17, 1, 1, 17},
        {"start past the end", twoCells, 500, 1, 1, 500},
        {"one record too many", twoCells, 0, 3, 1, 24},
        {"a row too many", twoCells, 0, 2, 2, 24},
        {"huge grid", twoCells, 0, 65535, 65535, 24},
    };
    for (const Case& c : cases) {
        RecordingView view;
        try {
            DrawSectorMap(c.bytes, c.start, c.columns, c.rows, view);
            ADD_FAILURE() << c.what << ": drew";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), ErrSubscriptOutOfRange) << c.what;
            EXPECT_EQ(error.offset(), std::optional<std::uint64_t>(c.offset)) << c.what;
        }
        // Every failure is raised before the view is touched: no lines and no yields.
        EXPECT_TRUE(view.lines.empty()) << c.what;
        EXPECT_TRUE(view.linesAtYield.empty()) << c.what;
    }
}

} // namespace
