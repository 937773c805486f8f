#pragma once
/// @file
/// The drawing device the host hands to Render. The library creates no device; a host wraps
/// whatever it draws with (RecordingDevice is one such device).

#include "D3D7.h"
#include "DirectDrawSurface7.h"

#include <cstdint>

namespace rozo::mesh {

class Direct3DDevice7 {
  public:
    virtual ~Direct3DDevice7() = default;

    /// Bracket the drawing of one mesh.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;

    /// Only D3DTRANSFORMSTATE_WORLD is used: later draws use `matrix` as the world matrix.
    virtual HRESULT SetTransform(std::int32_t type, const D3DMATRIX& matrix) = 0;

    /// Only stage 0 is used. A null surface removes the texture. The surface stays owned by the
    /// caller; a device that keeps it past the call must keep its own reference by other means.
    virtual HRESULT SetTexture(std::int32_t stage, DirectDrawSurface7* surface) = 0;

    /// Draws `count` consecutive records starting at `vertices`. The library always passes
    /// D3DFVF_LVERTEX and flags 0; the vertices are valid only during the call.
    virtual HRESULT DrawPrimitive(std::int32_t primitiveType, std::int32_t vertexFormat,
                                  const D3DLVERTEX* vertices, std::int32_t count,
                                  std::int32_t flags) = 0;
};

/// Raises the failure of a device call: a negative `status` becomes a RunError carrying that
/// status as its number, with a message naming `call`. Success statuses pass.
void CheckStatus(HRESULT status, const char* call);

} // namespace rozo::mesh
