/*
 * Builds left-handed camera matrices in Direct3D's row-vector layout, with translation in the
 * fourth row. Degenerate inputs raise floating-point run errors. LookAtLH and PerspectiveFovLH
 * fill their elements directly, while translation and multiplication go through the DirectX7
 * helper.
 */
#include "CameraMatrices.h"

#include "DirectX7.h"

#include "RunError.h"

#include <cmath>
#include <numbers>

namespace rozo::mesh {
namespace {

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// `v` scaled to length 1; raises 11 for a vector too short to have a direction.
D3DVECTOR normalised(const D3DVECTOR& v, const char* what) {
    const float length = std::sqrt(dot(v, v));
    // Written as !(length > 1e-12f) so that a NaN length fails as well.
    if (!(length > 1e-12f) || !std::isfinite(length))
        throw RunError(ErrFloatingPoint, std::string("Floating-point error: ") + what);
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

D3DMATRIX LookAtLH(const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up) {
    const D3DVECTOR zAxis = normalised(minus(at, eye), "the camera looks at its own position");
    const D3DVECTOR xAxis = normalised(cross(up, zAxis), "the up direction is the view direction");
    // zAxis and xAxis are perpendicular unit vectors, so their cross product already has length 1
    // and needs no normalising.
    const D3DVECTOR yAxis = cross(zAxis, xAxis);
    D3DMATRIX m;
    m._11 = xAxis.x, m._12 = yAxis.x, m._13 = zAxis.x;
    m._21 = xAxis.y, m._22 = yAxis.y, m._23 = zAxis.y;
    m._31 = xAxis.z, m._32 = yAxis.z, m._33 = zAxis.z;
    // The fourth row moves the eye to the origin, expressed along the camera axes.
    m._41 = -dot(xAxis, eye), m._42 = -dot(yAxis, eye), m._43 = -dot(zAxis, eye);
    m._44 = 1;
    return m;
}

D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    if (!(fovY > 0 && fovY < std::numbers::pi_v<float>) || !(aspect > 0) || !(zNear > 0) ||
        !(zFar > zNear) || !std::isfinite(aspect) || !std::isfinite(zFar))
        throw RunError(ErrFloatingPoint, "Floating-point error: the perspective is degenerate");
    // The cotangent of half the vertical field of view; a fovY of pi/2 gives 1.
    const float yScale = 1 / std::tan(fovY / 2);
    D3DMATRIX m;
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = zFar / (zFar - zNear);
    // Copies view-space z into w, so the later divide by w gives the perspective.
    m._34 = 1;
    // Together with _33, this maps z = zNear to depth 0 and z = zFar to zFar / zFar = 1.
    m._43 = -zNear * zFar / (zFar - zNear);
    return m;
}

D3DMATRIX TranslationMatrix(float x, float y, float z) {
    D3DMATRIX m;
    DirectX7().IdentityMatrix(m);
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX result;
    DirectX7().MatrixMultiply(result, a, b);
    return result;
}

} // namespace rozo::mesh
