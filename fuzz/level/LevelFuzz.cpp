// Any bytes as a level file: the reader and the map must either load or fail with RunError 6, 7
// or 9 and an offset, and what they draw must be whole squares inside the grid's area.
#include "RunError.h"
#include "Ruruzevuv.h"
#include "SectorMap.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Records what the reader reports and traps at once on any call that breaks the expected order or
// bounds.
class CheckingView : public rozo::RoomView {
  public:
    int labels = 0, lines = 0, yields = 0;
    long width = -1, height = -1;

    void setLabel(const std::string& name, const std::string& text) override {
        ++labels;
        // Six labels at most, each with a non-empty name and text.
        Check(labels <= 6 && !name.empty() && !text.empty());
    }
    void gridFound(const rozo::SectorGrid& grid) override {
        // The grid is announced once, before any row is drawn.
        Check(width < 0 && grid.bytes && grid.rowsDrawn == 0);
        Check(grid.marker(1, 1) == 0x81); // the first marker found
        // The edge of the column and row past the last one bounds every coordinate drawn later.
        width = rozo::MapGeometry::Left(grid.columns + 1);
        height = rozo::MapGeometry::Top(grid.rows + 1);
    }
    void Line(int x1, int y1, int x2, int y2, rozo::Colour colour) override {
        // Lines come only after all six labels and the grid.
        Check(labels == 6 && width > 0);
        Check(x1 >= 10 && y1 >= 60 && x1 < width && x2 < width && y1 < height && y2 < height);
        Check(x1 == x2 || y1 == y2);
        Check(colour == rozo::kBorderColour || colour == rozo::kInnerColour ||
              colour == rozo::kUnmarkedColour);
        ++lines;
    }
    bool Yield() override {
        // Yield falls only between whole squares, so the line count is a multiple of four.
        Check(lines % 4 == 0);
        ++yields;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingView view;
    try {
        const rozo::LevelRecord record =
            rozo::Ruruzevuv().ReadLevelBytes(std::vector<std::uint8_t>(data, data + size), view);
        Check(view.labels == 6 && !record.GivenUp && record.Labels.size() == 6);
        Check(record.LevelBytes && record.LevelBytes->size() == size);
        Check(record.Grid.bytes == record.LevelBytes && record.Grid.rowsDrawn == record.Grid.rows);
        // Each cell table holds one row more than its declared row count.
        Check(record.Chunk1Cells.rowCount() == std::size_t(record.Chunk1Rows) + 1);
        Check(record.Chunk3Cells.rowCount() == std::size_t(record.Chunk3Rows) + 1);
        Check(record.Chunk2Rows == 0 && record.Chunk2Cells.rowCount() >= 1);
    } catch (const rozo::RunError& error) {
        // A failed load may stop only with one of these three errors and must name the byte
        // offset.
        Check(error.number() == rozo::ErrSubscriptOutOfRange ||
              error.number() == rozo::ErrOverflow || error.number() == rozo::ErrOutOfMemory);
        Check(error.offset().has_value());
        // A failed load must not have drawn anything.
        Check(view.lines == 0);
    }
    return 0;
}
