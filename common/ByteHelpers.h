#pragma once
// Moving between byte values and numbers. Values are built from bytes by arithmetic, never by
// reinterpreting memory, so the results do not depend on the machine's byte order.

#include <cstdint>

namespace rozo {

// b0 + b1 * 256 + b2 * 65536 + b3 * 16777216, unsigned: 255, 255, 255, 255 is 4294967295.
double JoinBytes32(const std::uint8_t& b0, const std::uint8_t& b1, const std::uint8_t& b2,
                   const std::uint8_t& b3);

// b0 + b1 * 256, 0 to 65535.
double JoinBytes16(const std::uint8_t& b0, const std::uint8_t& b1);

// The low byte of a count: x mod 256 for x >= 256, and x itself below 256 (negative values
// included, which is why the result is not a byte).
std::int32_t LowByte(const std::int32_t& x);

// The high byte of a count: x div 256 for x >= 256, and 0 below 256. Counts above 65535 give
// 256 or more; the caller decides what fits a byte.
std::int32_t HighByte(const std::int32_t& x);

} // namespace rozo
