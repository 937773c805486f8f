#include "Value.h"

#include "NumericText.h"
#include "RunError.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rozo::mesh {
namespace {

[[noreturn]] void typeMismatch(const std::string& text) {
    throw RunError(ErrTypeMismatch, "Type mismatch: \"" + text + "\" is not a number");
}

[[noreturn]] void overflow(const char* what) {
    throw RunError(ErrOverflow, std::string("Overflow: the value does not fit ") + what);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double radixNumber(std::string_view digits, int radix, const std::string& text) {
    if (digits.empty()) typeMismatch(text);
    double value = 0;
    for (char c : digits) {
        int d = 99;
        if (isDigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d >= radix) typeMismatch(text);
        value = value * radix + d;
    }
    return value;
}

// The number that all of `text` (blanks around it aside) spells.
double textNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    const std::string_view s = std::string_view(text).substr(b, e - b);

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'h' || s[1] == 'H') return radixNumber(s.substr(2), 16, text);
        if (s[1] == 'o' || s[1] == 'O') return radixNumber(s.substr(2), 8, text);
        typeMismatch(text);
    }

    // [sign] digits [. digits] [E|D [sign] digits], at least one mantissa digit.
    std::string number;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
    bool anyDigit = false;
    while (i < s.size() && isDigit(s[i]))
        number.push_back(s[i++]), anyDigit = true;
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && isDigit(s[i]))
            number.push_back(s[i++]), anyDigit = true;
    }
    if (!anyDigit) typeMismatch(text);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        number.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
        const std::size_t firstDigit = i;
        while (i < s.size() && isDigit(s[i]))
            number.push_back(s[i++]);
        if (i == firstDigit) typeMismatch(text);
    }
    if (i != s.size()) typeMismatch(text);
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) overflow("a double");
    return value;
}

} // namespace

double Value::ToDouble() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    return textNumber(std::get<std::string>(v_));
}

float Value::ToSingle() const {
    const double d = ToDouble();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) overflow("single precision");
    return static_cast<float>(d);
}

std::int32_t Value::ToInt32() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) {
        if (*i < std::numeric_limits<std::int32_t>::min() ||
            *i > std::numeric_limits<std::int32_t>::max())
            overflow("a 32-bit integer");
        return static_cast<std::int32_t>(*i);
    }
    const auto rounded = RoundToInt32(ToDouble());
    if (!rounded) overflow("a 32-bit integer");
    return *rounded;
}

} // namespace rozo::mesh
