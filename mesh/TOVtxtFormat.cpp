#include "TOVtxtFormat.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rozo::mesh::tovtxt {
namespace {

char* endLine(char* out) {
    out[0] = ' ';
    out[1] = '\r';
    out[2] = '\n';
    return out + 3;
}

// `magnitude` (10,000,000 or more, a whole number) as d.dddddddE+XX with trailing zeros and a
// lone decimal point dropped.
char* putExponent(char* out, double magnitude) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                 6); // "1.234568e+07"
    assert(r.ec == std::errc());
    const char* e = std::find(text, r.ptr, 'e');
    const char* mantissaEnd = e;
    while (mantissaEnd[-1] == '0')
        --mantissaEnd;
    if (mantissaEnd[-1] == '.') --mantissaEnd;
    const std::size_t mantissa = static_cast<std::size_t>(mantissaEnd - text);
    std::memcpy(out, text, mantissa);
    out += mantissa;
    *out++ = 'E';
    const std::size_t exponent = static_cast<std::size_t>(r.ptr - (e + 1)); // "+07"
    std::memcpy(out, e + 1, exponent);
    return out + exponent;
}

} // namespace

char* PutNumber(char* out, std::int64_t n) {
    *out++ = n < 0 ? '-' : ' ';
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : n;
    out = std::to_chars(out, out + 20, magnitude).ptr;
    return endLine(out);
}

char* PutCoordinate(char* out, float c) {
    assert(std::isfinite(c));
    // Scaling by 1024 is exact in double, so the floor is the floor of the exact product and
    // equals the single-precision result wherever that does not overflow.
    const double scaled = std::floor(static_cast<double>(c) * 1024.0);
    if (std::fabs(scaled) < 1e7) return PutNumber(out, static_cast<std::int64_t>(scaled));
    *out++ = scaled < 0 ? '-' : ' ';
    out = putExponent(out, std::fabs(scaled));
    return endLine(out);
}

} // namespace rozo::mesh::tovtxt
