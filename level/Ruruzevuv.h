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
#include "SlicedInflate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rozo {

// A size field of 2^31 or more is refused.
constexpr std::uint32_t kLargestLevelSize = 2147483647u;

// Chunks are inflated a slice at a time, with the view's Progress between two slices. A slice
// takes a few milliseconds at most, even for streams made of many small blocks (about 2.5 ms per
// 64 KiB of those), so the window stays responsive, while the slices cost next to nothing over
// inflating in one go.
constexpr InflateSlice kInflateSlice{std::size_t(64) << 10, std::size_t(1) << 20};

class LevelModule {
  public:
    // The whole file of the last load.
    std::vector<std::uint8_t> LevelBytes;
    // The room count of the last load that got that far.
    std::int32_t RoomCount = 0;

    // The memory the system can still give, in bytes: SystemAvailableMemory unless tests or the
    // fuzzer put a figure of their own here. A chunk that declares a larger inflated size is
    // refused as out of memory before it is inflated, rather than having the system end the
    // program halfway.
    std::function<std::uint64_t()> AvailableMemory;

    LevelModule();

    // Reads the level file at `path` (read-only, never created), sets the six value labels of
    // `view` and draws the first room's sector map on it. Throws RunError naming the file, what
    // is wrong and the byte offset where reading stopped. If the view reports that the program
    // is ending, the map stops between two rows and the record is returned all the same.
    //
    // Chunks are inflated in slices, with view.Progress(done, total) after each: `done` of the
    // `total` bytes that chunks 1 and 3 declare (never 0, as a chunk that declares no bytes has
    // no slice), `done` never shrinking from one call to the next. When Progress returns false the
    // load is given up at once: the record is returned as far as it got, no label is set, nothing
    // is drawn and LevelBytes is emptied; the view, which knows why, discards the record.
    //
    // LevelBytes takes the file's bytes when the load ends, however it ends (the last load to
    // end wins when one is started from the view's Progress or Yield).
    LevelRecord ReadLevelFile(const std::string& path, RoomView& view);

    // The same for a file already in memory; errors carry no file name.
    LevelRecord ReadLevelBytes(std::vector<std::uint8_t> bytes, RoomView& view);
};

// The program-wide level module.
LevelModule& Ruruzevuv();

// round(size / rowBytes), halves to even: 1536 / 1024 gives 2, 2560 / 1024 gives 2.
std::int32_t RoundedRows(std::uint32_t size, std::uint32_t rowBytes);

} // namespace rozo
