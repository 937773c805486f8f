/*
 * Formats a whole-number magnitude of 10,000,000 or more in exponent form. It prints seven
 * significant digits in scientific notation, drops trailing zeros of the mantissa and then a bare
 * point, and writes a capital E before the signed exponent. For example, 10000000 prints as
 * "1.000000e+07" and comes out as "1E+07".
 */
#include "TOVtxtFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace rozo::mesh::tovtxt::detail {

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

} // namespace rozo::mesh::tovtxt::detail
