/*
 * Writes a finite double as up to 15 significant digits in plain decimal, never in exponent form:
 * the digits and decimal exponent come from "%e", and the point is then placed by hand.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rozo {

std::string NumberText(double value) {
    if (!std::isfinite(value)) return value < 0 ? "-Infinity" : " Infinity";
    std::string out = value < 0 ? "-" : " ";
    // The C locale's "%e" gives the 15 significant digits and the decimal exponent; the
    // digits are then laid out in plain decimal.
    char buffer[64];
    // "%.14e" gives one digit before the point and 14 after, so 15 significant digits; fabs leaves
    // the sign to out.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    // Keeps only the digits, stopping at the exponent marker: for 0.25, "2.50000000000000e-01"
    // gives 250000000000000 and exponent -1.
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int exponent = std::atoi(p + 1);
    // The trailing zeros go, always keeping one digit, so 250000000000000 becomes 25.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Only zero (and -0.0, which is not below 0) is left with the single digit 0.
    if (digits == "0") return " 0";

    if (exponent >= 0) {
        // For 51, exponent 1 gives 2 digits before the point; with fewer digits than that, zeros
        // pad the end, so 1e20 is 1 and twenty zeros.
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits);
            out += '.';
            out += digits.substr(integerDigits);
        }
    } else {
        out += '.';
        // The zeros between the point and the digits: none for 0.25 (" .25"), two for 0.005 ("
        // .005").
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

} // namespace rozo
