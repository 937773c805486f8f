#pragma once
// How the level viewer writes numbers into its labels.

#include <string>

namespace rozo {

// `value` rounded to 15 significant digits in plain decimal without trailing zeros, after one
// space when not negative or "-" when negative, with no "0" before the point below 1 and "."
// as the point whatever the locale: 51 is " 51", 0.25 is " .25", -1.5 is "-1.5", 0 is " 0".
std::string NumberText(double value);

} // namespace rozo
