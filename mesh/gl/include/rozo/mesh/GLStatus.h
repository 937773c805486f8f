#pragma once
/// @file
/// The failure statuses of the GL device and its textures. All are negative, so the mesh library
/// turns each into a RunError carrying it.

#include "D3D7.h"

namespace rozo::mesh {

/// A call the device does not support: another primitive type or vertex format, a texture stage
/// other than 0, a transform state other than world, view or projection, a surface that is not a
/// GLTexture, a negative vertex count, or texture pixels that do not match the size.
inline constexpr HRESULT GLERR_INVALIDARG = static_cast<HRESULT>(0x80070057);
/// BeginScene inside a scene, or EndScene or a draw outside one.
inline constexpr HRESULT GLERR_SCENESTATE = static_cast<HRESULT>(0x80040001);
/// No GL context is current, or not the one the device made its objects in.
inline constexpr HRESULT GLERR_NOCONTEXT = static_cast<HRESULT>(0x80040002);
/// The context lacks what the device needs (GL 3.3 shaders), or a shader did not build.
inline constexpr HRESULT GLERR_UNSUPPORTED = static_cast<HRESULT>(0x80040003);
/// GL ran out of memory.
inline constexpr HRESULT GLERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
/// Any other GL error.
inline constexpr HRESULT GLERR_FAILED = D3DERR_GENERIC;

} // namespace rozo::mesh
