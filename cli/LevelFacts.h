#pragma once
// What the level viewer shows of a level file, as values: the first room's fields and how its
// sector grid's records fall under the map's three colour rules.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rozo::cli {

struct GridFacts {
    std::uint64_t offset = 0;          // the first record's first byte in the file
    std::uint64_t border = 0;          // records with marker 0x81 on the grid's edge
    std::uint64_t inside = 0;          // records with marker 0x81 inside
    std::uint64_t other = 0;           // records with any other marker
    std::vector<std::uint8_t> records; // the grid's records, when asked for
};

struct LevelFacts {
    std::int32_t rooms = 0;
    std::uint32_t x = 0, z = 0; // the room's position as stored
    std::uint16_t sizeA = 0;    // records per grid row
    std::uint16_t sizeB = 0;    // grid rows
    std::array<std::uint8_t, 3> colour{};
    std::uint16_t staticMeshes = 0, vertices = 0, rectangles = 0;
    GridFacts grid;
};

// Reads the level file at `path` with the viewer's reader. Refuses anything but a regular file
// before opening it. Throws RunError naming the file.
LevelFacts ReadLevelFacts(const std::string& path, bool keepGridRecords);

} // namespace rozo::cli
