#pragma once
// What the level reader and the sector map need of the window that shows a room: six value
// labels, lines in a colour, and a moment for the window system between two grid rows. The
// level viewer implements it; tests and the fuzzer record what they are told.

#include "SectorGrid.h"
#include "SectorRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

class RoomView {
  public:
    virtual ~RoomView() = default;

    // Sets the text of one of the value labels: "RoomPos", "RoomSize", "RoomCol", "NumMesh",
    // "NumVert" or "NumRect".
    virtual void setLabel(const std::string& name, const std::string& text) = 0;

    // The sector grid was found: `grid` shares the level file's bytes and has no row shown yet.
    // Called once before any square is drawn, after the whole grid was checked to lie in the
    // file. The view may keep the grid; each Yield then stands for one more row drawn.
    virtual void gridFound(const SectorGrid& grid) { (void)grid; }

    // A straight line of the default width from (x1, y1) to (x2, y2), both ends included, in
    // drawing units (one pixel each, x to the right, y downwards from the top-left corner).
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;

    // Row by row the map is drawn: four Lines per square of the row, then one Yield, which lets
    // pending window events run. False stops the load (see below).
    virtual bool Yield() = 0;

    // Reports how far a long step of the load has come (`done` of `total` bytes: first of the
    // file read, then of the chunks inflated) and lets pending window events run. False stops
    // the load (see below).
    virtual bool Progress(std::uint64_t done, std::uint64_t total) {
        (void)done;
        (void)total;
        return true;
    }

    // Giving up. When Progress or Yield returns false (the user cancelled the load, or the
    // program is ending), at any point of the load (reading, inflating, drawing), the reader
    // makes no further call on the view and returns at once a record marked GivenUp that holds
    // nothing: no bytes, no buffers, no grid. The view, which knows why it stopped the load,
    // then discards all it was told during it (labels, grid) and returns to how it was before
    // the load began.
};

} // namespace rozo
