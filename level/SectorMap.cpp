#include "SectorMap.h"

#include "RunError.h"

#include <cstring>
#include <string>

namespace rozo {

bool DrawSectorMap(const std::vector<std::uint8_t>& bytes, std::uint64_t start, std::uint32_t sizeA,
                   std::uint32_t sizeB, RoomView& view) {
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
    if (records > 0) {
        const std::uint64_t lastMarker = firstMarker + SectorRecord::kSize * (records - 1);
        if (lastMarker >= fileSize) {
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
    view.gridFound(bytes, firstMarker - SectorRecord::kMarkerByte, sizeA, sizeB);
    if (records > 0)
        view.beginMap(int(10 * std::int64_t(sizeA) + 10), int(60 + 10 * std::int64_t(sizeB)));

    std::uint64_t marker = firstMarker;
    for (std::uint32_t i = 1; i <= sizeB; ++i) {
        const int y = 50 + 10 * int(i);
        for (std::uint32_t j = 1; j <= sizeA; ++j, marker += SectorRecord::kSize) {
            const Colour colour = RuleColour(RuleOf(bytes[marker], i, j, sizeA, sizeB));
            const int x = 10 * int(j);
            view.Line(x, y, x + 9, y, colour);
            view.Line(x + 9, y, x + 9, y + 9, colour);
            view.Line(x + 9, y + 9, x, y + 9, colour);
            view.Line(x, y + 9, x, y, colour);
        }
        if (!view.Yield()) return false;
    }
    return true;
}

} // namespace rozo
