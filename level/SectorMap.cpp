/*
 * Finds a room's sector grid in the level file, checks that all of it lies in the file, hands it
 * to the view and then outlines each record's square, yielding to the view after every row.
 */
#include "SectorMap.h"

#include "RunError.h"

#include <cstring>
#include <string>
#include <vector>

namespace rozo {

std::optional<SectorGrid> DrawSectorMap(const SharedBytes& shared, std::uint64_t start,
                                        std::uint32_t sizeA, std::uint32_t sizeB, RoomView& view) {
    // A null byte pointer is searched as an empty file, so it ends in the no-marker error.
    static const std::vector<std::uint8_t> kNoBytes;
    const std::vector<std::uint8_t>& bytes = shared ? *shared : kNoBytes;
    const std::uint64_t fileSize = bytes.size();
    // The search runs even for an empty grid: its first marker must be there.
    const void* found = start < fileSize ? std::memchr(bytes.data() + start, SectorRecord::kMarker,
                                                       fileSize - start)
                                         : nullptr;
    if (!found)
        throw RunError(ErrSubscriptOutOfRange,
                       "No sector marker byte (0x81) between the start of the grid search and the "
                       "end of the file (" +
                           std::to_string(fileSize) + " bytes)",
                       {}, start);
    // Offset of the first record's marker; the grid itself starts 5 bytes earlier.
    const std::uint64_t firstMarker = static_cast<const std::uint8_t*>(found) - bytes.data();

    // The whole grid must lie in the file before anything is drawn (at most 65535 x 65535
    // records, so the products below cannot overflow 64 bits).
    const std::uint64_t records = std::uint64_t(sizeA) * sizeB;
    // With no records nothing more is checked, and the loops below draw nothing.
    if (records > 0) {
        const std::uint64_t lastMarker = firstMarker + SectorRecord::kSize * (records - 1);
        // Markers lie kSize apart, so once the last one is inside the file, every earlier one is
        // too.
        if (lastMarker >= fileSize) {
            // The first record, counting from 0, whose marker lies past the end: with the first
            // marker at 100 and 117 bytes, (17 + 7) / 8 = 3, whose marker would be at 124.
            const std::uint64_t firstMissing =
                (fileSize - firstMarker + SectorRecord::kSize - 1) / SectorRecord::kSize;
            throw RunError(ErrSubscriptOutOfRange,
                           "The sector grid of " + std::to_string(sizeA) + " x " +
                               std::to_string(sizeB) + " records found at byte " +
                               std::to_string(std::int64_t(firstMarker) -
                                              std::int64_t(SectorRecord::kMarkerByte)) +
                               " runs past the end of the file (" + std::to_string(fileSize) +
                               " bytes)",
                           {}, firstMarker + SectorRecord::kSize * firstMissing);
        }
    }
    // The grid handed over has no rows drawn; the view counts its Yields to follow the drawing.
    SectorGrid grid{shared, firstMarker - SectorRecord::kMarkerByte, sizeA, sizeB, 0};
    view.gridFound(grid);

    std::uint64_t marker = firstMarker;
    for (std::uint32_t i = 1; i <= sizeB; ++i) {
        const int y = MapGeometry::Top(i);
        // `marker` steps with j, so it is always recordOffset(i, j) plus the marker byte.
        for (std::uint32_t j = 1; j <= sizeA; ++j, marker += SectorRecord::kSize) {
            const Colour colour = RuleColour(RuleOf(bytes[marker], i, j, sizeA, sizeB));
            const int x = MapGeometry::Left(j), o = MapGeometry::kOutline;
            // Top, right, bottom and left edges, clockwise, each sharing its corner with the next.
            view.Line(x, y, x + o, y, colour);
            view.Line(x + o, y, x + o, y + o, colour);
            view.Line(x + o, y + o, x, y + o, colour);
            view.Line(x, y + o, x, y, colour);
        }
        if (!view.Yield()) return std::nullopt;
    }
    // Only the returned copy shows all rows drawn; the one given to gridFound keeps 0.
    grid.rowsDrawn = sizeB;
    return grid;
}

} // namespace rozo
