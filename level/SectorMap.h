#pragma once
// The map of a room's sector grid as the load walks it: one outlined square per sector record,
// coloured by the record's marker byte, row by row.

#include "RoomView.h"
#include "SectorGrid.h"
#include "SectorRules.h"

#include <cstdint>
#include <optional>

namespace rozo {

// Finds the grid (its first marker is the first byte 0x81 at or after `start`), hands it to
// view.gridFound and draws its `sizeB` rows of `sizeA` records on `view`: the square of row i,
// column j (from 1) has its corner at (MapGeometry::Left(j), MapGeometry::Top(i)), four lines
// clockwise from there. Yields once after each row. Returns the grid with all its rows drawn, or
// nothing when the view gave the load up. Throws RunError 9, with the offset, when there is no 0x81
// behind `start` or the grid runs past the end of `bytes`; nothing is drawn then.
std::optional<SectorGrid> DrawSectorMap(const SharedBytes& bytes, std::uint64_t start,
                                        std::uint32_t sizeA, std::uint32_t sizeB, RoomView& view);

} // namespace rozo
