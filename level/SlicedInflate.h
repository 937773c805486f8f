#pragma once
// Inflating a zlib stream a slice at a time, so that the caller can keep a window alive and give
// the work up between two slices.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rozo {

// Inflates the zlib stream of `inSize` bytes at `in` into `out`, writing at most `capacity` bytes
// and reading nothing beyond `in + inSize`. Each step inflates at most `slice` bytes of output
// from at most `slice` bytes of input (0: as much as zlib takes in one call); after each step
// `between(written)` is told how many bytes have been written so far, and inflating stops when it
// returns false.
//
// A stream that is broken, cut short or longer than `capacity` is not an error: `out` then holds
// exactly what a one-shot `uncompress` with the same capacity leaves there. Returns false when
// `between` gave the work up.
bool InflateInSlices(const std::uint8_t* in, std::uint64_t inSize, std::uint8_t* out,
                     std::uint64_t capacity, std::size_t slice,
                     const std::function<bool(std::uint64_t written)>& between);

} // namespace rozo
