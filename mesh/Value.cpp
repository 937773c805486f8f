/*
 * Converts a variant holding a 64-bit integer, a double or text into a double, a single or a
 * 32-bit integer. It raises run errors for text that is not a number and for results that do not
 * fit. Text is first trimmed of surrounding spaces and tabs, and then the scan must consume all of
 * it.
 */
#include "Value.h"

#include "NumberScan.h"
#include "NumericText.h"
#include "RunError.h"

#include <cfloat>
#include <cmath>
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

// The number that all of `text` (blanks around it aside) spells.
double textNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    const NumberScan number = ScanNumber(std::string_view(text).substr(b, e - b));
    // Blank text scans to length 0, and a scan that stops before the trimmed end leaves characters
    // unread; both count as a type mismatch.
    if (number.length == 0 || number.length != e - b) typeMismatch(text);
    if (!std::isfinite(number.value)) overflow("a double");
    return number.value;
}

} // namespace

double Value::ToDouble() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    return textNumber(std::get<std::string>(v_));
}

float Value::ToSingle() const {
    const double d = ToDouble();
    // A finite double beyond FLT_MAX in magnitude cannot become a float, so it is rejected before
    // the conversion.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) overflow("single precision");
    return static_cast<float>(d);
}

std::int32_t Value::ToInt32() const {
    // Integers are range-checked directly rather than through double, so a large value is never
    // rounded before the check.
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
