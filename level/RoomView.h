#pragma once
// What the level reader and the sector map need of the window that shows a room: six value
// labels, lines in a colour, and a moment for the window system between two grid rows. The
// level viewer implements it; tests and the fuzzer record what they are told.

#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

// A colour as red + 256 * green + 65536 * blue.
using Colour = std::uint32_t;
constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour(red) + 256u * green + 65536u * blue;
}
constexpr std::uint8_t RedOf(Colour c) {
    return c & 0xff;
}
constexpr std::uint8_t GreenOf(Colour c) {
    return (c >> 8) & 0xff;
}
constexpr std::uint8_t BlueOf(Colour c) {
    return (c >> 16) & 0xff;
}

class RoomView {
  public:
    virtual ~RoomView() = default;

    // Sets the text of one of the value labels: "RoomPos", "RoomSize", "RoomCol", "NumMesh",
    // "NumVert" or "NumRect".
    virtual void setLabel(const std::string& name, const std::string& text) = 0;

    // The sector grid was found in `bytes` (the level file being read; valid until the load
    // ends, when the level module keeps them): its first record starts at byte `gridStart`, and
    // it has `sizeB` rows of `sizeA` records of 8 bytes. Called once before any square is drawn,
    // after the whole grid was checked to lie in the file.
    virtual void gridFound(const std::vector<std::uint8_t>& bytes, std::uint64_t gridStart,
                           std::uint32_t sizeA, std::uint32_t sizeB) {
        (void)bytes;
        (void)gridStart;
        (void)sizeA;
        (void)sizeB;
    }

    // The map about to be drawn reaches x < width and y < height, so the view can make room once.
    virtual void beginMap(int width, int height) {
        (void)width;
        (void)height;
    }

    // A straight line of the default width from (x1, y1) to (x2, y2), both ends included, in
    // drawing units (one pixel each, x to the right, y downwards from the top-left corner).
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;

    // Lets pending window events run. Returns false when the program is ending: the caller then
    // stops drawing at once.
    virtual bool Yield() = 0;

    // Reports how far a long step of the load has come (`done` of `total` bytes inflated) and
    // lets pending window events run. Returns false when the load is to be given up (the user
    // cancelled it or the program is ending): the reader then stops as soon as it can and
    // returns, and the view, which knows why, discards what it got.
    virtual bool Progress(std::uint64_t done, std::uint64_t total) {
        (void)done;
        (void)total;
        return true;
    }
};

} // namespace rozo
