#pragma once
/// @file
/// A loosely typed argument: the corner numbers, coordinates and angles of the mesh library
/// accept integers, reals and numeric text alike. Conversion happens where the value is used, and
/// fails there with the tool's usual numbers: 13 (type mismatch) for text that is not a number,
/// 6 (overflow) for a number that does not fit the target type.

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rozo::mesh {

class Value {
  public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                v_ = static_cast<double>(v);
                return;
            }
        }
        v_ = static_cast<std::int64_t>(v);
    }
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* text) : v_(std::string(text)) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}

    /// The number the value stands for. Text must be a number as a whole, blanks around it
    /// allowed: decimal with an optional sign, fraction and exponent (E or D), or "&H" hexadecimal
    /// and "&O" octal digits. Other text raises 13; a text number too large for a double raises 6.
    double ToDouble() const;

    /// The value as a single-precision number, rounded to nearest; raises 6 when its magnitude
    /// exceeds the single-precision range or it is not a finite number, 13 for non-numeric text.
    float ToSingle() const;

    /// The value rounded to the nearest 32-bit integer, halves to the even neighbour (2.5 is 2,
    /// 3.5 is 4); raises 6 when the result does not fit, 13 for non-numeric text.
    std::int32_t ToInt32() const;

  private:
    std::variant<std::int64_t, double, std::string> v_;
};

} // namespace rozo::mesh
