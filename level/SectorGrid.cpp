#include "SectorGrid.h"

#include "SectorMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rozo {
namespace {

std::uint32_t Argb(Colour c) {
    return 0xff000000u | std::uint32_t(RedOf(c)) << 16 | std::uint32_t(GreenOf(c)) << 8 | BlueOf(c);
}

} // namespace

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

std::int64_t MapScale::squareAt(std::int64_t pixel) const {
    std::int64_t k = std::int64_t(std::floor(double(pixel) / pxPerSector));
    // Rounding can put the quotient one off the square whose pixels hold `pixel`.
    while (first(k + 1) <= pixel)
        ++k;
    while (k > 0 && first(k) > pixel)
        --k;
    return k;
}

void RenderMap(const SectorGrid& grid, MapScale scale, std::int64_t left, std::int64_t top,
               std::uint32_t* pixels, int width, int height, int stride) {
    const std::uint32_t black = 0xff000000u;
    // Per column of the target: its square and whether it lies on the square's left or right
    // edge; rows likewise, one at a time.
    std::vector<std::int64_t> column(width);
    std::vector<char> columnEdge(width);
    for (int x = 0; x < width; ++x) {
        const std::int64_t p = left + x, k = scale.squareAt(p);
        column[x] = k;
        columnEdge[x] = p == scale.first(k) || p == scale.first(k + 1) - 1;
    }
    const std::uint32_t colours[3] = {Argb(kBorderColour), Argb(kInnerColour),
                                      Argb(kUnmarkedColour)};
    for (int y = 0; y < height; ++y) {
        std::uint32_t* line = pixels + std::ptrdiff_t(y) * stride;
        const std::int64_t p = top + y, row = scale.squareAt(p);
        const bool rowEdge = p == scale.first(row) || p == scale.first(row + 1) - 1;
        if (row < 1 || row > grid.rows || row > grid.rowsDrawn) {
            std::fill(line, line + width, black);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const std::int64_t j = column[x];
            if (j < 1 || j > grid.columns || !(rowEdge || columnEdge[x])) {
                line[x] = black;
                continue;
            }
            line[x] = colours[int(grid.rule(std::uint32_t(row), std::uint32_t(j)))];
        }
    }
}

} // namespace rozo
