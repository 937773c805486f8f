#pragma once
/// @file
/// The view and projection a host sets on a device, in Direct3D's left-handed convention: x to
/// the right, y up, z into the screen; points are row vectors, p x World x View x Projection.

#include "D3D7.h"

#include <cstdint>

namespace rozo::mesh {

/// Transform states of SetTransform beside D3DTRANSFORMSTATE_WORLD. The library sets only the
/// world matrix; the host sets these two.
inline constexpr std::int32_t D3DTRANSFORMSTATE_VIEW = 2;
inline constexpr std::int32_t D3DTRANSFORMSTATE_PROJECTION = 3;

/// A camera at `eye` looking at `at`, `up` giving the upward direction. Raises RunError 11 when
/// `eye` equals `at` or `up` is parallel to the viewing direction.
D3DMATRIX LookAtLH(const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up);

/// A perspective with a vertical field of view of `fovY` radians and width / height `aspect`.
/// Depth runs from 0 at the plane z = `zNear` to 1 at z = `zFar`. Raises RunError 11 unless
/// 0 < fovY < pi, aspect > 0 and 0 < zNear < zFar.
D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

/// Translation by (x, y, z).
D3DMATRIX TranslationMatrix(float x, float y, float z);

/// a x b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

} // namespace rozo::mesh
