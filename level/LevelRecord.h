#pragma once
// What the level reader returns and the viewer keeps: the inflated chunks of a level file as
// rows of 256 cells, and what else one read found, all owned by whoever holds the record.

#include "SectorGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rozo {

// A zero-filled block of bytes. Large blocks are fresh anonymous mappings whose pages the system
// zero-fills on first touch, so a block that is declared huge but barely written costs only the
// pages that were written, and giving it back costs nothing either.
class ZeroBytes {
  public:
    // Blocks of this size or more are mapped; smaller ones come from calloc.
    static constexpr std::size_t kMapThreshold = std::size_t(16) << 20;

    ZeroBytes() = default;
    ZeroBytes(ZeroBytes&& other) noexcept { *this = std::move(other); }
    ZeroBytes& operator=(ZeroBytes&& other) noexcept;
    ~ZeroBytes() { release(); }

    // False when the memory cannot be had; the block is then empty.
    bool allocate(std::size_t size);

    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    std::size_t size() const { return size_; }

  private:
    void release();

    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// Rows of 256 cells of `CellBytes` bytes each, stored as one contiguous little-endian block,
// row after row.
template <int CellBytes> class CellRows {
  public:
    static constexpr std::size_t kCellsPerRow = 256;
    static constexpr std::size_t kRowBytes = kCellsPerRow * CellBytes;

    // Rows 0 to lastRow, all cells 0. False when the memory cannot be had.
    bool allocate(std::int32_t lastRow) {
        return bytes_.allocate((static_cast<std::size_t>(lastRow) + 1) * kRowBytes);
    }

    std::size_t rowCount() const { return bytes_.size() / kRowBytes; }
    std::uint8_t* bytes() { return bytes_.data(); }
    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::size_t byteCount() const { return bytes_.size(); }

    // The cell's value, assembled from its bytes, least significant first. Throws RunError 9
    // outside the rows.
    std::uint32_t cell(std::size_t row, std::size_t column) const;

  private:
    ZeroBytes bytes_;
};

using Cells32 = CellRows<4>;
using Cells16 = CellRows<2>;

// The first room's fields as the file stores them, which the six value labels show.
struct FirstRoom {
    std::uint32_t X = 0, Z = 0;         // position
    std::uint16_t SizeA = 0, SizeB = 0; // records per grid row, grid rows
    std::array<std::uint8_t, 3> Colour{};
    std::uint16_t StaticMeshes = 0, Vertices = 0, Rectangles = 0;
};

struct LevelRecord {
    std::int32_t Chunk1Rows = 0; // chunk 1's uncompressed size / 1024, rounded half to even
    std::int32_t Chunk2Rows = 0; // always 0: chunk 2 is not inflated
    std::int32_t Chunk3Rows = 0; // chunk 3's uncompressed size / 1024, rounded half to even
    Cells32 Chunk1Cells;         // rows 0 to Chunk1Rows: chunk 1 inflated, the rest 0
    Cells16 Chunk2Cells;         // rows 0 to round(chunk 2's size / 512): all 0
    Cells32 Chunk3Cells;         // rows 0 to Chunk3Rows: chunk 3 inflated, the rest 0

    SharedBytes LevelBytes;     // the whole file, shared with the grid
    std::int32_t RoomCount = 0; // the file's room count; only the first room is shown
    FirstRoom Room;
    // The six value labels' texts, in the order they were set.
    std::vector<std::pair<std::string, std::string>> Labels;
    SectorGrid Grid; // the first room's sector grid, all its rows drawn
    // The view gave the load up: the record holds nothing at all.
    bool GivenUp = false;
};

} // namespace rozo
