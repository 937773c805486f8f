#pragma once
/// @file
/// The DirectX 7 root object's matrix and vertex utilities. It holds no state: make one wherever
/// it is needed.

#include "D3D7.h"

namespace rozo::mesh {

class DirectX7 {
  public:
    /// `m` becomes the identity.
    void IdentityMatrix(D3DMATRIX& m) const;

    /// `result` becomes the 4 x 4 product a x b (rows of a times columns of b). `result` may be
    /// the same object as `a` or `b`. With row vectors, a point transformed by the result is
    /// transformed by a first, then by b.
    void MatrixMultiply(D3DMATRIX& result, const D3DMATRIX& a, const D3DMATRIX& b) const;

    /// `v` receives exactly these values; its reserved word is 0.
    void CreateD3DLVertex(float x, float y, float z, D3DCOLOR color, D3DCOLOR specular, float tu,
                          float tv, D3DLVERTEX& v) const;
};

} // namespace rozo::mesh
