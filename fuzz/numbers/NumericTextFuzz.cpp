// Any text in a count box: the tool's reading must agree with an independent one, to the bit,
// and so must the rounding to a 32-bit count, also tried on the raw bits as a double.
#include "NumberModel.h"
#include "NumberScan.h"
#include "NumericText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double value = rozo::LeadingNumber(text);
    Check(same(value, model::Leading(text)));
    Check(rozo::RoundToInt32(value) == model::Round(value));

    const rozo::NumberScan scan = rozo::ScanNumber(text);
    const model::Number expected = model::Scan(text);
    Check(scan.length == expected.length && same(scan.value, expected.value));

    if (size >= 8) {
        double bits;
        std::memcpy(&bits, data, 8);
        Check(rozo::RoundToInt32(bits) == model::Round(bits));
    }
    return 0;
}
