#pragma once
// What the level viewer shows of a level file, as values: the first room's fields, its sector
// grid, and how the grid's records fall under the map's three colour rules.

#include "LevelRecord.h"

#include <cstdint>
#include <string>

namespace rozo::cli {

struct GridCounts {
    std::uint64_t border = 0; // records with marker 0x81 on the grid's edge
    std::uint64_t inside = 0; // records with marker 0x81 inside
    std::uint64_t other = 0;  // records with any other marker
};

struct LevelFacts {
    std::int32_t rooms = 0;
    FirstRoom room;
    SectorGrid grid; // shares the file's bytes
    GridCounts counts;
};

// Reads the level file at `path` with the viewer's reader (which refuses anything but a regular
// file). Throws RunError naming the file.
LevelFacts ReadLevelFacts(const std::string& path);

} // namespace rozo::cli
