#pragma once
// Pieces the triangle and the rectangle share. Internal to the library.

#include "D3D7.h"
#include "Value.h"

#include <cstddef>
#include <cstdint>

namespace rozo::mesh::detail {

// The 0-based slot of corner `VertID` (1 to `cornerCount`); raises the conversion's error, or 9
// when the corner does not exist.
std::size_t CornerSlot(const Value& VertID, int cornerCount);

// a + b in single precision; raises error 11 when the sum overflows or is not a number.
float CheckedSum(float a, float b);

// The lit vertex of one corner: white colour and specular, texture coordinates (tu, tv).
D3DLVERTEX LitCorner(const D3DVECTOR& corner, float tu, float tv);

} // namespace rozo::mesh::detail
