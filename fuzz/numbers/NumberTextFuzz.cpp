// Any double as label text: plain decimal after a space or "-", no exponent, no trailing zeros,
// no "0" before the point, of bounded length, and reading it back gives the value to 15
// significant digits.
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The longest text a double can give: a sign, the point, 323 zeros and 15 digits for the
// smallest subnormal; 309 digits for the largest finite value.
constexpr std::size_t kLongest = 1 + 1 + 323 + 15;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t raw[8] = {};
    std::memcpy(raw, data, size < 8 ? size : 8);
    double value;
    std::memcpy(&value, raw, 8);
    if (std::isnan(value)) return 0; // a reader never produces one

    const std::string text = rozo::NumberText(value);
    if (std::isinf(value)) {
        Check(text == (value < 0 ? "-Infinity" : " Infinity"));
        return 0;
    }
    Check(text.size() >= 2 && text.size() <= kLongest);
    Check(text[0] == (value < 0 && value != 0 ? '-' : ' '));
    const std::string body = text.substr(1);
    const auto point = body.find('.');
    Check(body.find_first_not_of("0123456789.") == std::string::npos);
    if (point != std::string::npos) {
        Check(body.find('.', point + 1) == std::string::npos);
        Check(point + 1 < body.size() && body.back() != '0');
        Check(point == 0 || body[0] != '0');
    } else {
        Check(body == "0" || body[0] != '0');
    }
    std::size_t significant = 0;
    bool started = false;
    for (char c : body) {
        started = started || (c >= '1' && c <= '9');
        significant += started && c != '.';
    }
    // Whole numbers may carry zeros beyond the 15 digits; fractions never do.
    if (point != std::string::npos) Check(significant <= 15);

    // Read back in extended precision: the 15 digits of the largest doubles lie beyond them.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const long double back = strtold_l(text.c_str() + (text[0] == ' ' ? 1 : 0), nullptr, c);
    const long double error = std::fabs(back - static_cast<long double>(value));
    // The text is within half a unit of its 15th significant digit.
    Check(error <= std::fabs(static_cast<long double>(value)) * 5.0001e-15L);
    return 0;
}
