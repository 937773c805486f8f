#include "SlicedInflate.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace rozo {
namespace {

// zlib counts what one call may read or write in unsigned ints.
uInt Step(std::uint64_t& left, std::size_t slice) {
    std::uint64_t most = std::numeric_limits<uInt>::max();
    if (slice > 0 && slice < most) most = slice;
    const uInt step = static_cast<uInt>(std::min(left, most));
    left -= step;
    return step;
}

} // namespace

bool InflateInSlices(const std::uint8_t* in, std::uint64_t inSize, std::uint8_t* out,
                     std::uint64_t capacity, InflateSlice slice,
                     const std::function<bool(std::uint64_t written)>& between) {
    // uncompress writes nothing into a buffer of no bytes.
    if (capacity == 0) return true;
    z_stream stream{};
    // Without memory for zlib's own state nothing is inflated, as with uncompress.
    if (inflateInit(&stream) != Z_OK) return true;
    stream.next_in = const_cast<Bytef*>(in); // zlib's older interface lacks const; it only reads
    stream.next_out = out;
    std::uint64_t inLeft = inSize, outLeft = capacity;
    bool carriedOn = true;
    for (;;) {
        if (stream.avail_in == 0) stream.avail_in = Step(inLeft, slice.input);
        if (stream.avail_out == 0) stream.avail_out = Step(outLeft, slice.output);
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (!between(stream.total_out)) {
            carriedOn = false;
            break;
        }
        // Anything but Z_OK ends it: the stream's end, a broken stream, or no input or room left
        // (Z_BUF_ERROR once either is used up).
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    return carriedOn;
}

} // namespace rozo
