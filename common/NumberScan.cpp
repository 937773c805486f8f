#include "NumberScan.h"

#include <charconv>
#include <limits>
#include <string>

namespace rozo {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The digits of `radix` after the two-character prefix.
NumberScan scanRadix(std::string_view text, int radix) {
    std::size_t i = 2;
    double value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i]);
        if (d >= radix) break;
        value = value * radix + d;
    }
    if (i == 2) return {};
    return {i, value};
}

NumberScan scanDecimal(std::string_view s) {
    // The number is copied with the exponent marker as "e" and without a leading "+", the
    // form from_chars takes; from_chars then rounds exactly that text correctly, and never
    // looks at the locale.
    std::string number;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') number.push_back('-');
        ++i;
    }
    // The power of ten of the first significant digit, for numbers beyond a double's range.
    long long firstPower = 0;
    bool significant = false;
    bool anyDigit = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        number.push_back(s[i]), anyDigit = true;
        if (significant) ++firstPower;
        significant = significant || s[i] != '0';
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back('.');
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            number.push_back(s[i]), anyDigit = true;
            if (!significant) --firstPower;
            significant = significant || s[i] != '0';
        }
    }
    if (!anyDigit) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negative = s[j] == '-';
            exponent.push_back(s[j++]);
        }
        const std::size_t firstDigit = j;
        long long power = 0;
        for (; j < s.size() && isDigit(s[j]); ++j) {
            exponent.push_back(s[j]);
            if (power < 1'000'000'000) power = power * 10 + (s[j] - '0');
        }
        if (j > firstDigit) {
            number += exponent;
            firstPower += negative ? -power : power;
            i = j;
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = firstPower > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (number[0] == '-') value = -value;
    }
    return {i, value};
}

} // namespace

NumberScan ScanNumber(std::string_view text) {
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'h' || text[1] == 'H') return scanRadix(text, 16);
        if (text[1] == 'o' || text[1] == 'O') return scanRadix(text, 8);
        return {};
    }
    return scanDecimal(text);
}

} // namespace rozo
