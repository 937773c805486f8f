#include "NumberScan.h"

#include <algorithm>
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

// The digits of `radix` (16 or 8) after the two-character prefix. They are rewritten as
// hexadecimal, which from_chars rounds correctly, to infinity past a double's range.
NumberScan scanRadix(std::string_view text, int radix) {
    std::size_t end = 2;
    while (end < text.size() && digitValue(text[end]) < radix)
        ++end;
    if (end == 2) return {};
    const std::string_view digits = text.substr(2, end - 2);
    std::string hex;
    if (radix == 16) {
        hex.assign(digits);
    } else {
        // Three bits per octal digit, regrouped in fours from the lowest.
        static constexpr char kHex[] = "0123456789abcdef";
        unsigned bits = 0;
        int count = 0;
        for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
            bits |= static_cast<unsigned>(*d - '0') << count;
            for (count += 3; count >= 4; count -= 4, bits >>= 4)
                hex.push_back(kHex[bits & 15]);
        }
        if (count > 0) hex.push_back(kHex[bits]);
        std::reverse(hex.begin(), hex.end());
    }
    double value = 0;
    const auto result =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    return {end, value};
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
