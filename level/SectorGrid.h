#pragma once
// The room's sector grid as a value: where it lies in the level file (whose bytes it shares),
// its size, how many of its rows are shown, each record's marker and colour rule, and where its
// squares lie at any number of pixels per sector. Qt-free; MapRenderer paints it.

#include "SectorRules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rozo {

// The whole level file, shared by everyone who shows a part of it.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Where the map lies in the viewer, in pixels at the designed 10 pixels per sector: the square
// of row i, column j (from 1) has its top-left corner at (kPitch * j, kTop + kPitch * i) and
// its outline runs kOutline pixels right and down from there, so that squares are kPitch apart
// with one black pixel between two outlines.
struct MapGeometry {
    static constexpr int kPitch = 10;
    static constexpr int kOutline = kPitch - 1;
    static constexpr int kTop = 50; // the map's top edge: the labels lie above it
    static constexpr int Left(std::uint32_t column) { return kPitch * int(column); }
    static constexpr int Top(std::uint32_t row) { return kTop + kPitch * int(row); }
};

// "marker 0x81 on the border", "marker 0x81 inside" or "any other marker".
const char* RuleName(SectorRule rule);

struct SectorGrid {
    SharedBytes bytes;                   // the whole level file
    std::uint64_t start = 0;             // the first record's first byte
    std::uint32_t columns = 0, rows = 0; // size A and size B
    std::uint32_t rowsDrawn = 0;         // rows shown so far, from the first

    bool contains(std::int64_t row, std::int64_t column) const {
        return row >= 1 && row <= rowsDrawn && row <= rows && column >= 1 && column <= columns;
    }
    // Row and column count from 1.
    std::uint64_t recordOffset(std::uint32_t row, std::uint32_t column) const {
        return start + 8 * ((std::uint64_t(row) - 1) * columns + (column - 1));
    }
    std::uint8_t marker(std::uint32_t row, std::uint32_t column) const;
    SectorRule rule(std::uint32_t row, std::uint32_t column) const;
    // "Row 3, column 2: record at byte 1234, marker 0x01, any other marker"
    std::string describe(std::uint32_t row, std::uint32_t column) const;
};

// Where squares lie at `pxPerSector` pixels per sector: square k (from 1) covers the pixels
// from First(k) to First(k + 1) - 1, along either axis, and square 0 is the margin before the
// first. At 10 pixels per sector this is the designed map: square k from 10k to 10k + 9.
struct MapScale {
    double pxPerSector = MapGeometry::kPitch;

    std::int64_t first(std::int64_t k) const;
    // The square a pixel lies in (0 for the margin).
    std::int64_t squareAt(std::int64_t pixel) const;
    // The pixels the margin and `count` squares take.
    std::int64_t extent(std::uint32_t count) const { return first(std::int64_t(count) + 1); }
};

} // namespace rozo
