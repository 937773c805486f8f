/*
 * Reads one grid record's marker byte from the shared file bytes, turns it into a colour rule and
 * a readable line for it, and maps pixels to squares at any number of pixels per sector.
 */
#include "SectorGrid.h"

#include <cmath>
#include <cstdio>

namespace rozo {
const char* RuleName(SectorRule rule) {
    switch (rule) {
    case SectorRule::Border:
        return "marker 0x81 on the border";
    case SectorRule::Inner:
        return "marker 0x81 inside";
    case SectorRule::OtherMarker:
        break;
    }
    return "any other marker";
}

std::uint8_t SectorGrid::marker(std::uint32_t row, std::uint32_t column) const {
    const std::uint64_t at = recordOffset(row, column) + SectorRecord::kMarkerByte;
    // A grid without bytes, or an offset past their end, gives marker 0, which RuleOf files under
    // any other marker.
    return bytes && at < bytes->size() ? (*bytes)[at] : 0;
}

SectorRule SectorGrid::rule(std::uint32_t row, std::uint32_t column) const {
    return RuleOf(marker(row, column), row, column, columns, rows);
}

std::string SectorGrid::describe(std::uint32_t row, std::uint32_t column) const {
    char text[160];
    std::snprintf(text, sizeof text, "Row %u, column %u: record at byte %llu, marker 0x%02X, %s",
                  row, column, static_cast<unsigned long long>(recordOffset(row, column)),
                  marker(row, column), RuleName(rule(row, column)));
    return text;
}

std::int64_t MapScale::first(std::int64_t k) const {
    return std::int64_t(std::floor(double(k) * pxPerSector));
}

// At 7.5 pixels per sector, pixel 22 gives floor(2.93) = 2, but first(3) = floor(22.5) = 22, so
// the first loop moves it to square 3.
std::int64_t MapScale::squareAt(std::int64_t pixel) const {
    std::int64_t k = std::int64_t(std::floor(double(pixel) / pxPerSector));
    // Rounding can put the quotient one off the square whose pixels hold `pixel`.
    while (first(k + 1) <= pixel)
        ++k;
    while (k > 0 && first(k) > pixel)
        --k;
    return k;
}

} // namespace rozo
