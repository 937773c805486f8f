#pragma once
// The number lines of the TOVmst text file. A number line is a space for zero or a positive
// number or a minus sign for a negative one, the magnitude, one space, and CR LF.

#include <cstddef>
#include <cstdint>

namespace rozo::mesh::tovtxt {

// The most bytes one number line takes.
inline constexpr std::size_t kMaxLine = 24;

// Writes the number line of `n` at `out` and returns the end of what was written.
char* PutNumber(char* out, std::int64_t n);

// Writes the number line of coordinate `c`: floor(c x 1024), whole below 10,000,000 in
// magnitude, otherwise in exponent form with at most 7 significant digits and no trailing
// zeros ("1.234568E+07", "1E+07"). Returns the end of what was written.
char* PutCoordinate(char* out, float c);

} // namespace rozo::mesh::tovtxt
