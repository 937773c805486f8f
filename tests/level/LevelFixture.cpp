/*
 * Builds level files byte by byte for the tests. Each file has a ten-byte header, three chunks
 * that each start with two size fields, a 198-byte block of room fields starting at E, and a grid
 * of 8-byte sector records after that block. PutChunk writes each chunk's declared sizes and its
 * stored bytes. BuildLevel records E once chunk 3 ends, then writes the room fields into the
 * zeroed block. Grid and TextureLike make the contents the tests put in these files.
 */
#include "LevelFixture.h"

#include <stdexcept>
#include <zlib.h>

namespace rozo::test {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xff);
}
// Overwrites two bytes at `at`, low byte first; both must already lie inside out, which
// BuildLevel's resize makes sure of.
void PutAt16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = v & 0xff;
    out[at + 1] = v >> 8;
}
void PutAt32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = (v >> (8 * i)) & 0xff;
}

// Padding comes before the compressed size is taken, so by default C counts the zeros too: chunk 1
// compressed to 300 bytes with pad1To 1000 declares C = 1000. U defaults to realSize, which
// padding leaves alone.
void PutChunk(std::vector<std::uint8_t>& out, std::size_t realSize, std::vector<std::uint8_t> data,
              std::size_t padTo, std::optional<std::uint32_t> u, std::optional<std::uint32_t> c) {
    if (data.size() < padTo) data.resize(padTo, 0);
    Put32(out, u.value_or(std::uint32_t(realSize)));
    Put32(out, c.value_or(std::uint32_t(data.size())));
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data) {
    // compressBound sizes the buffer for any input; compress2 at level 6 then shrinks size to the
    // bytes it wrote, and any zlib error throws.
    uLongf size = compressBound(data.size());
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), 6) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}

Level BuildLevel(const LevelFields& fields) {
    Level level;
    std::vector<std::uint8_t>& out = level.bytes;
    // The header is ten bytes, so chunk 1's U lies at 10, its C at 14 and its data from 18.
    out = {'V', 'L', 'X', ' ', 'l', 'e', 'v', 'e', 'l', 0};
    PutChunk(out, fields.chunk1.size(), fields.chunk1Raw.value_or(Compress(fields.chunk1)),
             fields.pad1To, fields.u1, fields.c1);
    // Chunk 2 is stored uncompressed and by default declares twice its stored length as its
    // inflated size.
    PutChunk(out, fields.chunk2.size() * 2, fields.chunk2, 0, fields.u2, fields.c2);
    PutChunk(out, fields.chunk3.size(), fields.chunk3Raw.value_or(Compress(fields.chunk3)),
             fields.pad3To, fields.u3, fields.c3);

    const std::size_t e = out.size();
    level.e = e;
    // Zeros fill every room byte that no field sets; the grid then starts at E + 198.
    out.resize(e + 198, 0);
    PutAt16(out, e + 44, fields.roomCount);
    PutAt32(out, e + 76, fields.x);
    PutAt32(out, e + 84, fields.z);
    PutAt16(out, e + 96, fields.sizeA);
    PutAt16(out, e + 98, fields.sizeB);
    out[e + 100] = fields.colour[0];
    out[e + 101] = fields.colour[1];
    out[e + 102] = fields.colour[2];
    PutAt16(out, e + 106, fields.meshes);
    PutAt16(out, e + 136, fields.vertices);
    PutAt16(out, e + 196, fields.rectangles);
    // The default grid has sizeA columns and sizeB rows, with every marker 0x81.
    const std::vector<std::uint8_t> grid = fields.grid.value_or(Grid(fields.sizeA, fields.sizeB));
    out.insert(out.end(), grid.begin(), grid.end());
    return level;
}

std::vector<std::uint8_t> Grid(int columns, int rows,
                               const std::function<std::uint8_t(int, int)>& marker) {
    std::vector<std::uint8_t> out;
    // Rows are the outer loop and columns the inner one, both counted from 1 as the marker
    // function receives them.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) {
            std::uint8_t record[8] = {0, 0, 0, 0, 0, marker(i, j), 0, 0};
            out.insert(out.end(), record, record + 8);
        }
    return out;
}

std::vector<std::uint8_t> TextureLike(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> out(count);
    // The seed is multiplied first so that nearby seeds start far apart; each byte then takes one
    // linear congruential step.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // 256 x 256 pages of four-byte pixels: smooth gradients in 2 x 2 blocks, with noise in
        // one byte of sixteen. zlib packs it about 2 : 1, as it does painted textures.
        const std::size_t pixel = i / 4, x = pixel % 256, y = pixel / 256 % 256;
        // Example: byte 9 is pixel 2, so x = 2, y = 0 and i % 4 = 1, giving (2 / 2 * 2 + 0) / 2 =
        // 1.
        std::uint32_t value = std::uint32_t((x / 2 * (i % 4 + 1) + y / 2 * 3) / 2);
        // The top bits of the state pick about one byte in sixteen, which gets 0 to 15 added as
        // noise.
        if ((state >> 24) % 16 == 0) value += (state >> 16) & 15;
        out[i] = std::uint8_t(value);
    }
    return out;
}

// Returns the first label set under that name, so a name set twice reads as its first text; a name
// never set reads "(not set)".
std::string RecordingView::label(const std::string& name) const {
    for (const auto& [n, text] : labels)
        if (n == name) return text;
    return "(not set)";
}

} // namespace rozo::test
