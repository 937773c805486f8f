#pragma once
// Level files made from a few fields, and a view that records what the reader and the map do.
// Used by the tests, the benchmarks and the fuzzer's seeds.

#include "RoomView.h"
#include "SectorMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rozo::test {

struct LevelFields {
    // What chunks 1 and 3 inflate to; they are stored zlib-compressed unless a raw form is given.
    std::vector<std::uint8_t> chunk1{'o', 'n', 'e'};
    std::vector<std::uint8_t> chunk3{'t', 'h', 'r', 'e', 'e'};
    std::optional<std::vector<std::uint8_t>> chunk1Raw, chunk3Raw; // stored as they are
    std::vector<std::uint8_t> chunk2{'t', 'w', 'o'};               // stored as it is
    // Stored data padded with zeros to this many bytes.
    std::size_t pad1To = 0, pad3To = 0;
    // Declared sizes; by default the real ones.
    std::optional<std::uint32_t> u1, c1, u2, c2, u3, c3;

    std::uint16_t roomCount = 1;
    std::uint32_t x = 0, z = 0;
    std::uint16_t sizeA = 1, sizeB = 1;
    std::array<std::uint8_t, 3> colour{0, 0, 0};
    std::uint16_t meshes = 0, vertices = 0, rectangles = 0;
    // Bytes from E + 198 on; by default a 1 x 1 grid.
    std::optional<std::vector<std::uint8_t>> grid;
};

struct Level {
    std::vector<std::uint8_t> bytes;
    std::uint64_t e = 0; // where the room data begins (the end of chunk 3)
};

Level BuildLevel(const LevelFields& fields);

// `rows` x `columns` sector records, row after row; every record is zero but its marker byte, so
// placed at E + 198 the first marker lies at E + 203.
std::vector<std::uint8_t> Grid(
    int columns, int rows,
    const std::function<std::uint8_t(int row, int column)>& marker = [](int, int) {
        return std::uint8_t(0x81);
    });

// `count` bytes that look like texture data and compress about 2 : 1.
std::vector<std::uint8_t> TextureLike(std::size_t count, std::uint32_t seed = 1);

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data);

struct RecordedLine {
    int x1, y1, x2, y2;
    Colour colour;
    bool operator==(const RecordedLine&) const = default;
};

class RecordingView : public RoomView {
  public:
    std::vector<std::pair<std::string, std::string>> labels; // in the order they were set
    std::vector<RecordedLine> lines;
    std::vector<std::size_t> linesAtYield; // lines drawn when each yield came
    int stopAtYield = 0;                   // report the program ending at this yield (from 1)
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress; // done and total of each call
    int stopAtProgress = 0; // give the load up at this call of Progress (from 1)

    std::string label(const std::string& name) const;

    void setLabel(const std::string& name, const std::string& text) override {
        labels.emplace_back(name, text);
    }
    void Line(int x1, int y1, int x2, int y2, Colour colour) override {
        lines.push_back({x1, y1, x2, y2, colour});
    }
    bool Yield() override {
        linesAtYield.push_back(lines.size());
        return int(linesAtYield.size()) != stopAtYield;
    }
    bool Progress(std::uint64_t done, std::uint64_t total) override {
        progress.emplace_back(done, total);
        return int(progress.size()) != stopAtProgress;
    }
};

// The map of bytes handed over whole, as the reader hands over a file's.
inline std::optional<SectorGrid> DrawSectorMap(std::vector<std::uint8_t> bytes, std::uint64_t start,
                                               std::uint32_t sizeA, std::uint32_t sizeB,
                                               RoomView& view) {
    return rozo::DrawSectorMap(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                               start, sizeA, sizeB, view);
}

} // namespace rozo::test
