#pragma once
// The level module: reads a level file and shows its first room on a RoomView. What it read
// comes back in the record, owned by the caller; the module keeps nothing of a load.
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
#include <memory>
#include <string>
#include <vector>

namespace rozo {

// A size field of 2^31 or more is refused.
constexpr std::uint32_t kLargestLevelSize = 2147483647u;

// Chunks are inflated a slice at a time, with the view's Progress between two slices. A slice
// takes about 10 ms at most, even for streams made of many small blocks, so the window stays
// responsive; and slices this large cost next to nothing over inflating in one go (zlib copies
// up to 32 KiB of each slice's output into its window, which at 64 KiB slices cost 2-3%).
constexpr InflateSlice kInflateSlice{std::size_t(256) << 10, std::size_t(1) << 20};

class LevelModule {
  public:
    // The memory the system can still give, in bytes: SystemAvailableMemory unless tests or the
    // fuzzer put a figure of their own here. A chunk that declares a larger inflated size is
    // refused as out of memory before it is inflated, rather than having the system end the
    // program halfway.
    std::function<std::uint64_t()> AvailableMemory;

    LevelModule();

    // Reads the level file at `path` (read-only, never created, opened without blocking; a named
    // pipe, socket, device or folder is refused at once), sets the six value labels of `view`
    // and draws the first room's sector map on it. Returns the record with the file's bytes, room
    // count, label texts and grid. Throws RunError naming the file, what is wrong and the byte
    // offset where reading stopped.
    //
    // The file is read in slices and its chunks inflated in slices, with view.Progress(done,
    // total) after each: first of the file's size, then of the `total` bytes that chunks 1 and 3
    // declare; `done` never shrinks within a step. Giving up (Progress or Yield returning false)
    // follows the rule of RoomView: the record comes back GivenUp and empty.
    LevelRecord ReadLevelFile(const std::string& path, RoomView& view);

    // The same for a file already in memory; errors carry no file name.
    LevelRecord ReadLevelBytes(std::vector<std::uint8_t> bytes, RoomView& view);
};

// The program-wide level module.
LevelModule& Ruruzevuv();

// round(size / rowBytes), halves to even: 1536 / 1024 gives 2, 2560 / 1024 gives 2.
std::int32_t RoundedRows(std::uint32_t size, std::uint32_t rowBytes);

} // namespace rozo
