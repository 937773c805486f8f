/*
 * Builds unsigned little-endian values from separate bytes and splits counts into low and high
 * bytes, using arithmetic alone.
 */
#include "ByteHelpers.h"

namespace rozo {

double JoinBytes32(const std::uint8_t& b0, const std::uint8_t& b1, const std::uint8_t& b2,
                   const std::uint8_t& b3) {
    double sum = b0;
    sum += b1 * 256.0;
    sum += b2 * 65536.0;
    sum += b3 * 16777216.0;
    return sum;
}

double JoinBytes16(const std::uint8_t& b0, const std::uint8_t& b1) {
    return b0 + b1 * 256.0;
}

std::int32_t LowByte(const std::int32_t& x) {
    // Example: 300 gives low byte 44 and high byte 1, since 1 * 256 + 44 = 300.
    return x >= 256 ? x % 256 : x;
}

std::int32_t HighByte(const std::int32_t& x) {
    return x >= 256 ? x / 256 : 0;
}

} // namespace rozo
