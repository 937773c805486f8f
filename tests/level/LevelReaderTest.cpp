/*
 * Tests the level reader behind Ruruzevuv(). They cover how it walks the three chunks to the room
 * fields and the sector grid, sizes its cell buffers by rounded rows, writes the six labels, and
 * fails with a RunError that gives a number, an offset and the file. The LevelReader fixture
 * writes each built level to a temporary file and reads it with a RecordingView. The tests then
 * compare the labels, lines, yields and progress calls that view recorded. Other tests cover the
 * memory figure, meminfo parsing, InflateInSlices against uncompress, and a load started inside
 * another's callbacks.
 */
#include "AvailableMemory.h"
#include "FifoWatchdog.h"
#include "FileBytes.h"
#include "LevelFixture.h"
#include "RunError.h"
#include "Ruruzevuv.h"
#include "SlicedInflate.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// Bytes that compress well.
std::vector<std::uint8_t> Pattern(std::size_t count, int step) {
    // Values run i * step modulo 251, so the bytes repeat every 251 and deflate shrinks them far
    // below their length.
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::uint8_t(i * step % 251);
    return out;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Reads four bytes, low byte first. The top byte is widened to 32 bits before its shift, so a
    // byte of 0x80 or more does not shift into an int's sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// The bytes a 32-bit cell buffer holds, from its first cell on.
std::vector<std::uint8_t> CellBytes(const Cells32& cells, std::size_t count) {
    std::vector<std::uint8_t> out;
    // i counts cells in rows of 256, so cell i is row i / 256, column i % 256. Each cell gives its
    // four bytes low byte first, and the loop stops mid-cell once count bytes are collected.
    for (std::size_t i = 0; out.size() < count; ++i) {
        const std::uint32_t v = cells.cell(i / 256, i % 256);
        for (int k = 0; k < 4 && out.size() < count; ++k)
            out.push_back((v >> (8 * k)) & 0xff);
    }
    return out;
}

class LevelReader : public ::testing::Test {
  protected:
    // AvailableMemory is saved into systemMemory at construction and put back here, so a test that
    // replaces it through Ruruzevuv() leaves later tests the system's own figure.
    ~LevelReader() override { Ruruzevuv().AvailableMemory = systemMemory; }

    std::string write(const std::vector<std::uint8_t>& bytes,
                      const std::string& name = "room.vlx") {
        const std::string path = dir.file(name);
        WriteBytes(path, bytes);
        return path;
    }
    LevelRecord read(const std::vector<std::uint8_t>& bytes) {
        // Every read rewrites room.vlx, so loads in one test reuse the same path one after
        // another.
        return Ruruzevuv().ReadLevelFile(write(bytes), view);
    }
    // The failure of reading `bytes`, which must fail.
    RunError failure(const std::vector<std::uint8_t>& bytes) {
        const std::string path = write(bytes);
        try {
            Ruruzevuv().ReadLevelFile(path, view);
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), path);
            return error;
        }
        // Reaching this point means no RunError came. The empty RunError is returned only so the
        // caller can run on past the recorded failure.
        ADD_FAILURE() << "the level loaded";
        return RunError(0, "");
    }

    TempDir dir;
    RecordingView view;
    const std::function<std::uint64_t()> systemMemory = Ruruzevuv().AvailableMemory;
};

TEST_F(LevelReader, WalksTheChunksToTheRoomFieldsAndTheGrid) {
    // C1 = 1000, C2 = 500 (not a zlib stream), C3 = 2000.
    LevelFields fields;
    fields.chunk1 = Pattern(5000, 3);
    fields.chunk3 = Pattern(3000, 5);
    fields.pad1To = 1000;
    fields.pad3To = 2000;
    fields.chunk2 = std::vector<std::uint8_t>(500, 0xAB);
    fields.u2 = 600;
    fields.roomCount = 7;
    fields.x = 3 * 1024;
    fields.z = 5 * 1024;
    fields.sizeA = 2;
    fields.sizeB = 1;
    fields.colour = {1, 2, 3};
    fields.meshes = 4;
    fields.vertices = 5;
    fields.rectangles = 0x8100; // puts a 0x81 just before the search start
    // The search start itself holds the first marker; the second lies 8 bytes on.
    fields.grid = std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0, 0, 0, 0x81, 0, 0};
    ASSERT_LE(Compress(fields.chunk1).size(), 1000u);
    ASSERT_LE(Compress(fields.chunk3).size(), 2000u);
    const Level level = BuildLevel(fields);
    const auto& b = level.bytes;

    // E = 18 + 1000 + 8 + 500 + 8 + 2000 = 3534. Chunk 2's header is at 1018 with its data at
    // 1026, and chunk 3's header is at 1526 with its data at 1534.
    ASSERT_EQ(level.e, 3534u);
    EXPECT_EQ(U32At(b, 14), 1000u);
    EXPECT_EQ(U32At(b, 1018), 600u);
    EXPECT_EQ(U32At(b, 1022), 500u);
    EXPECT_EQ(U32At(b, 1526), 3000u);
    EXPECT_EQ(U32At(b, 1530), 2000u);
    EXPECT_EQ(b[1534], 0x78); // chunk 3's zlib header
    // Room fields sit at E plus their offsets: the room count at 3534 + 44 = 3578, X at 3610, Z at
    // 3618, the sizes at 3630 and 3632, the colour from 3634, meshes at 3640 and vertices at 3670.
    // Byte 3731 is the high byte of the rectangle count, and 3732 = E + 198 is the first grid
    // byte.
    EXPECT_EQ(b[3578], 7);
    EXPECT_EQ(U32At(b, 3610), 3u * 1024);
    EXPECT_EQ(U32At(b, 3618), 5u * 1024);
    EXPECT_EQ(b[3630], 2);
    EXPECT_EQ(b[3632], 1);
    EXPECT_EQ(b[3634], 1);
    EXPECT_EQ(b[3636], 3);
    EXPECT_EQ(b[3640], 4);
    EXPECT_EQ(b[3670], 5);
    EXPECT_EQ(b[3731], 0x81);
    EXPECT_EQ(b[3732], 0x81);

    const LevelRecord record = read(b);
    EXPECT_FALSE(record.GivenUp);
    EXPECT_EQ(record.RoomCount, 7);
    ASSERT_TRUE(record.LevelBytes);
    EXPECT_EQ(*record.LevelBytes, b);
    EXPECT_EQ(record.Labels, view.labels);
    // The grid the map was drawn from, all its rows shown, sharing the record's bytes.
    EXPECT_EQ(record.Grid.bytes, record.LevelBytes);
    // A marker sits 5 bytes into its record, so the grid starts at 3732 - 5 = 3727.
    EXPECT_EQ(record.Grid.start, 3732u - 5);
    EXPECT_EQ(record.Grid.columns, 2u);
    EXPECT_EQ(record.Grid.rows, 1u);
    EXPECT_EQ(record.Grid.rowsDrawn, 1u);
    EXPECT_EQ(view.label("RoomPos"), " 3, 5");
    EXPECT_EQ(view.label("RoomSize"), " 2, 1");
    EXPECT_EQ(view.label("RoomCol"), " 1, 2, 3");
    EXPECT_EQ(view.label("NumMesh"), "Static Meshes: 4");
    EXPECT_EQ(view.label("NumVert"), "Vertices: 5");
    EXPECT_EQ(view.label("NumRect"), "Rectangles: 33024");
    // Two marked squares: the grid was found at 3732, not at the 0x81 of 3731.
    ASSERT_EQ(view.lines.size(), 8u);
    EXPECT_EQ(view.lines[0].colour, Rgb(128, 128, 128));
    EXPECT_EQ(view.lines[4].colour, Rgb(128, 128, 128));

    // Rows are the declared size over 1024, rounded: 5000 / 1024 is about 4.88, giving 5 rows, and
    // 3000 gives 3. Each buffer holds one row more than its count, so 6 and 4. Chunk 2 counts no
    // rows yet still gets a buffer of 512-byte rows.
    EXPECT_EQ(record.Chunk1Rows, 5);
    EXPECT_EQ(record.Chunk2Rows, 0);
    EXPECT_EQ(record.Chunk3Rows, 3);
    EXPECT_EQ(record.Chunk1Cells.rowCount(), 6u);
    EXPECT_EQ(record.Chunk2Cells.rowCount(), 2u); // round(600 / 512) + 1
    EXPECT_EQ(record.Chunk3Cells.rowCount(), 4u);
    EXPECT_EQ(CellBytes(record.Chunk1Cells, 5000), fields.chunk1);
    EXPECT_EQ(CellBytes(record.Chunk3Cells, 3000), fields.chunk3);
    // Row 4, cell 226 begins at byte 4 * 1024 + 226 * 4 = 5000. Chunk 2's last cell is zero
    // because chunk 2 is never inflated.
    EXPECT_EQ(record.Chunk1Cells.cell(4, 226), 0u); // past the 5000 inflated bytes
    EXPECT_EQ(record.Chunk2Cells.cell(1, 255), 0u);
    // Rows run 0 to 5 and columns 0 to 255; an index one past either end throws a RunError.
    EXPECT_THROW(record.Chunk1Cells.cell(6, 0), RunError);
    EXPECT_THROW(record.Chunk1Cells.cell(0, 256), RunError);
}

TEST_F(LevelReader, ChunkTwoIsOnlySkippedAndBrokenStreamsStillLoad) {
    LevelFields valid;
    valid.chunk1 = TextureLike(2000, 3);
    valid.chunk3 = TextureLike(1000, 4);
    valid.chunk2 = Compress(TextureLike(700, 5));
    const LevelRecord good = read(BuildLevel(valid).bytes);
    const auto goodLabels = view.labels;
    const auto goodLines = view.lines;

    LevelFields garbage = valid;
    // This garbage chunk 2 has the same length as the valid one, so E and every field after it
    // keep their places. Equal labels, lines and cells then show that chunk 2's content is never
    // inflated.
    garbage.chunk2 = std::vector<std::uint8_t>(valid.chunk2.size(), 0xEE);
    view = {};
    const LevelRecord same = read(BuildLevel(garbage).bytes);
    EXPECT_EQ(view.labels, goodLabels);
    EXPECT_EQ(view.lines, goodLines);
    EXPECT_EQ(CellBytes(same.Chunk1Cells, 2000), CellBytes(good.Chunk1Cells, 2000));
    EXPECT_EQ(CellBytes(same.Chunk3Cells, 1000), CellBytes(good.Chunk3Cells, 1000));

    // A chunk 1 that is no stream, and a chunk 3 cut short: both load, as far as they go.
    LevelFields broken = valid;
    broken.chunk1Raw = std::vector<std::uint8_t>(300, 0x55);
    std::vector<std::uint8_t> cut = Compress(valid.chunk3);
    cut.resize(cut.size() / 2);
    broken.chunk3Raw = cut;
    view = {};
    const LevelRecord partial = read(BuildLevel(broken).bytes);
    EXPECT_EQ(view.labels, goodLabels);
    // The 0x55 bytes of chunk 1 inflate to nothing, so its first two rows stay zero. Its declared
    // 2000 bytes still set the rows. The half stream of chunk 3 keeps round(1000 / 1024) = 1 row
    // from its declared size.
    EXPECT_EQ(CellBytes(partial.Chunk1Cells, 2048), std::vector<std::uint8_t>(2048, 0));
    EXPECT_EQ(partial.Chunk3Rows, 1);
}

TEST_F(LevelReader, InflatesNoMoreThanTheDeclaredSize) {
    LevelFields fields;
    fields.chunk1 = TextureLike(3000, 6);
    // U1 = 100 stops chunk 1's inflating at 100 of its 3000 bytes. round(100 / 1024) = 0 rows
    // leaves a single row of 1024 bytes, whose last 924 stay zero.
    fields.u1 = 100;
    fields.chunk3 = TextureLike(50, 7);
    fields.u3 = 0; // no row: one row of 256 cells, nothing inflated
    const LevelRecord record = read(BuildLevel(fields).bytes);
    EXPECT_EQ(record.Chunk1Rows, 0);
    const std::vector<std::uint8_t> cells = CellBytes(record.Chunk1Cells, 1024);
    EXPECT_EQ(std::vector<std::uint8_t>(cells.begin(), cells.begin() + 100),
              std::vector<std::uint8_t>(fields.chunk1.begin(), fields.chunk1.begin() + 100));
    EXPECT_EQ(std::vector<std::uint8_t>(cells.begin() + 100, cells.end()),
              std::vector<std::uint8_t>(924, 0));
    EXPECT_EQ(record.Chunk3Rows, 0);
    EXPECT_EQ(record.Chunk3Cells.rowCount(), 1u);
    EXPECT_EQ(CellBytes(record.Chunk3Cells, 1024), std::vector<std::uint8_t>(1024, 0));
}

TEST(LevelRows, RoundHalvesToEven) {
    struct Case {
        std::uint32_t size, rowBytes;
        std::int32_t rows;
    };
    // Ties round to even: 512 / 1024 = 0.5 gives 0, 1536 / 1024 = 1.5 gives 2, 2560 / 1024 = 2.5
    // gives 2, and 3584 / 1024 = 3.5 gives 4. 2^31 - 1 over 1024 lies just under 2097152 and
    // rounds up to it.
    const Case cases[] = {
        {0, 1024, 0},    {511, 1024, 0},
        {512, 1024, 0},  {513, 1024, 1},
        {1024, 1024, 1}, {1535, 1024, 1},
        {1536, 1024, 2}, {2560, 1024, 2},
        {3584, 1024, 4}, {2147483647u, 1024, 2097152},
        {256, 512, 0},   {768, 512, 2},
        {1280, 512, 2},  {2147483647u, 512, 4194304},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedRows(c.size, c.rowBytes), c.rows) << c.size;
}

TEST_F(LevelReader, SizesTheBuffersByTheRoundedRows) {
    LevelFields fields;
    fields.u1 = 1536;
    fields.u2 = 1280;
    fields.u3 = 2560;
    const LevelRecord record = read(BuildLevel(fields).bytes);
    EXPECT_EQ(record.Chunk1Rows, 2);
    EXPECT_EQ(record.Chunk3Rows, 2);
    // Each buffer holds its rows plus one. 1536 and 2560 both round to 2, giving 3 rows of 1024
    // bytes. Chunk 2's 1280 / 512 = 2.5 rounds to 2, giving 3 rows of 512 bytes.
    EXPECT_EQ(record.Chunk1Cells.byteCount(), 3u * 1024);
    EXPECT_EQ(record.Chunk2Cells.byteCount(), 3u * 512);
    EXPECT_EQ(record.Chunk3Cells.byteCount(), 3u * 1024);
}

TEST_F(LevelReader, WritesTheSixLabelsOnceInOrder) {
    struct Case {
        const char* what;
        std::function<void(LevelFields&)> set;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"half",
         [](LevelFields& s) {
             // X is divided by 1024: 512 / 1024 = 0.5, which the label shows as .5 with no leading
             // zero.
             s.x = 512;
             s.z = 0;
         },
         "RoomPos", " .5, 0"},
        {"whole",
         [](LevelFields& s) {
             s.x = 1024;
             s.z = 2048;
         },
         "RoomPos", " 1, 2"},
        {"fraction",
         [](LevelFields& s) {
             // 52736 / 1024 = 51.5 and 40960 / 1024 = 40.
             s.x = 52736;
             s.z = 40960;
         },
         "RoomPos", " 51.5, 40"},
        {"largest", [](LevelFields& s) { s.x = 4294967295u; }, "RoomPos", " 4194303.99902344, 0"},
        {"size",
         [](LevelFields& s) {
             s.sizeA = 3;
             s.sizeB = 4;
         },
         "RoomSize", " 3, 4"},
        {"colour",
         [](LevelFields& s) {
             s.colour = {10, 20, 30};
         },
         "RoomCol", " 10, 20, 30"},
        {"colour max",
         [](LevelFields& s) {
             s.colour = {255, 0, 128};
         },
         "RoomCol", " 255, 0, 128"},
        {"meshes", [](LevelFields& s) { s.meshes = 12; }, "NumMesh", "Static Meshes: 12"},
        {"vertices", [](LevelFields& s) { s.vertices = 120; }, "NumVert", "Vertices: 120"},
        {"rectangles", [](LevelFields& s) { s.rectangles = 95; }, "NumRect", "Rectangles: 95"},
        {"no rectangles", [](LevelFields&) {}, "NumRect", "Rectangles: 0"},
        {"most meshes", [](LevelFields& s) { s.meshes = 65535; }, "NumMesh",
         "Static Meshes: 65535"},
    };
    // Each case reads a fresh level into a cleared view. It checks its own label, and that all six
    // labels came exactly once in the same order whatever the values.
    for (const Case& c : cases) {
        LevelFields fields;
        c.set(fields);
        view = {};
        read(BuildLevel(fields).bytes);
        EXPECT_EQ(view.label(c.label), c.text) << c.what;
        std::vector<std::string> order;
        for (const auto& [name, text] : view.labels)
            order.push_back(name);
        EXPECT_EQ(order, (std::vector<std::string>{"RoomPos", "RoomSize", "RoomCol", "NumMesh",
                                                   "NumVert", "NumRect"}))
            << c.what;
    }
}

TEST_F(LevelReader, EachLoadReturnsStateOfItsOwn) {
    LevelFields first;
    first.roomCount = 3;
    const Level firstLevel = BuildLevel(first);
    const LevelRecord kept = read(firstLevel.bytes);
    LevelFields second;
    second.roomCount = 65535;
    second.chunk2 = std::vector<std::uint8_t>(40, 1);
    const Level level = BuildLevel(second);
    const LevelRecord record = read(level.bytes);
    EXPECT_EQ(record.RoomCount, 65535);
    EXPECT_EQ(*record.LevelBytes, level.bytes);
    // The first load's values are untouched by the second.
    EXPECT_EQ(kept.RoomCount, 3);
    EXPECT_EQ(*kept.LevelBytes, firstLevel.bytes);
    // kept's grid shares kept's bytes, so its first marker still reads 0x81 after the second load.
    EXPECT_EQ(kept.Grid.marker(1, 1), 0x81);
}

TEST_F(LevelReader, EveryFailureNamesWhatAndWhere) {
    LevelFields base;
    const Level good = BuildLevel(base);
    // Chunk 1's data starts at 18, so chunk 2's U field lies at p2 = 18 + C1. Chunk 2 is stored as
    // it is, so chunk 3's U lies at p3 = p2 + 8 + its length.
    const std::uint64_t p2 = 18 + Compress(base.chunk1).size();
    const std::uint64_t p3 = p2 + 8 + base.chunk2.size();
    const std::uint64_t e = good.e;
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.bytes.begin(), good.bytes.begin() + n);
    };
    // with(set) builds the default level with one field changed. A size of 2^31 or more fails as
    // overflow at its own field. C2 = 2^31 - 1 passes that check and then runs past the end at its
    // data.
    auto with = [](std::function<void(LevelFields&)> set) {
        LevelFields fields;
        set(fields);
        return BuildLevel(fields).bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int number;
        std::uint64_t offset;
        const char* text;
    };
    // A field is missing when the file ends before its last byte. 13 bytes end inside U1 at 10 to
    // 13, and e + 45 bytes end inside the room count at e + 44 to e + 45. Cut at e + 203, the
    // first marker is gone, and the error names e + 198, where the search starts. C1 = size - 17
    // ends chunk 1's data one byte past the file.
    const Case cases[] = {
        {"empty", {}, ErrSubscriptOutOfRange, 10, "too short for the uncompressed size of chunk 1"},
        {"13 bytes", cut(13), ErrSubscriptOutOfRange, 10, "(13 bytes) is too short"},
        {"17 bytes", cut(17), ErrSubscriptOutOfRange, 14, "compressed size of chunk 1"},
        {"C1 past the end", with([](LevelFields& s) { s.c1 = 100000; }), ErrSubscriptOutOfRange, 18,
         "100000 compressed bytes of chunk 1 run past the end"},
        {"C1 one past the end",
         with([&](LevelFields& s) { s.c1 = std::uint32_t(good.bytes.size() - 17); }),
         ErrSubscriptOutOfRange, 18, "compressed bytes of chunk 1"},
        {"U1 2^31", with([](LevelFields& s) { s.u1 = 2147483648u; }), ErrOverflow, 10,
         "uncompressed size of chunk 1 is 2147483648; a size of 2^31 or more is refused"},
        {"C1 2^31", with([](LevelFields& s) { s.c1 = 2147483648u; }), ErrOverflow, 14,
         "compressed size of chunk 1"},
        {"U2 2^32-1", with([](LevelFields& s) { s.u2 = 4294967295u; }), ErrOverflow, p2,
         "uncompressed size of chunk 2"},
        {"C2 2^31", with([](LevelFields& s) { s.c2 = 2147483648u; }), ErrOverflow, p2 + 4,
         "compressed size of chunk 2"},
        {"U3 2^31", with([](LevelFields& s) { s.u3 = 2147483648u; }), ErrOverflow, p3,
         "uncompressed size of chunk 3"},
        {"C3 2^31", with([](LevelFields& s) { s.c3 = 2147483648u; }), ErrOverflow, p3 + 4,
         "compressed size of chunk 3"},
        {"C2 past the end", with([](LevelFields& s) { s.c2 = 2147483647u; }),
         ErrSubscriptOutOfRange, p2 + 8, "compressed bytes of chunk 2"},
        {"C3 past the end", with([](LevelFields& s) { s.c3 = 5000; }), ErrSubscriptOutOfRange,
         p3 + 8, "compressed bytes of chunk 3"},
        {"no room count", cut(e + 45), ErrSubscriptOutOfRange, e + 44, "room count"},
        {"no Z", cut(e + 86), ErrSubscriptOutOfRange, e + 84, "room position Z"},
        {"no colour", cut(e + 102), ErrSubscriptOutOfRange, e + 100, "room colour"},
        {"no rectangle count", cut(e + 197), ErrSubscriptOutOfRange, e + 196, "rectangle count"},
        {"no marker", cut(e + 198 + 5), ErrSubscriptOutOfRange, e + 198, "No sector marker byte"},
        {"grid past the end", with([](LevelFields& s) {
             // 3 x 3 records are declared but only 3 x 2 are present. Six records read whole, and
             // the seventh's marker, at e + 203 + 6 * 8, lies past the end.
             s.sizeA = 3;
             s.sizeB = 3;
             s.grid = Grid(3, 2);
         }),
         ErrSubscriptOutOfRange, e + 198 + 5 + 6 * 8, "3 x 3 records found at byte"},
    };
    // In every case the view also gets no lines, since no field check fails after the map has
    // begun.
    for (const Case& c : cases) {
        view = {};
        const RunError error = failure(c.bytes);
        EXPECT_EQ(error.number(), c.number) << c.what;
        EXPECT_EQ(error.offset(), std::optional<std::uint64_t>(c.offset)) << c.what;
        EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos)
            << c.what << ": " << error.what();
        EXPECT_TRUE(view.lines.empty()) << c.what;
    }
}

TEST_F(LevelReader, AMissingGridFailsAfterTheSixLabels) {
    const Level level = BuildLevel({});
    // Cut at e + 203, the first marker is missing. Reading gets through all six room fields and
    // writes their labels, then fails before the map's first yield.
    failure(std::vector<std::uint8_t>(level.bytes.begin(), level.bytes.begin() + level.e + 203));
    EXPECT_EQ(view.labels.size(), 6u);
    EXPECT_EQ(view.label("NumRect"), "Rectangles: 0");
    EXPECT_TRUE(view.linesAtYield.empty());
}

TEST_F(LevelReader, EveryCutOfALevelFailsCleanlyUntilItsLastMarker) {
    LevelFields fields;
    fields.sizeA = 2;
    fields.sizeB = 2;
    const Level level = BuildLevel(fields);
    // In a 2 x 2 grid the fourth marker lies at e + 198 + 5 + 3 * 8. A cut must include it to
    // load; the two zero bytes after it are not needed.
    const std::size_t lastMarker = level.e + 198 + 5 + 3 * 8;
    ASSERT_EQ(level.bytes[lastMarker], 0x81);
    std::uint64_t lastOffset = 0;
    // Every prefix is tried, from the empty file up to the whole one, through ReadLevelBytes, so
    // no file is written.
    for (std::size_t n = 0; n <= level.bytes.size(); ++n) {
        const std::vector<std::uint8_t> bytes(level.bytes.begin(), level.bytes.begin() + n);
        view = {};
        try {
            Ruruzevuv().ReadLevelBytes(bytes, view);
            EXPECT_GT(n, lastMarker) << "a level cut to " << n << " bytes loaded";
        } catch (const RunError& error) {
            EXPECT_LE(n, lastMarker);
            EXPECT_EQ(error.number(), ErrSubscriptOutOfRange) << n;
            ASSERT_TRUE(error.offset().has_value());
            // Reading stops at the first field the cut reaches, further on as the file grows.
            EXPECT_GE(*error.offset(), lastOffset) << n;
            lastOffset = *error.offset();
        }
    }
}

TEST_F(LevelReader, AMissingFileIsNamedAndNotCreated) {
    const std::string path = dir.file("nowhere.vlx");
    try {
        Ruruzevuv().ReadLevelFile(path, view);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), ErrFileNotFound);
        EXPECT_EQ(error.file(), path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(view.labels.empty());
}

// A socket bound at `path`, closed (but left in place) when it goes.
struct BoundSocket {
    // sun_path is zeroed by the value-initialisation and the copy stops one short of its size, so
    // the path keeps its terminating NUL. bound is false if either socket or bind failed.
    explicit BoundSocket(const std::string& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
    bool bound = false;
};

TEST_F(LevelReader, AnythingButARegularFileIsRefusedAtOnceSayingWhatItIs) {
    const std::string pipe = dir.file("x.vlx");
    FifoWatchdog watchdog(pipe);
    ASSERT_TRUE(watchdog.made());
    const BoundSocket socket(dir.file("s.vlx"));
    ASSERT_TRUE(socket.bound);
    std::filesystem::create_directory(dir.file("folder.vlx"));
    struct Case {
        std::string path;
        const char* says;
    };
    // Each kind is refused by what the path is, before any reading, so the view gets no progress
    // call and no label. /dev/null is the character device.
    const Case cases[] = {{pipe, "This is a named pipe, not a file"},
                          {dir.file("s.vlx"), "This is a socket, not a file"},
                          {"/dev/null", "This is a character device, not a file"},
                          {dir.file("folder.vlx"), "This is a folder, not a file"}};
    for (const Case& c : cases) {
        view = {};
        try {
            Ruruzevuv().ReadLevelFile(c.path, view);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), ErrPathFileAccess) << c.path;
            EXPECT_EQ(error.file(), c.path);
            EXPECT_EQ(std::string(error.what()), c.says);
        }
        EXPECT_TRUE(view.progress.empty()) << c.path;
        EXPECT_TRUE(view.labels.empty()) << c.path;
    }
    EXPECT_FALSE(watchdog.hung()) << "the named pipe blocked the open";
}

TEST_F(LevelReader, ALargeFileIsReadInSlicesAndCanBeGivenUpWhileReading) {
    LevelFields fields;
    fields.pad1To = 2 * kReadSlice + 100; // chunk 1's data runs past two slices
    const Level level = BuildLevel(fields);
    const std::uint64_t size = level.bytes.size();
    read(level.bytes);
    // Chunk 1's padding makes the file longer than two slices, so reading reports kReadSlice, then
    // 2 * kReadSlice, then the whole size, each out of the file's size.
    ASSERT_GE(view.progress.size(), 3u);
    EXPECT_EQ(view.progress[0], std::make_pair(std::uint64_t(kReadSlice), size));
    EXPECT_EQ(view.progress[1], std::make_pair(std::uint64_t(2 * kReadSlice), size));
    EXPECT_EQ(view.progress[2], std::make_pair(size, size));

    view = {};
    // Giving up at the second progress call stops the file read itself: the record is marked given
    // up, keeps no bytes, and no label is written.
    view.stopAtProgress = 2;
    const LevelRecord record = read(level.bytes);
    EXPECT_TRUE(record.GivenUp);
    EXPECT_FALSE(record.LevelBytes);
    EXPECT_EQ(view.progress.size(), 2u);
    EXPECT_TRUE(view.labels.empty());
}

// Resident memory of this process, in bytes.
std::uint64_t Resident() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    // The second statm figure counts resident pages; times the page size, it gives bytes.
    return resident * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

TEST_F(LevelReader, HugeDeclaredSizesCostOnlyWhatIsWritten) {
    LevelFields fields;
    fields.chunk1 = TextureLike(100000, 8);
    fields.u1 = fields.u2 = fields.u3 = kLargestLevelSize;
    const std::vector<std::uint8_t> bytes = BuildLevel(fields).bytes;
    // The memory figure equals the largest size, so each inflated chunk's declared size passes the
    // check.
    Ruruzevuv().AvailableMemory = [] { return std::uint64_t(kLargestLevelSize); };
    const std::uint64_t before = Resident();
    const LevelRecord record = read(bytes);
    // A later reading can fall below before if pages were released, so the difference is held at
    // zero instead of wrapping round.
    const std::uint64_t grown = Resident() - std::min(Resident(), before);
    // The largest size rounds to 2097152 rows, so chunk 1's buffer is 2097153 rows of 1024 bytes
    // and chunk 2's is 4194305 rows of 512. Only the 100000 inflated bytes should become resident,
    // hence the 64 MiB bound.
    EXPECT_EQ(record.Chunk1Rows, 2097152);
    EXPECT_EQ(record.Chunk1Cells.byteCount(), 2097153ull * 1024);
    EXPECT_EQ(record.Chunk2Cells.byteCount(), 4194305ull * 512);
    EXPECT_EQ(CellBytes(record.Chunk1Cells, 100000), fields.chunk1);
    EXPECT_LT(grown, 64ull << 20) << "the 2 GiB buffers were touched";
}

// What both ways of running out of memory at chunk 1 say when it declares 2^31 - 1 bytes.
const std::string kChunk1OutOfMemory =
    "Not enough memory for the 2147484672-byte buffer of chunk 1";

// In a child process: reads `path` with the address space capped near what the process already
// has and no figure of free memory to go by, and exits 0 when the allocation fails as out of
// memory at chunk 1's size field.
[[noreturn]] void ReadUnderAddressLimit(const std::string& path) {
    // The memory figure is set to the largest value, so only the address-space cap can make the
    // allocation fail.
    Ruruzevuv().AvailableMemory = [] { return ~std::uint64_t(0); };
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    // The cap is the process's current size (statm's first field, in pages) plus 256 MiB, far
    // below the 2147484672-byte buffer chunk 1 asks for.
    const rlim_t limit = pages * ::sysconf(_SC_PAGESIZE) + (256u << 20);
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
    try {
        RecordingView quiet;
        Ruruzevuv().ReadLevelFile(path, quiet);
    } catch (const RunError& error) {
        const bool right = error.number() == ErrOutOfMemory && error.offset() == 10u &&
                           error.file() == path && error.what() == kChunk1OutOfMemory;
        // _Exit leaves the child without running destructors or exit handlers. Its code tells
        // EXPECT_EXIT the outcome: 0 for the expected error, 2 for any other RunError, and 3 for a
        // load that did not fail.
        std::_Exit(right ? 0 : 2);
    }
    std::_Exit(3);
}

TEST_F(LevelReader, MemoryThatCannotBeHadFailsTheLoad) {
    LevelFields fields;
    fields.u1 = kLargestLevelSize;

    // Refused by the system's figure before anything is allocated...
    Ruruzevuv().AvailableMemory = [] { return std::uint64_t(kLargestLevelSize) - 1; };
    // The figure falls one short of chunk 1's declared size, so the load is refused at U1's offset
    // 10. The message names the buffer of rows plus one: 2097153 * 1024 = 2147484672 bytes.
    const RunError refused = failure(BuildLevel(fields).bytes);
    EXPECT_EQ(refused.number(), ErrOutOfMemory);
    EXPECT_EQ(refused.offset(), std::optional<std::uint64_t>(10));
    EXPECT_EQ(refused.what(), kChunk1OutOfMemory);
    // The file was read (one slice), nothing was inflated.
    ASSERT_EQ(view.progress.size(), 1u);
    EXPECT_EQ(view.progress[0].first, view.progress[0].second);

    // ...and in the same words when the allocation itself fails.
    EXPECT_EXIT(ReadUnderAddressLimit(refused.file()), ::testing::ExitedWithCode(0), "");
}

TEST_F(LevelReader, EachInflatedChunkMustFitTheMemoryLeftWhenItsTurnComes) {
    LevelFields fields;
    fields.chunk1 = TextureLike(3000, 1); // 4 rows of 1024 bytes
    fields.chunk3 = TextureLike(5000, 2); // 6 rows
    fields.u2 = 1u << 30;                 // never inflated, so never weighed
    const Level level = BuildLevel(fields);
    // Chunk 3's header lies before E by its 8 size bytes and its stored data.
    const std::uint64_t p3 = level.e - 8 - Compress(fields.chunk3).size();
    struct Case {
        std::uint64_t before1, before3; // the figures the system gives before each chunk
        std::uint64_t offset;           // 0: the level loads
        const char* text;
    };
    // Before each inflated chunk the figure is asked for again and compared with that chunk's
    // declared size, while the message quotes the buffer size. 3000 bytes need a figure of 3000
    // and round to 3 rows, so the buffer is 4 * 1024 = 4096. 5000 bytes round to 5 rows, so it is
    // 6 * 1024 = 6144. A generous figure for chunk 1 does not help chunk 3.
    const Case cases[] = {
        {2999, 9999, 10, "Not enough memory for the 4096-byte buffer of chunk 1"},
        {3000, 4999, p3, "Not enough memory for the 6144-byte buffer of chunk 3"},
        {9999, 4999, p3, "Not enough memory for the 6144-byte buffer of chunk 3"},
        {3000, 5000, 0, ""},
    };
    for (const Case& c : cases) {
        int asked = 0;
        // The first call answers for chunk 1 and every later call for chunk 3.
        Ruruzevuv().AvailableMemory = [&] { return ++asked == 1 ? c.before1 : c.before3; };
        view = {};
        const std::string what = std::to_string(c.before1) + ", " + std::to_string(c.before3);
        if (c.offset == 0) {
            const LevelRecord record = read(level.bytes);
            EXPECT_EQ(CellBytes(record.Chunk3Cells, 5000), fields.chunk3) << what;
            continue;
        }
        const RunError error = failure(level.bytes);
        EXPECT_EQ(error.number(), ErrOutOfMemory) << what;
        EXPECT_EQ(error.offset(), std::optional<std::uint64_t>(c.offset)) << what;
        EXPECT_EQ(error.what(), std::string(c.text)) << what;
        // A memory failure comes before the room fields are read, so no label is written.
        EXPECT_TRUE(view.labels.empty()) << what;
    }
}

TEST(AvailableMemory, AddsFreeSwapToWhatTheSystemCanStillGive) {
    struct Case {
        const char* meminfo;
        std::optional<std::uint64_t> bytes;
    };
    // The MemAvailable and SwapFree figures, in kB, are summed and multiplied by 1024. Their order
    // does not matter, and MemAvailableX is not read as MemAvailable. There is no figure when
    // MemAvailable is missing, is not a number or lacks its kB unit, or when the text is empty.
    const Case cases[] = {
        {"MemTotal:       24683740 kB\nMemFree:        24209284 kB\nMemAvailable:   24325748 kB\n"
         "SwapTotal:       2097148 kB\nSwapFree:        1048576 kB\n",
         (24325748ull + 1048576ull) * 1024},
        {"MemAvailable: 1000 kB\n", 1024000}, // no swap
        {"SwapFree: 5 kB\nMemAvailable: 7 kB\n", 12 * 1024},
        {"MemAvailableX: 7 kB\nMemAvailable: 8 kB\n", 8 * 1024},
        {"MemFree: 1000 kB\nSwapFree: 1000 kB\n", std::nullopt}, // kernels before 3.14
        {"MemAvailable: lots\n", std::nullopt},
        {"MemAvailable: 1000\n", std::nullopt},
        {"MemAvailable: 18014398509481984 kB\n", std::nullopt}, // 2^54 kB overflow 64 bits
        {"MemAvailable: 18014398509481983 kB\nSwapFree: 1 kB\n", ~std::uint64_t(0)},
        {"", std::nullopt},
    };
    // 2^54 kB times 1024 alone overflows 64 bits and gives no figure. (2^54 - 1) kB plus 1 kB of
    // swap reaches exactly 2^64 and is held at the largest value.
    for (const Case& c : cases)
        EXPECT_EQ(AvailableFromMeminfo(c.meminfo), c.bytes) << c.meminfo;

    // This machine's figure is a real one, not the fallback that refuses nothing.
    const std::uint64_t system = SystemAvailableMemory();
    EXPECT_GT(system, 0u);
    EXPECT_LT(system, ~std::uint64_t(0));
}

// `data` as a zlib stream, ending a block after every `block` bytes (0: as zlib chooses).
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data, int level, int strategy,
                                  std::size_t block) {
    z_stream stream{};
    // A window of 2^15 and memory level 8 are zlib's defaults. Level 0 gives stored blocks, and
    // Z_HUFFMAN_ONLY with a Z_BLOCK every 50 bytes gives many small blocks.
    deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy);
    // Twice the input plus 1024 bytes leaves room even for stored blocks, which grow the data
    // slightly, so a single Z_FINISH call can end the stream.
    std::vector<std::uint8_t> out(2 * data.size() + 1024);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t step = block ? std::min(block, data.size() - at) : data.size() - at;
        stream.next_in = const_cast<Bytef*>(data.data() + at);
        stream.avail_in = uInt(step);
        deflate(&stream, block ? Z_BLOCK : Z_NO_FLUSH);
        at += step;
    }
    deflate(&stream, Z_FINISH);
    // total_out is what deflate wrote, so the vector is trimmed to the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Streams of every kind of damage, as sliced inflating must take them.
struct Stream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint64_t capacity;
    bool readToTheEnd = false; // a whole stream with room for all of it
};

std::vector<Stream> Streams() {
    const std::vector<std::uint8_t> data = TextureLike(70000, 9);
    const std::vector<std::uint8_t> good = Compress(data);
    std::vector<Stream> out;
    out.push_back({"whole", good, data.size(), true});
    out.push_back({"room to spare", good, data.size() + 5000, true});
    out.push_back({"longer than the room", good, 40000});
    out.push_back({"one byte of room", good, 1});
    out.push_back({"no room", good, 0});
    // Damaged streams get the full data size as room, so any shortfall comes from the stream
    // itself.
    out.push_back({"cut in half", {good.begin(), good.begin() + good.size() / 2}, data.size()});
    out.push_back({"cut before the check", {good.begin(), good.end() - 4}, data.size()});
    out.push_back({"only a header", {good.begin(), good.begin() + 2}, data.size()});
    out.push_back({"empty", {}, data.size()});
    std::vector<std::uint8_t> corrupt = good;
    // One byte is flipped a third of the way in; flipping the last byte instead spoils the
    // Adler-32 check that ends a zlib stream.
    corrupt[corrupt.size() / 3] ^= 0x5a;
    out.push_back({"corrupt in the middle", corrupt, data.size()});
    std::vector<std::uint8_t> badCheck = good;
    badCheck.back() ^= 1;
    out.push_back({"wrong check value", badCheck, data.size()});
    out.push_back({"no stream at all", std::vector<std::uint8_t>(3000, 0x55), data.size()});
    // Stored blocks, a long run of zeros and many small blocks: the extremes of input per
    // output byte.
    out.push_back({"stored", Deflate(data, 0, Z_DEFAULT_STRATEGY, 0), data.size(), true});
    out.push_back({"zeros", Compress(std::vector<std::uint8_t>(200000, 0)), 200000, true});
    out.push_back({"small blocks", Deflate(data, 9, Z_HUFFMAN_ONLY, 50), data.size(), true});
    return out;
}

TEST(SlicedInflate, LeavesWhatOneShotUncompressLeaves) {
    const InflateSlice slices[] = {{1, 1}, {7, 1000}, {1000, 7}, {64, 65536}, {65536, 64}, {0, 0}};
    constexpr std::uint8_t kUntouched = 0xA5;
    constexpr std::size_t kGuard = 64;
    for (const Stream& stream : Streams()) {
        // uncompress fills the same buffer: capacity bytes of room plus 64 guard bytes of 0xA5. An
        // exact match then also shows that nothing was written past the capacity, and length says
        // how far uncompress got.
        std::vector<std::uint8_t> expected(stream.capacity + kGuard, kUntouched);
        uLongf length = stream.capacity;
        uncompress(expected.data(), &length, stream.bytes.data(), stream.bytes.size());
        // Slices range from one byte to 65536, unbalanced both ways, plus {0, 0}. The per-step
        // output bound is checked only when the output slice is nonzero.
        for (const InflateSlice slice : slices) {
            const std::string what = std::string(stream.what) + ", slices of " +
                                     std::to_string(slice.input) + " in, " +
                                     std::to_string(slice.output) + " out";
            // An input of exactly the stream's size, so that the sanitizers see any read beyond.
            const std::vector<std::uint8_t> in(stream.bytes);
            std::vector<std::uint8_t> out(stream.capacity + kGuard, kUntouched);
            std::vector<std::uint64_t> written;
            const bool carriedOn = InflateInSlices(
                in.data(), in.size(), out.data(), stream.capacity, slice, [&](std::uint64_t bytes) {
                    written.push_back(bytes);
                    return true;
                });
            EXPECT_TRUE(carriedOn) << what;
            EXPECT_TRUE(out == expected) << what;
            std::uint64_t last = 0;
            for (const std::uint64_t bytes : written) {
                EXPECT_GE(bytes, last) << what;
                if (slice.output > 0) {
                    EXPECT_LE(bytes - last, slice.output) << what;
                }
                last = bytes;
            }
            if (stream.capacity > 0) {
                // When there is room for output, the last count reported must equal what
                // uncompress wrote, damaged streams included.
                EXPECT_EQ(last, length) << what;
            }
            // No step read more than its slice of input.
            if (stream.readToTheEnd && slice.input > 0) {
                // If each step reads at most slice.input bytes and reports once, a stream read to
                // its end needs at least in.size() / slice.input reports.
                EXPECT_GE(written.size(), in.size() / slice.input) << what;
            }
        }
    }
}

TEST(SlicedInflate, StopsWhenToldAndWritesNothingMore) {
    const std::vector<std::uint8_t> data = TextureLike(50000, 4);
    const std::vector<std::uint8_t> in = Compress(data);
    std::vector<std::uint8_t> out(data.size(), 0);
    int calls = 0;
    std::uint64_t writtenAtStop = 0;
    EXPECT_FALSE(InflateInSlices(in.data(), in.size(), out.data(), out.size(), {4096, 4096},
                                 [&](std::uint64_t written) {
                                     writtenAtStop = written;
                                     // Returning false on the third report stops the inflating,
                                     // and InflateInSlices then returns false.
                                     return ++calls < 3;
                                 }));
    EXPECT_EQ(calls, 3);
    ASSERT_GT(writtenAtStop, 0u);
    ASSERT_LT(writtenAtStop, data.size());
    // The output matches the data up to the count given with the stop, and is still zero after it.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + writtenAtStop, data.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + writtenAtStop, out.end(), [](auto b) { return b == 0; }));
}

TEST_F(LevelReader, ReportsProgressAndGivesUpWhenTheViewSaysSo) {
    LevelFields fields;
    // Chunk 1 spans three output slices and 100 bytes, and chunk 3 spans two, so inflating makes
    // several progress calls. The whole file fits one read slice.
    fields.chunk1 = std::vector<std::uint8_t>(3 * kInflateSlice.output + 100, 1);
    fields.chunk3 = std::vector<std::uint8_t>(2 * kInflateSlice.output, 3);
    fields.sizeA = 2;
    fields.sizeB = 3;
    const Level level = BuildLevel(fields);
    const std::uint64_t fileSize = level.bytes.size();
    const std::uint64_t total = fields.chunk1.size() + fields.chunk3.size();

    read(level.bytes);
    ASSERT_GE(view.progress.size(), 6u);
    // First the file read, in one slice at this size...
    EXPECT_EQ(view.progress[0], std::make_pair(fileSize, fileSize));
    // ...then the chunks inflated.
    std::uint64_t last = 0;
    for (std::size_t i = 1; i < view.progress.size(); ++i) {
        const auto [done, of] = view.progress[i];
        // Inflating counts both chunks against their combined size, so done keeps rising from
        // chunk 1 into chunk 3 and ends at the total.
        EXPECT_EQ(of, total);
        EXPECT_GE(done, last);
        EXPECT_LE(done - last, kInflateSlice.output);
        last = done;
    }
    EXPECT_EQ(last, total);
    const auto calls = view.progress;
    // The first call that counts chunk 3's bytes (from 1).
    const int firstOfChunk3 =
        int(std::find_if(calls.begin() + 1, calls.end(),
                         [&](const auto& call) { return call.first > fields.chunk1.size(); }) -
            calls.begin()) +
        1;

    // Given up while reading, inflating either chunk, or drawing the map: one outcome.
    struct Case {
        int progressStop, yieldStop;
    };
    // The progress stops land on the read, on inflating chunk 1, on chunk 3's first step and on
    // the last call. The yield stops land on the first and third of the three map rows.
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{firstOfChunk3, 0}, Case{int(calls.size()), 0},
                         Case{0, 1}, Case{0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.progressStop << " " << c.yieldStop);
        view = {};
        view.stopAtProgress = c.progressStop;
        view.stopAtYield = c.yieldStop;
        const LevelRecord record = read(level.bytes);
        if (c.progressStop) {
            EXPECT_EQ(view.progress.size(), std::size_t(c.progressStop)) << "no call after it";
            EXPECT_TRUE(view.labels.empty());
            EXPECT_TRUE(view.lines.empty());
        } else {
            EXPECT_EQ(view.linesAtYield.size(), std::size_t(c.yieldStop)) << "no call after it";
            // Each yield follows one row of 2 squares of 4 lines, so 8 lines per row.
            EXPECT_EQ(view.lines.size(), 4u * 2 * c.yieldStop);
        }
        // Whichever step gives up, the record keeps nothing: no bytes, no grid, no labels and no
        // cell buffers.
        EXPECT_TRUE(record.GivenUp);
        EXPECT_FALSE(record.LevelBytes) << "the file's bytes are given back";
        EXPECT_FALSE(record.Grid.bytes);
        EXPECT_TRUE(record.Labels.empty());
        EXPECT_EQ(record.Chunk1Cells.byteCount(), 0u);
        EXPECT_EQ(record.Chunk3Cells.byteCount(), 0u);
    }
}

// Opens another level from the first Progress or Yield, as the window can while its events run.
class NestingView : public RecordingView {
  public:
    std::function<void()> nested;
    bool inProgress = true; // else in Yield

    bool Progress(std::uint64_t done, std::uint64_t total) override {
        if (inProgress) runNested();
        return RecordingView::Progress(done, total);
    }
    bool Yield() override {
        if (!inProgress) runNested();
        return RecordingView::Yield();
    }

  private:
    void runNested() {
        // std::exchange empties nested before calling it, so the nested load runs only at the
        // first call.
        if (nested) std::exchange(nested, nullptr)();
    }
};

TEST_F(LevelReader, ALoadStartedWhileTheWindowRunsLeavesThisOneWhole) {
    LevelFields fields;
    fields.chunk1 = TextureLike(3 * kInflateSlice.output, 5);
    fields.meshes = 11;
    fields.sizeA = 2;
    fields.sizeB = 3;
    // A single marker of 7 among the 0x81s makes the drawn lines depend on reading exactly this
    // grid.
    fields.grid =
        Grid(2, 3, [](int i, int j) { return std::uint8_t(i == 2 && j == 2 ? 7 : 0x81); });
    const Level level = BuildLevel(fields);
    LevelFields otherFields;
    otherFields.meshes = 22;
    otherFields.chunk2 = std::vector<std::uint8_t>(5000, 9); // moves everything behind it
    const Level other = BuildLevel(otherFields);

    view = {};
    Ruruzevuv().ReadLevelBytes(level.bytes, view);
    // The load run alone gives the reference that each nested run must match.
    const RecordingView alone = view;

    for (const bool inProgress : {true, false}) {
        NestingView nesting;
        nesting.inProgress = inProgress;
        RecordingView otherView;
        // The other level is read into its own view from inside the outer load's first Progress or
        // Yield. The outer load's labels, lines, cells and bytes must still match the load run
        // alone.
        nesting.nested = [&] { Ruruzevuv().ReadLevelBytes(other.bytes, otherView); };
        const LevelRecord record = Ruruzevuv().ReadLevelBytes(level.bytes, nesting);
        EXPECT_EQ(otherView.label("NumMesh"), "Static Meshes: 22");
        EXPECT_EQ(nesting.labels, alone.labels) << inProgress;
        EXPECT_EQ(nesting.lines, alone.lines) << inProgress;
        EXPECT_EQ(CellBytes(record.Chunk1Cells, fields.chunk1.size()), fields.chunk1) << inProgress;
        EXPECT_EQ(*record.LevelBytes, level.bytes) << inProgress;
    }
}

} // namespace
