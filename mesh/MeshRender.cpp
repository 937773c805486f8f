// Placement and drawing of Qor3D_Mesh.
#include "Qor3D_Mesh.h"

#include "DirectX7.h"

#include "RunError.h"

#include <cmath>
#include <string>

namespace rozo::mesh {

// Vertex ID n ends up at cache index n - 1. The resize also drops stale entries, so after Clear
// the cache is empty.
void Qor3D_Mesh::UpdateVertices() {
    VertexCache.resize(Vertices.size());
    for (std::size_t i = 0; i < Vertices.size(); ++i)
        VertexCache[i] = D3DVECTOR{Vertices[i]->x, Vertices[i]->y, Vertices[i]->Z};
}

void Qor3D_Mesh::Render(Direct3DDevice7& RenderDevice) {
    // The report is reset on every call, so Skipped and the first error describe this frame only.
    LastRender = RenderReport{};
    // Runs one step; a failure skips the step only, and is counted.
    const auto skippingFailure = [this](auto&& step) {
        try {
            step();
        } catch (const RunError& e) {
            // Only the first failure's number and message are kept; later failures only raise the
            // count, but the callback hears about every one.
            if (LastRender.Skipped++ == 0) {
                LastRender.FirstNumber = e.number();
                LastRender.FirstMessage = e.what();
            }
            if (OnRenderFailure) OnRenderFailure(e);
        }
    };
    // The cache is rebuilt only after AddVertex has marked it stale.
    if (!CacheValid) {
        skippingFailure([&] { UpdateVertices(); });
        CacheValid = true;
    }
    // A failed BeginScene is counted, and drawing goes on anyway.
    skippingFailure([&] { CheckStatus(RenderDevice.BeginScene(), "BeginScene"); });

    const DirectX7 dx;
    const auto fillEnd = [&](std::int32_t id, D3DLVERTEX& end, float tu) {
        // A vertex ID with no cache entry leaves that end as it was.
        if (id < 1 || static_cast<std::size_t>(id) > VertexCache.size()) return;
        const D3DVECTOR& p = VertexCache[static_cast<std::size_t>(id) - 1];
        dx.CreateD3DLVertex(p.x, p.y, p.z, kWhite, kWhite, tu, 0, end);
    };
    const std::size_t lines = Lines.size();
    for (std::size_t i = 0; i < lines; ++i) {
        const QorMeshLine& line = *Lines[i];
        // Each line reuses LitVertices[1] and [2] as a two-vertex line list, with tu running from
        // 0 to 1. An end whose ID has no cache entry keeps the previous line's value.
        fillEnd(line.Vertex1, LitVertices[1], 0);
        fillEnd(line.Vertex2, LitVertices[2], 1);
        // No texture for the line's TextureID skips the step: the device keeps its texture.
        if (DirectDrawSurface7* texture = Textures->GetText(line.TextureID))
            skippingFailure(
                [&] { CheckStatus(RenderDevice.SetTexture(0, texture), "SetTexture"); });
        // The draw is attempted even when SetTexture failed just before.
        skippingFailure([&] {
            CheckStatus(
                RenderDevice.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, &LitVertices[1], 2, 0),
                "DrawPrimitive");
        });
    }

    const std::size_t triangles = Triangles.size();
    for (std::size_t i = 0; i < triangles; ++i)
        skippingFailure([&] { Triangles[i]->Render(RenderDevice); });

    const std::size_t rectangles = Rectangles.size();
    for (std::size_t i = 0; i < rectangles; ++i)
        skippingFailure([&] {
            QorMeshRectangle& r = *Rectangles[i];
            // With TextureUse on, the texture comes from the mesh's list through At; otherwise the
            // one-argument form is used. Anything that throws in either path skips only this
            // rectangle.
            if (TextureUse)
                r.Render(RenderDevice, false, Textures->At(r.TextureID).get());
            else
                r.Render(RenderDevice);
        });

    skippingFailure([&] { CheckStatus(RenderDevice.EndScene(), "EndScene"); });
}

void Qor3D_Mesh::SetRotation(std::int32_t x, std::int32_t y, std::int32_t Z) {
    Rotation = D3DVECTOR{static_cast<float>(x), static_cast<float>(y), static_cast<float>(Z)};
    // Only the cache is refreshed; the primitives' corners and placement stay as they were.
    UpdateVertices();
}

void Qor3D_Mesh::SetPosition(float x, float y, float Z) {
    // Primitives are moved by the change from the old position. Example: going from (0, 0, 0) to
    // (5, 0, 0) moves each primitive by 5 on x, and a second SetPosition(5, 0, 0) then moves
    // nothing.
    const D3DVECTOR old = Position;
    Position = D3DVECTOR{x, y, Z};
    const D3DVECTOR d{x - old.x, y - old.y, Z - old.z};
    // Position has already been stored when this check runs, so a throw leaves the new position
    // with no primitive moved.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
        throw RunError(ErrFloatingPoint,
                       "Floating-point error: the displacement of SetPosition is out of range");
    const std::size_t triangles = Triangles.size();
    for (std::size_t i = 0; i < triangles; ++i)
        Triangles[i]->Move(d.x, d.y, d.z);
    const std::size_t rectangles = Rectangles.size();
    for (std::size_t i = 0; i < rectangles; ++i)
        Rectangles[i]->Move(d.x, d.y, d.z);
}

// Only rectangles are rotated here; lines, triangles and the vertex list are left alone.
void Qor3D_Mesh::Rotate(const Value& x, const Value& y, const Value& Z) {
    const std::size_t rectangles = Rectangles.size();
    for (std::size_t i = 0; i < rectangles; ++i)
        Rectangles[i]->Rotate(x, y, Z);
}

} // namespace rozo::mesh
