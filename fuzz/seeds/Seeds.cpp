// Writes the seeds of the savegame, number and export fuzzers into DIR/<target>/seeds and
// empties DIR/<target>/corpus, the folder each fuzzer adds its finds to.
#include "../mesh/MeshBytes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The optional prefix is the value fuzzer's kind byte; any value other than 0 or 1 makes it read
// the rest as text, and -1 writes no prefix.
Bytes textBytes(const std::string& text, int prefix = -1) {
    Bytes out;
    if (prefix >= 0) out.push_back(static_cast<std::uint8_t>(prefix));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Lowest byte first, as the fuzzers' memcpy reads it on a little-endian host; 7 gives 07 followed
// by seven zero bytes.
Bytes rawBytes(std::uint64_t bits, int prefix = -1) {
    Bytes out;
    if (prefix >= 0) out.push_back(static_cast<std::uint8_t>(prefix));
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return out;
}

Bytes doubleBytes(double d, int prefix = -1) {
    return rawBytes(std::bit_cast<std::uint64_t>(d), prefix);
}

// The filler runs from 1 to 251 and is never zero, so every byte of the image can be told apart
// from the zeros the load puts past a short file's end.
Bytes savegame(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 % 251 + 1);
    // Three little-endian 16-bit pairs that each read as 7; short sizes such as 0 keep only the
    // part that fits.
    for (std::size_t i = 404; i < 410 && i < size; ++i)
        bytes[i] = i % 2 ? 0 : 7;
    if (size > 492) bytes[492] = 5;
    return bytes;
}

const char* const kTexts[] = {
    "12",           " 4 2",
    "-7.5",         "+8",
    ".5",           "1.2.3",
    "1e3",          "25e-1x",
    "1d2",          "1E+",
    "&H10",         "&hFFff",
    "&O17",         "&o8",
    "& H 1",        "1e999",
    "abc",          "",
    "2147483647.5", "-2147483648.5",
    "3.5",          "0.1000000000000000055511151231257827",
};

// The whole target folder is removed first, so no seed left from an earlier run with more seeds
// survives, and the corpus starts empty.
void write(const fs::path& dir, const std::string& target, const std::vector<Bytes>& seeds) {
    fs::remove_all(dir / target);
    fs::create_directories(dir / target / "corpus");
    fs::create_directories(dir / target / "seeds");
    int n = 0;
    for (const Bytes& seed : seeds) {
        std::ofstream out(dir / target / "seeds" / ("seed" + std::to_string(n++)),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()),
                  static_cast<std::streamsize>(seed.size()));
        if (!out) throw std::runtime_error("cannot write the seeds of " + target);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];

    // One file of exactly 7,743 bytes, the only size for which the load asks nothing, beside an
    // empty, a short and a long one.
    write(dir, "savegame", {savegame(7743), savegame(0), savegame(500), savegame(8000)});

    std::vector<Bytes> numeric, value;
    for (const char* text : kTexts) {
        numeric.push_back(textBytes(text));
        value.push_back(textBytes(text, 2));
    }
    // Halves test rounding to even: 2.5 gives 2, -2.5 gives -2, 2147483647.5 would give 2147483648
    // and does not fit, and -2147483648.5 gives -2147483648, which fits; 1e10 is out of range.
    for (double d : {2.5, -2.5, 2147483647.5, -2147483648.5, 1e10}) {
        numeric.push_back(doubleBytes(d));
        value.push_back(doubleBytes(d, 1));
    }
    // 1 << 40 does not fit 32 bits, so ToInt32 must fail with 6.
    for (std::int64_t i : {std::int64_t{7}, std::int64_t{-2147483648LL}, std::int64_t{1LL << 40}})
        value.push_back(rawBytes(static_cast<std::uint64_t>(i), 0));
    write(dir, "numeric", numeric);
    write(dir, "value", value);

    std::vector<Bytes> numberText;
    // 5e-324 is the smallest subnormal and gives the longest text; infinity takes the separate
    // Infinity branch.
    for (double d : {51.0, 51.5, 0.25, 0.0, -1.5, 1e15, 4294967295.0 / 1024, 1.0 / 3, 1e300, 5e-324,
                     -0.001, 123456789012345678.0, std::numeric_limits<double>::infinity()})
        numberText.push_back(doubleBytes(d));
    write(dir, "numbertext", numberText);

    using meshbytes::Mesh;
    std::vector<Bytes> meshes;
    {
        // Counts stay below 16 and corner counts match the 3 and 4 that Read takes, so each seed
        // reads back as written.
        Mesh m;
        m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        m.triangles = {{{0, 1, 2}, 1}};
        meshes.push_back(meshbytes::Write(m));
    }
    {
        Mesh m;
        // Covers negative textures, both ends of the 32-bit range and a position, which Read takes
        // only when bytes remain after the rectangles.
        m.vertices = {{-0.0004f, 9765.624f, 9765.625f}, {-1e30f, 3e38f, 0.5f}, {12.75f, -3, 1}};
        m.triangles = {{{0, 1, 2}, -5}, {{2, 2, 2}, 2147483647}};
        m.rectangles = {{{0, 1, 2, 0}, 3}, {{1, 1, 0, 2}, -2147483647 - 1}};
        m.position = std::array<float, 3>{1.5f, -2, 1e6f};
        meshes.push_back(meshbytes::Write(m));
    }
    write(dir, "export", meshes);
    return 0;
}
