#pragma once
// The map's colour rules: which colour the square of a sector record takes, from the record's
// marker byte and its place in the grid.

#include <cstddef>
#include <cstdint>

namespace rozo {

// A colour as red + 256 * green + 65536 * blue.
using Colour = std::uint32_t;
constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour(red) + 256u * green + 65536u * blue;
}
constexpr std::uint8_t RedOf(Colour c) {
    return c & 0xff;
}
constexpr std::uint8_t GreenOf(Colour c) {
    return (c >> 8) & 0xff;
}
constexpr std::uint8_t BlueOf(Colour c) {
    return (c >> 16) & 0xff;
}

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

} // namespace rozo
