#pragma once
// The level module: reads a level file, shows its first room on a RoomView and keeps the file's
// bytes and room count for the rest of the run.
//
// Layout (little-endian, offsets from 0): bytes 0 to 9 are not read; from 10, three chunks of
// u32 uncompressed size, u32 compressed size and the data (chunks 1 and 3 are zlib streams,
// chunk 2 is skipped); at E, the end of chunk 3: room count u16 at E + 44, the first room's
// X u32 at E + 76, Z u32 at E + 84, sizes A and B u16 at E + 96 and E + 98, colour bytes at
// E + 100, static mesh count u16 at E + 106, vertex count u16 at E + 136, rectangle count u16 at
// E + 196; the sector grid is searched for from E + 198.

#include "LevelRecord.h"
#include "RoomView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

// A size field of 2^31 or more is refused.
constexpr std::uint32_t kLargestLevelSize = 2147483647u;

class LevelModule {
  public:
    // The whole file of the last load.
    std::vector<std::uint8_t> LevelBytes;
    // The room count of the last load that got that far.
    std::int32_t RoomCount = 0;

    // Reads the level file at `path` (read-only, never created), sets the six value labels of
    // `view` and draws the first room's sector map on it. Throws RunError naming the file, what
    // is wrong and the byte offset where reading stopped. If the view reports that the program
    // is ending, the map stops between two rows and the record is returned all the same.
    LevelRecord ReadLevelFile(const std::string& path, RoomView& view);

    // The same for a file already in memory; errors carry no file name.
    LevelRecord ReadLevelBytes(std::vector<std::uint8_t> bytes, RoomView& view);
};

// The program-wide level module.
LevelModule& Ruruzevuv();

// round(size / rowBytes), halves to even: 1536 / 1024 gives 2, 2560 / 1024 gives 2.
std::int32_t RoundedRows(std::uint32_t size, std::uint32_t rowBytes);

} // namespace rozo
