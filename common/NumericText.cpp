#include "NumericText.h"

#include "NumberScan.h"

#include <cmath>
#include <string>

namespace rozo {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The text without the blanks that are skipped wherever they stand.
std::string withoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!isBlank(c)) out.push_back(c);
    return out;
}

} // namespace

double LeadingNumber(std::string_view text) {
    return ScanNumber(withoutBlanks(text)).value;
}

std::optional<std::int32_t> RoundToInt32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

} // namespace rozo
