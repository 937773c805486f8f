#pragma once
// Numbers typed as text, read the forgiving way the count boxes have always read them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rozo {

// The value of the longest leading part of `text` that forms a number. Blanks, tabs and line
// feeds are skipped anywhere in the text ("1 2" is 12). A sign, a decimal point and an exponent
// (E or D) are accepted; "&H" and "&O" introduce hexadecimal and octal digits. A text with no
// leading number gives 0. Very large exponents give an infinite value.
double LeadingNumber(std::string_view text);

// `value` rounded to the nearest 32-bit integer, halves to the even neighbour (2.5 is 2, 3.5 is
// 4); nothing when the rounded value does not fit or `value` is not a number.
std::optional<std::int32_t> RoundToInt32(double value);

} // namespace rozo
