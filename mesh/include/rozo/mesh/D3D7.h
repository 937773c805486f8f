#pragma once
/// @file
/// The Direct3D 7 records and constants the mesh library draws with. Layouts follow Direct3D 7
/// immediate mode so that a host can hand the vertices straight to a real device.

#include <cstdint>

namespace rozo::mesh {

/// The status every device call returns: 0 or positive is success, negative a failure.
using HRESULT = std::int32_t;
inline constexpr HRESULT D3D_OK = 0;
/// A generic failure status, for devices that have no more specific one.
inline constexpr HRESULT D3DERR_GENERIC = -2147467259; // 0x80004005

/// A colour: blue in the low byte, then green, then red; the top byte is alpha and stays 0 here.
using D3DCOLOR = std::uint32_t;

struct D3DVECTOR {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const D3DVECTOR&) const = default;
};

/// A lit vertex: position, a reserved word, diffuse and specular colour, one texture coordinate
/// pair. Its 32 bytes are what D3DFVF_LVERTEX describes.
struct D3DLVERTEX {
    float x = 0;
    float y = 0;
    float z = 0;
    std::uint32_t reserved = 0;
    D3DCOLOR color = 0;
    D3DCOLOR specular = 0;
    float tu = 0;
    float tv = 0;

    bool operator==(const D3DLVERTEX&) const = default;
};
static_assert(sizeof(D3DLVERTEX) == 32, "D3DLVERTEX must match the D3DFVF_LVERTEX layout");

/// A 4 x 4 matrix, row by row. Vectors are rows multiplied from the left, so _41, _42, _43 hold
/// the translation.
struct D3DMATRIX {
    float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
    float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
    float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
    float _41 = 0, _42 = 0, _43 = 0, _44 = 0;

    bool operator==(const D3DMATRIX&) const = default;
};
static_assert(sizeof(D3DMATRIX) == 64);

/// Primitive types of DrawPrimitive.
inline constexpr std::int32_t D3DPT_LINELIST = 2;
inline constexpr std::int32_t D3DPT_LINESTRIP = 3;
inline constexpr std::int32_t D3DPT_TRIANGLEFAN = 6;

/// Vertex format of D3DLVERTEX: position, reserved word, diffuse, specular, one texture pair.
inline constexpr std::int32_t D3DFVF_LVERTEX = 0x1E2;

/// Transform state of SetTransform: the world matrix.
inline constexpr std::int32_t D3DTRANSFORMSTATE_WORLD = 1;

/// White, the colour and specular colour of every vertex the library builds.
inline constexpr D3DCOLOR kWhite = 0x00FFFFFF;

} // namespace rozo::mesh
