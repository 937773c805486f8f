// Any value the mesh library is handed: integers, reals and text. Each conversion either gives
// what an independent reading of the number gives, or fails with 13 (not a number) or 6 (does
// not fit), exactly when that reading says so.
#include "NumberModel.h"
#include "RunError.h"
#include "Value.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using rozo::mesh::Value;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The error number a call raises, 0 when it succeeds with the expected result.
template <class F> int failure(F call) {
    try {
        call();
        return 0;
    } catch (const rozo::RunError& e) {
        Check(e.number() == rozo::ErrTypeMismatch || e.number() == rozo::ErrOverflow);
        return e.number();
    }
}

// Checks the three conversions of a value that stands for the number `d`.
void checkNumber(const Value& v, double d) {
    const bool fitsSingle = std::isfinite(d) && std::fabs(d) <= FLT_MAX;
    Check(failure([&] { Check(v.ToSingle() == static_cast<float>(d)); }) ==
          (fitsSingle ? 0 : rozo::ErrOverflow));
    const auto rounded = model::Round(d);
    Check(failure([&] { Check(v.ToInt32() == *rounded); }) == (rounded ? 0 : rozo::ErrOverflow));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t kind = data[0];
    ++data, --size;
    std::uint8_t raw[8] = {};
    std::memcpy(raw, data, size < 8 ? size : 8);

    if (kind == 0) {
        std::int64_t i;
        std::memcpy(&i, raw, 8);
        const Value v(i);
        Check(v.ToDouble() == static_cast<double>(i));
        Check(v.ToSingle() == static_cast<float>(static_cast<double>(i)));
        const bool fits = i >= INT32_MIN && i <= INT32_MAX;
        Check(failure([&] { Check(v.ToInt32() == i); }) == (fits ? 0 : rozo::ErrOverflow));
    } else if (kind == 1) {
        double d;
        std::memcpy(&d, raw, 8);
        const Value v(d);
        const double back = v.ToDouble();
        Check(back == d || (std::isnan(back) && std::isnan(d)));
        checkNumber(v, d);
    } else {
        const std::string text(reinterpret_cast<const char*>(data), size);
        const Value v(text);
        std::size_t b = 0, e = text.size();
        while (b < e && (text[b] == ' ' || text[b] == '\t'))
            ++b;
        while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
            --e;
        const model::Number n = model::Scan(std::string_view(text).substr(b, e - b));
        const int expected = n.length == 0 || n.length != e - b ? rozo::ErrTypeMismatch
                             : !std::isfinite(n.value)          ? rozo::ErrOverflow
                                                                : 0;
        Check(failure([&] { Check(v.ToDouble() == n.value); }) == expected);
        if (expected == 0)
            checkNumber(v, n.value);
        else
            Check(failure([&] { v.ToInt32(); }) == expected &&
                  failure([&] { v.ToSingle(); }) == expected);
    }
    return 0;
}
