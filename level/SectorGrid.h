#pragma once
// The room's sector grid as the viewer shows it at any size: which record a square stands for,
// which colour rule applies to it, and the map drawn again at a given number of pixels per
// sector. Reads the level file's bytes in place.

#include "RoomView.h"
#include "SectorMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

// "marker 0x81 on the border", "marker 0x81 inside" or "any other marker".
const char* RuleName(SectorRule rule);

struct SectorGrid {
    const std::vector<std::uint8_t>* bytes = nullptr; // the whole level file
    std::uint64_t start = 0;                          // the first record's first byte
    std::uint32_t columns = 0, rows = 0;              // size A and size B
    std::uint32_t rowsDrawn = 0;                      // rows shown so far, from the first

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
    double pxPerSector = 10;

    std::int64_t first(std::int64_t k) const;
    // The square a pixel lies in (0 for the margin).
    std::int64_t squareAt(std::int64_t pixel) const;
    // The pixels the margin and `count` squares take.
    std::int64_t extent(std::uint32_t count) const { return first(std::int64_t(count) + 1); }
};

// Draws the part of the map whose top-left pixel is (left, top) into `pixels` (width x height
// 32-bit 0xffRRGGBB pixels, `stride` pixels a line): each square outlined in its rule's colour
// on black, or filled where it is too small to show an outline.
void RenderMap(const SectorGrid& grid, MapScale scale, std::int64_t left, std::int64_t top,
               std::uint32_t* pixels, int width, int height, int stride);

} // namespace rozo
