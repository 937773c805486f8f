#pragma once
// A second, deliberately different reading of the number grammar of typed numbers, for the
// fuzzers to hold the tool's scanner against: the end of the number is found by a state table,
// decimal values come from the C library's strtod in the "C" locale, hexadecimal ones from
// strtod's own hexadecimal form, and octal digits are turned into hexadecimal ones by long
// multiplication.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

struct Number {
    std::size_t length = 0;
    double value = 0;
};

inline double cStrtod(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c);
}

inline int hexValue(char c) {
    static const std::string digits = "0123456789abcdef";
    const auto lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const auto at = digits.find(lower);
    return at == std::string::npos ? 99 : static_cast<int>(at);
}

inline Number radix(std::string_view s, int base) {
    std::size_t n = 2;
    while (n < s.size() && hexValue(s[n]) < base)
        ++n;
    if (n == 2) return {};
    std::string hex = "0x";
    if (base == 16) {
        hex += s.substr(2, n - 2);
    } else {
        std::vector<int> little; // hexadecimal digits, lowest first
        for (std::size_t i = 2; i < n; ++i) {
            int carry = s[i] - '0';
            for (int& h : little) {
                const int v = h * 8 + carry;
                h = v % 16;
                carry = v / 16;
            }
            for (; carry; carry /= 16)
                little.push_back(carry % 16);
        }
        if (little.empty()) little.push_back(0);
        for (auto h = little.rbegin(); h != little.rend(); ++h)
            hex += "0123456789abcdef"[*h];
    }
    return {n, cStrtod(hex)};
}

// The longest number at the start of `s`.
inline Number Scan(std::string_view s) {
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'h' || s[1] == 'H') return radix(s, 16);
        if (s[1] == 'o' || s[1] == 'O') return radix(s, 8);
        return {};
    }
    enum State { Start, Sign, Whole, Dot, Fraction, Mark, MarkSign, Power, Dead };
    auto step = [](State st, char c) {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool mark = c == 'e' || c == 'E' || c == 'd' || c == 'D';
        switch (st) {
        case Start:
            return digit ? Whole : sign ? Sign : c == '.' ? Dot : Dead;
        case Sign:
            return digit ? Whole : c == '.' ? Dot : Dead;
        case Whole:
            return digit ? Whole : c == '.' ? Fraction : mark ? Mark : Dead;
        case Dot:
            return digit ? Fraction : Dead;
        case Fraction:
            return digit ? Fraction : mark ? Mark : Dead;
        case Mark:
            return digit ? Power : sign ? MarkSign : Dead;
        case MarkSign:
            return digit ? Power : Dead;
        case Power:
            return digit ? Power : Dead;
        default:
            return Dead;
        }
    };
    State st = Start;
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        st = step(st, s[i]);
        if (st == Dead) break;
        if (st == Whole || st == Fraction || st == Power) accepted = i + 1;
    }
    if (accepted == 0) return {};
    std::string text(s.substr(0, accepted));
    for (char& c : text)
        if (c == 'd' || c == 'D') c = 'e';
    return {accepted, cStrtod(text)};
}

// The count boxes' rule: blanks skipped anywhere, then the longest leading number.
inline double Leading(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept.push_back(c);
    return Scan(kept).value;
}

// Nearest 32-bit integer, halves to even.
inline std::optional<std::int32_t> Round(double v) {
    if (!(v > -3e9 && v < 3e9)) return std::nullopt;
    const double down = std::floor(v);
    const double rest = v - down;
    double r = rest > 0.5 ? down + 1 : rest < 0.5 ? down : down + std::fmod(std::fabs(down), 2.0);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

} // namespace model
