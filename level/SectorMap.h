#pragma once
// The map of a room's sector grid: one outlined 10 x 10 square per sector record, coloured by
// the record's marker byte.

#include "RoomView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rozo {

// One record of the grid: 8 bytes, of which only byte 5, the marker, is read.
struct SectorRecord {
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kMarkerByte = 5;
    static constexpr std::uint8_t kMarker = 0x81;
};

constexpr Colour kBorderColour = Rgb(128, 128, 128); // marked cell on the grid's edge
constexpr Colour kInnerColour = Rgb(0, 200, 0);      // marked cell inside
constexpr Colour kUnmarkedColour = Rgb(0, 200, 200); // any cell whose marker is not 0x81

// Which of the map's colour rules a square follows.
enum class SectorRule { Border, Inner, OtherMarker };

// The rule for the record of row `row`, column `column` (from 1) of a grid of `sizeB` rows of
// `sizeA` records whose marker byte is `marker`: the border rule applies only to marked cells.
constexpr SectorRule RuleOf(std::uint8_t marker, std::uint32_t row, std::uint32_t column,
                            std::uint32_t sizeA, std::uint32_t sizeB) {
    if (marker != SectorRecord::kMarker) return SectorRule::OtherMarker;
    const bool edge = row == 1 || row == sizeB || column == 1 || column == sizeA;
    return edge ? SectorRule::Border : SectorRule::Inner;
}

constexpr Colour RuleColour(SectorRule rule) {
    return rule == SectorRule::Border  ? kBorderColour
           : rule == SectorRule::Inner ? kInnerColour
                                       : kUnmarkedColour;
}

// Finds the grid (its first marker is the first byte 0x81 at or after `start`) and draws its
// `sizeB` rows of `sizeA` records on `view`: the square of row i, column j (from 1) spans
// (10j, 50 + 10i) to (10j + 9, 59 + 10i), four lines clockwise from the top-left corner. Yields
// once after each row. Returns false when the view reported that the program is ending.
// Throws RunError 9, with the offset, when there is no 0x81 behind `start` or the grid runs
// past the end of `bytes`; nothing is drawn then.
bool DrawSectorMap(const std::vector<std::uint8_t>& bytes, std::uint64_t start, std::uint32_t sizeA,
                   std::uint32_t sizeB, RoomView& view);

} // namespace rozo
