#include "Ruruzevuv.h"

#include "ByteHelpers.h"
#include "FileBytes.h"
#include "NumberText.h"
#include "RunError.h"
#include "SectorMap.h"

#include <zlib.h>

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
    std::uint32_t uncompressed;
    std::uint32_t compressed;
    std::uint64_t data; // offset of the chunk's data
};

// Reads a chunk's two sizes at `position` and checks that its data lies in the file.
Chunk ReadChunkHead(const FieldReader& file, std::uint64_t position, int number) {
    const std::string name = "chunk " + std::to_string(number);
    Chunk chunk{};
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

template <int CellBytes>
void AllocateRows(CellRows<CellBytes>& cells, std::int32_t lastRow, std::uint64_t sizeOffset,
                  int number) {
    if (!cells.allocate(lastRow))
        throw RunError(
            ErrOutOfMemory,
            "Not enough memory for the " +
                std::to_string((std::uint64_t(lastRow) + 1) * CellRows<CellBytes>::kRowBytes) +
                "-byte buffer of chunk " + std::to_string(number),
            {}, sizeOffset);
}

// Inflates a chunk into its buffer, never past the declared size. A broken stream is not an
// error: the buffer keeps whatever was inflated before the break.
void Inflate(const FieldReader& file, const Chunk& chunk, Cells32& cells) {
    uLongf capacity = chunk.uncompressed;
    uncompress(cells.bytes(), &capacity, file.at(chunk.data), chunk.compressed);
}

} // namespace

std::int32_t RoundedRows(std::uint32_t size, std::uint32_t rowBytes) {
    std::uint32_t rows = size / rowBytes;
    const std::uint32_t rest = size % rowBytes;
    if (2 * rest > rowBytes || (2 * rest == rowBytes && rows % 2 == 1)) ++rows;
    return static_cast<std::int32_t>(rows);
}

LevelModule& Ruruzevuv() {
    static LevelModule module;
    return module;
}

LevelRecord LevelModule::ReadLevelFile(const std::string& path, RoomView& view) {
    std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    try {
        return ReadLevelBytes(std::move(bytes), view);
    } catch (const RunError& error) {
        throw error.withFile(path);
    }
}

LevelRecord LevelModule::ReadLevelBytes(std::vector<std::uint8_t> bytes, RoomView& view) {
    LevelBytes = std::move(bytes);
    const FieldReader file(LevelBytes);
    LevelRecord record;

    const Chunk chunk1 = ReadChunkHead(file, 10, 1);
    record.Chunk1Rows = RoundedRows(chunk1.uncompressed, 1024);
    AllocateRows(record.Chunk1Cells, record.Chunk1Rows, 10, 1);
    Inflate(file, chunk1, record.Chunk1Cells);

    const std::uint64_t p2 = chunk1.data + chunk1.compressed;
    const Chunk chunk2 = ReadChunkHead(file, p2, 2);
    AllocateRows(record.Chunk2Cells, RoundedRows(chunk2.uncompressed, 512), p2, 2);

    const std::uint64_t p3 = chunk2.data + chunk2.compressed;
    const Chunk chunk3 = ReadChunkHead(file, p3, 3);
    record.Chunk3Rows = RoundedRows(chunk3.uncompressed, 1024);
    AllocateRows(record.Chunk3Cells, record.Chunk3Rows, p3, 3);
    Inflate(file, chunk3, record.Chunk3Cells);

    const std::uint64_t e = chunk3.data + chunk3.compressed;
    RoomCount = file.u16(e + 44, "room count");

    const std::uint32_t x = file.u32(e + 76, "room position X");
    const std::uint32_t z = file.u32(e + 84, "room position Z");
    view.setLabel("RoomPos", NumberText(x / 1024.0) + "," + NumberText(z / 1024.0));

    const std::uint16_t sizeA = file.u16(e + 96, "room size A");
    const std::uint16_t sizeB = file.u16(e + 98, "room size B");
    view.setLabel("RoomSize", NumberText(sizeA) + "," + NumberText(sizeB));

    file.need(e + 100, 3, "room colour");
    view.setLabel("RoomCol", NumberText(file.byte(e + 100)) + "," + NumberText(file.byte(e + 101)) +
                                 "," + NumberText(file.byte(e + 102)));

    view.setLabel("NumMesh", "Static Meshes:" + NumberText(file.u16(e + 106, "static mesh count")));
    view.setLabel("NumVert", "Vertices:" + NumberText(file.u16(e + 136, "vertex count")));
    view.setLabel("NumRect", "Rectangles:" + NumberText(file.u16(e + 196, "rectangle count")));

    DrawSectorMap(LevelBytes, e + 198, sizeA, sizeB, view);
    return record;
}

} // namespace rozo
