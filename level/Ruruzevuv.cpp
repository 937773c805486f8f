#include "Ruruzevuv.h"

#include "AvailableMemory.h"
#include "ByteHelpers.h"
#include "FileBytes.h"
#include "NumberText.h"
#include "RunError.h"
#include "SectorMap.h"

#include <optional>

namespace rozo {
namespace {

// Reads fields of the file by offset; every read outside the file fails with the offset.
class FieldReader {
  public:
    explicit FieldReader(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}

    std::uint64_t size() const { return b_.size(); }

    void need(std::uint64_t offset, std::uint64_t count, const std::string& what) const {
        if (offset > b_.size() || count > b_.size() - offset)
            throw RunError(ErrSubscriptOutOfRange,
                           "The file (" + std::to_string(b_.size()) +
                               " bytes) is too short for the " + what,
                           {}, offset);
    }
    std::uint32_t u32(std::uint64_t offset, const std::string& what) const {
        need(offset, 4, what);
        return static_cast<std::uint32_t>(
            JoinBytes32(b_[offset], b_[offset + 1], b_[offset + 2], b_[offset + 3]));
    }
    std::uint16_t u16(std::uint64_t offset, const std::string& what) const {
        need(offset, 2, what);
        return static_cast<std::uint16_t>(JoinBytes16(b_[offset], b_[offset + 1]));
    }
    // A size field: 2^31 or more is refused.
    std::uint32_t size32(std::uint64_t offset, const std::string& what) const {
        const std::uint32_t value = u32(offset, what);
        if (value > kLargestLevelSize)
            throw RunError(ErrOverflow,
                           "The " + what + " is " + std::to_string(value) +
                               "; a size of 2^31 or more is refused",
                           {}, offset);
        return value;
    }
    const std::uint8_t* at(std::uint64_t offset) const { return b_.data() + offset; }
    std::uint8_t byte(std::uint64_t offset) const { return b_[offset]; }

  private:
    const std::vector<std::uint8_t>& b_;
};

struct Chunk {
    int number;
    std::uint64_t head; // offset of the chunk's first size field
    std::uint32_t uncompressed;
    std::uint32_t compressed;
    std::uint64_t data; // offset of the chunk's data
};

// Reads a chunk's two sizes at `position` and checks that its data lies in the file.
Chunk ReadChunkHead(const FieldReader& file, std::uint64_t position, int number) {
    const std::string name = "chunk " + std::to_string(number);
    Chunk chunk{};
    chunk.number = number;
    chunk.head = position;
    chunk.uncompressed = file.size32(position, "uncompressed size of " + name);
    chunk.compressed = file.size32(position + 4, "compressed size of " + name);
    chunk.data = position + 8;
    if (chunk.data + chunk.compressed > file.size())
        throw RunError(ErrSubscriptOutOfRange,
                       "The " + std::to_string(chunk.compressed) + " compressed bytes of " + name +
                           " run past the end of the file (" + std::to_string(file.size()) +
                           " bytes)",
                       {}, chunk.data);
    return chunk;
}

RunError OutOfMemory(std::uint64_t bufferBytes, int number, std::uint64_t sizeOffset) {
    return RunError(ErrOutOfMemory,
                    "Not enough memory for the " + std::to_string(bufferBytes) +
                        "-byte buffer of chunk " + std::to_string(number),
                    {}, sizeOffset);
}

template <int CellBytes>
void AllocateRows(CellRows<CellBytes>& cells, std::int32_t lastRow, std::uint64_t sizeOffset,
                  int number) {
    if (!cells.allocate(lastRow))
        throw OutOfMemory((std::uint64_t(lastRow) + 1) * CellRows<CellBytes>::kRowBytes, number,
                          sizeOffset);
}

// The declared size of chunk 3, read ahead for the progress total; 0 when it cannot be read,
// as the load then fails before chunk 3 anyway.
std::uint32_t PeekChunk3Size(const FieldReader& file, const Chunk& chunk1) {
    const std::uint64_t p2 = chunk1.data + chunk1.compressed;
    if (p2 + 8 > file.size()) return 0;
    const std::uint64_t p3 = p2 + 8 + file.u32(p2 + 4, "compressed size of chunk 2");
    if (p3 + 4 > file.size()) return 0;
    const std::uint32_t size = file.u32(p3, "uncompressed size of chunk 3");
    return size > kLargestLevelSize ? 0 : size;
}

// Sizes the chunk's buffer (rows 0 to `lastRow`) and inflates the chunk into it, never past the
// declared size, with `progress` told the bytes written after each slice. A broken stream is not
// an error: the buffer keeps whatever was inflated before the break. False when `progress` gave
// the load up.
bool InflateChunk(const FieldReader& file, const Chunk& chunk, std::int32_t lastRow, Cells32& cells,
                  std::uint64_t available, const std::function<bool(std::uint64_t)>& progress) {
    // Refused before any page is touched: the buffer's pages are only taken as they are written,
    // so allocating it succeeds and the system would end the program halfway through inflating.
    if (chunk.uncompressed > available)
        throw OutOfMemory((std::uint64_t(lastRow) + 1) * Cells32::kRowBytes, chunk.number,
                          chunk.head);
    AllocateRows(cells, lastRow, chunk.head, chunk.number);
    return InflateInSlices(file.at(chunk.data), chunk.compressed, cells.bytes(), chunk.uncompressed,
                           kInflateSlice, progress);
}

} // namespace

std::int32_t RoundedRows(std::uint32_t size, std::uint32_t rowBytes) {
    std::uint32_t rows = size / rowBytes;
    const std::uint32_t rest = size % rowBytes;
    if (2 * rest > rowBytes || (2 * rest == rowBytes && rows % 2 == 1)) ++rows;
    return static_cast<std::int32_t>(rows);
}

LevelModule::LevelModule() : AvailableMemory(SystemAvailableMemory) {}

LevelModule& Ruruzevuv() {
    static LevelModule module;
    return module;
}

namespace {

// What a load that was given up returns: nothing.
LevelRecord GivenUp() {
    LevelRecord none;
    none.GivenUp = true;
    return none;
}

} // namespace

LevelRecord LevelModule::ReadLevelFile(const std::string& path, RoomView& view) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(
        path, [&](std::uint64_t done, std::uint64_t total) { return view.Progress(done, total); });
    if (!bytes) return GivenUp();
    try {
        return ReadLevelBytes(std::move(*bytes), view);
    } catch (const RunError& error) {
        throw error.withFile(path);
    }
}

LevelRecord LevelModule::ReadLevelBytes(std::vector<std::uint8_t> bytes, RoomView& view) {
    // Shared with the grid the view keeps; released on any way out but a finished load.
    const SharedBytes shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    const FieldReader file(*shared);
    LevelRecord record;
    const auto available = [&] {
        return AvailableMemory ? AvailableMemory() : SystemAvailableMemory();
    };
    const auto setLabel = [&](const char* name, std::string text) {
        view.setLabel(name, text);
        record.Labels.emplace_back(name, std::move(text));
    };

    const Chunk chunk1 = ReadChunkHead(file, 10, 1);
    record.Chunk1Rows = RoundedRows(chunk1.uncompressed, 1024);
    const std::uint64_t total = std::uint64_t(chunk1.uncompressed) + PeekChunk3Size(file, chunk1);
    if (!InflateChunk(file, chunk1, record.Chunk1Rows, record.Chunk1Cells, available(),
                      [&](std::uint64_t written) { return view.Progress(written, total); }))
        return GivenUp();

    const std::uint64_t p2 = chunk1.data + chunk1.compressed;
    const Chunk chunk2 = ReadChunkHead(file, p2, 2);
    AllocateRows(record.Chunk2Cells, RoundedRows(chunk2.uncompressed, 512), p2, 2);

    const std::uint64_t p3 = chunk2.data + chunk2.compressed;
    const Chunk chunk3 = ReadChunkHead(file, p3, 3);
    record.Chunk3Rows = RoundedRows(chunk3.uncompressed, 1024);
    if (!InflateChunk(file, chunk3, record.Chunk3Rows, record.Chunk3Cells, available(),
                      [&](std::uint64_t written) {
                          return view.Progress(chunk1.uncompressed + written, total);
                      }))
        return GivenUp();

    const std::uint64_t e = chunk3.data + chunk3.compressed;
    record.RoomCount = file.u16(e + 44, "room count");

    FirstRoom& room = record.Room;
    room.X = file.u32(e + 76, "room position X");
    room.Z = file.u32(e + 84, "room position Z");
    setLabel("RoomPos", NumberText(room.X / 1024.0) + "," + NumberText(room.Z / 1024.0));

    room.SizeA = file.u16(e + 96, "room size A");
    room.SizeB = file.u16(e + 98, "room size B");
    setLabel("RoomSize", NumberText(room.SizeA) + "," + NumberText(room.SizeB));

    file.need(e + 100, 3, "room colour");
    room.Colour = {file.byte(e + 100), file.byte(e + 101), file.byte(e + 102)};
    setLabel("RoomCol", NumberText(room.Colour[0]) + "," + NumberText(room.Colour[1]) + "," +
                            NumberText(room.Colour[2]));

    room.StaticMeshes = file.u16(e + 106, "static mesh count");
    setLabel("NumMesh", "Static Meshes:" + NumberText(room.StaticMeshes));
    room.Vertices = file.u16(e + 136, "vertex count");
    setLabel("NumVert", "Vertices:" + NumberText(room.Vertices));
    room.Rectangles = file.u16(e + 196, "rectangle count");
    setLabel("NumRect", "Rectangles:" + NumberText(room.Rectangles));

    const std::optional<SectorGrid> grid = DrawSectorMap(shared, e + 198, room.SizeA, room.SizeB, view);
    if (!grid) return GivenUp();
    record.Grid = *grid;
    record.LevelBytes = shared;
    return record;
}

} // namespace rozo
