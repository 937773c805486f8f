#pragma once
// Inflating a zlib stream a slice at a time, so that the caller can keep a window alive and give
// the work up between two slices.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rozo {

// The most one step may read and write (0: as much as zlib takes in one call). Both bound the
// time of a step: output for streams that inflate well, input for streams of many small blocks,
// whose headers cost time but yield little.
struct InflateSlice {
    std::size_t input;
    std::size_t output;
};

// Inflates the zlib stream of `inSize` bytes at `in` into `out`, writing at most `capacity` bytes
// and reading nothing beyond `in + inSize`, one slice per step. After each step, the last one
// included, `between(written)` is told how many bytes have been written so far; inflating stops
// when it returns false.
//
// A stream that is broken, cut short or longer than `capacity` is not an error: `out` then holds
// exactly what a one-shot `uncompress` with the same capacity leaves there. Returns false when
// `between` gave the work up.
bool InflateInSlices(const std::uint8_t* in, std::uint64_t inSize, std::uint8_t* out,
                     std::uint64_t capacity, InflateSlice slice,
                     const std::function<bool(std::uint64_t written)>& between);

} // namespace rozo
