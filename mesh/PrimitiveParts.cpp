/*
 * Helpers that triangles and rectangles share. CornerSlot turns a 1-based corner number into an
 * array slot, CheckedSum adds two floats and raises when the sum is not finite, and LitCorner
 * builds a white-lit vertex.
 */
#include "PrimitiveParts.h"

#include "DirectX7.h"

#include "RunError.h"

#include <cmath>
#include <string>

namespace rozo::mesh::detail {

std::size_t CornerSlot(const Value& VertID, int cornerCount) {
    const std::int32_t id = VertID.ToInt32();
    // Example: corner 1 gives slot 0, while corner 4 of a triangle's 3 raises the subscript error
    // before any slot is touched.
    if (id < 1 || id > cornerCount)
        throw RunError(ErrSubscriptOutOfRange, "Subscript out of range: corner " +
                                                   std::to_string(id) + " of " +
                                                   std::to_string(cornerCount));
    return static_cast<std::size_t>(id - 1);
}

float CheckedSum(float a, float b) {
    const float sum = a + b;
    // isfinite catches an overflow to infinity as well as a NaN that came in as an operand.
    if (!std::isfinite(sum))
        throw RunError(ErrFloatingPoint, "Floating-point error: " + std::to_string(a) + " + " +
                                             std::to_string(b) + " is out of range");
    return sum;
}

D3DLVERTEX LitCorner(const D3DVECTOR& corner, float tu, float tv) {
    D3DLVERTEX v;
    // Colour and specular are both kWhite.
    DirectX7().CreateD3DLVertex(corner.x, corner.y, corner.z, kWhite, kWhite, tu, tv, v);
    return v;
}

} // namespace rozo::mesh::detail
