#pragma once
// The number grammar that numbers typed as text share: a decimal number [sign] digits
// [. digits] [E|D [sign] digits] with at least one digit before the exponent, or "&H"
// followed by hexadecimal digits, or "&O" followed by octal digits (letters in either case).
// Callers decide what may surround a number; the scanner only reads one at the start of a text.

#include <cstddef>
#include <string_view>

namespace rozo {

struct NumberScan {
    std::size_t length = 0; // characters that form the number, 0 when the text starts with none
    double value = 0;       // its value, infinite when too large for a double, 0 when too small
};

// The longest number at the start of `text`. An exponent marker not followed by digits is not
// part of the number ("1e" is the number 1 followed by "e"). The point is "." whatever the
// locale.
NumberScan ScanNumber(std::string_view text);

} // namespace rozo
