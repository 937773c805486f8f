/*
 * Provides the few matrix and vertex helpers the mesh code needs. Matrices are handled as 16
 * row-major floats through bit_cast, which the size check below makes valid.
 */
#include "DirectX7.h"

#include <array>
#include <bit>

namespace rozo::mesh {

using Cells = std::array<float, 16>;
static_assert(sizeof(Cells) == sizeof(D3DMATRIX));

void DirectX7::IdentityMatrix(D3DMATRIX& m) const {
    m = D3DMATRIX{};
    m._11 = m._22 = m._33 = m._44 = 1;
}

void DirectX7::MatrixMultiply(D3DMATRIX& result, const D3DMATRIX& a, const D3DMATRIX& b) const {
    const Cells pa = std::bit_cast<Cells>(a);
    const Cells pb = std::bit_cast<Cells>(b);
    // The product goes to a local array and is copied out only at the end, so `result` may be the
    // same object as `a` or `b`.
    Cells product{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += pa[row * 4 + k] * pb[k * 4 + col];
            product[row * 4 + col] = sum;
        }
    result = std::bit_cast<D3DMATRIX>(product);
}

void DirectX7::CreateD3DLVertex(float x, float y, float z, D3DCOLOR color, D3DCOLOR specular,
                                float tu, float tv, D3DLVERTEX& v) const {
    // The fields are filled in declaration order; the fourth is always 0.
    v = D3DLVERTEX{x, y, z, 0, color, specular, tu, tv};
}

} // namespace rozo::mesh
