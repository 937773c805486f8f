#pragma once
// The number lines of the TOVmst text file. A number line is a space for zero or a positive
// number or a minus sign for a negative one, the magnitude, one space, and CR LF.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace rozo::mesh::tovtxt {

// The most bytes one number line takes.
inline constexpr std::size_t kMaxLine = 24;

namespace detail {

inline char* endLine(char* out) {
    out[0] = ' ';
    out[1] = '\r';
    out[2] = '\n';
    return out + 3;
}

// `magnitude` (10,000,000 or more, a whole number) as d.ddddddE+XX with trailing zeros and a
// lone decimal point dropped.
char* putExponent(char* out, double magnitude);

} // namespace detail

// Writes the number line of `n` at `out` and returns the end of what was written.
inline char* PutNumber(char* out, std::int64_t n) {
    *out++ = n < 0 ? '-' : ' ';
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : n;
    if (magnitude <= UINT32_MAX)
        out = std::to_chars(out, out + 10, static_cast<std::uint32_t>(magnitude)).ptr;
    else
        out = std::to_chars(out, out + 20, magnitude).ptr;
    return detail::endLine(out);
}

namespace detail {

// The number line of a whole number of 10,000,000 or more in magnitude.
inline char* putLarge(char* out, double whole) {
    *out++ = whole < 0 ? '-' : ' ';
    out = putExponent(out, std::fabs(whole));
    return endLine(out);
}

} // namespace detail

// Writes the number line of coordinate `c` (a finite number): floor(c x 1024), whole below
// 10,000,000 in magnitude, otherwise in exponent form with at most 7 significant digits and no
// trailing zeros ("1.234568E+07", "1E+07"). Returns the end of what was written.
inline char* PutCoordinate(char* out, float c) {
    // Scaling by 1024 is exact in double, so the floor below is the floor of the exact product
    // and equals the single-precision result wherever that does not overflow.
    const double scaled = static_cast<double>(c) * 1024.0;
    if (scaled > -1e7 && scaled < 1e7) {
        std::int32_t n = static_cast<std::int32_t>(scaled); // towards zero, then down
        n -= n > scaled;
        if (n <= -10'000'000) return detail::putLarge(out, n);
        *out++ = n < 0 ? '-' : ' ';
        out = std::to_chars(out, out + 10, static_cast<std::uint32_t>(n < 0 ? -n : n)).ptr;
        return detail::endLine(out);
    }
    return detail::putLarge(out, std::floor(scaled));
}

} // namespace rozo::mesh::tovtxt
