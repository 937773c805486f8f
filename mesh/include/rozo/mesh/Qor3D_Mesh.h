#pragma once
/// @file
/// A mesh: an ordered list of vertices and the lines, triangles and rectangles built on them,
/// the texture surfaces they draw with, and the mesh's placement.
///
/// Lists are 1-based and append-only: an ID is a position in its list and stays valid until
/// Clear. The getters hand out the live objects (shared ownership), so a change made through one
/// is a change to the mesh. A triangle or rectangle copies the coordinates of its corner vertices
/// when it is added; nothing ties them together afterwards.
///
/// Failures are RunErrors: 9 for an ID or index that does not exist, 13 for an argument that is
/// not a number, 6 for one out of range, 11 for arithmetic that overflows. Render alone catches
/// them: it skips the failing step and goes on.
///
///     auto mesh = std::make_shared<Qor3D_Mesh>();
///     mesh->AddVertex(0, 0, 0); mesh->AddVertex(1, 0, 0); mesh->AddVertex(0, 1, 0);
///     mesh->AddTriangle({1, 2, 3}, 1);
///     mesh->Render(device);
///     mesh->SaveTOVtxt("mesh.txt");

#include "D3D7.h"
#include "Direct3DDevice7.h"
#include "DirectDrawSurface7.h"
#include "MeshError.h"
#include "QorMeshRecords.h"
#include "QorMeshRectangle.h"
#include "QorMeshTriangle.h"
#include "TextureSource.h"
#include "Value.h"
#include "VertexIDArray.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rozo::mesh {

class Qor3D_Mesh {
  public:
    Qor3D_Mesh();
    Qor3D_Mesh(const Qor3D_Mesh&) = delete;
    Qor3D_Mesh& operator=(const Qor3D_Mesh&) = delete;

    /// Free text for the host; nothing in the mesh reads it, Clear and AddMesh leave it alone.
    std::string Description;

    /// ---- Building ----

    /// Appends a vertex at (x, y, Z), each converted to single precision, and returns its ID (the
    /// new vertex count). A failing conversion raises 13 or 6 and adds nothing.
    std::int32_t AddVertex(const Value& x, const Value& y, const Value& Z);

    /// Appends a line between the vertices at indices 1 and 2 of `VerticesIDs`. The IDs are
    /// stored as given and looked up only when drawn. Raises 9 when an index is missing.
    ///
    /// A line is drawn white, end 1 at texture coordinates (0, 0) and end 2 at (1, 0). When the
    /// mesh has no texture for its TextureID (0 included) the device's texture is left as it is,
    /// so the line draws with whatever texture the device holds then. Lines (and triangles) set
    /// no world matrix: they draw under the one the device holds, which after a Render is the
    /// last rectangle's (identity on a fresh device).
    void AddLine(const VertexIDArray& VerticesIDs, std::int32_t TextureID);

    /// Points are not kept: accepted and ignored, the mesh stays as it is.
    void AddPoint(std::int32_t VerticesID, std::int32_t TextureID);

    /// Appends a triangle (rectangle) on the vertices at indices 1 to 3 (1 to 4) of
    /// `VerticesIDs`, copying their coordinates, with texture number `TextureID`. The same vertex
    /// may serve several corners. Raises 9 when an index is missing or a vertex ID does not
    /// exist; nothing is added then.
    void AddTriangle(const VertexIDArray& VerticesIDs, std::int32_t TextureID);
    void AddRectangle(const VertexIDArray& VerticesIDs, std::int32_t TextureID);

    /// Appends the vertices of `Mesh`, then its triangles and rectangles rebuilt on those new
    /// vertices (from the vertex coordinates, not the corners the source primitives carry). Each
    /// count is read once before its loop, so a mesh merged into itself gains one copy. Lines,
    /// textures, placement, TextureUse and Description are not merged; texture numbers are copied
    /// as they are. A failure part-way leaves what was merged so far (9 for a source corner whose
    /// vertex ID is not one of the source's vertices).
    void AddMesh(const Qor3D_Mesh& Mesh);

    /// Empties the vertices, lines, triangles and rectangles (IDs start at 1 again), zeroes the
    /// position and rotation and refreshes the vertex cache. Textures, TextureUse and Description
    /// stay. Primitives a caller still holds live on, no longer part of the mesh.
    void Clear();

    /// ---- Placement and drawing ----

    /// Draws the mesh as one scene on `RenderDevice`: refreshes the vertex cache if a vertex was
    /// added since, BeginScene, every line (a two-vertex line list at the cached positions of its
    /// vertices, textured by its TextureID), every triangle, every rectangle (given its texture
    /// from Textures when TextureUse is on, so one whose TextureID is not a texture ID is not
    /// drawn), EndScene. Each step that fails is skipped and the rest goes on; Render itself never
    /// fails. Exceptions other than RunError pass through. What was skipped is in
    /// GetLastRender() afterwards, and each failure goes to OnRenderFailure as it happens.
    void Render(Direct3DDevice7& RenderDevice);

    /// Why a picture may be incomplete: the steps the last Render skipped.
    struct RenderReport {
        std::int32_t Skipped = 0;     // how many steps failed and were skipped
        std::int32_t FirstNumber = 0; // the first failure's error number; 0 when none failed
        std::string FirstMessage;     // the first failure's message; empty when none failed
    };
    /// The report of the last Render (all zero and empty before the first). Render resets it.
    const RenderReport& GetLastRender() const { return LastRender; }
    /// Called with each failure of a Render step, before the step is skipped; empty by default.
    /// It must not throw, add to or clear the mesh.
    std::function<void(const RunError&)> OnRenderFailure;

    /// Records the mesh's rotation and refreshes the vertex cache. It turns no primitive.
    void SetRotation(std::int32_t x, std::int32_t y, std::int32_t Z);

    /// Moves the mesh to (x, y, Z): every triangle and rectangle present moves by the difference
    /// to the previous position (triangles move their corners, rectangles their own position).
    /// Primitives added later are not offset until the next SetPosition. A difference that
    /// overflows raises 11 after the position was stored and before anything moved.
    void SetPosition(float x, float y, float Z);

    /// Refills the vertex cache that the line pass draws from: entry ID holds vertex ID as stored.
    void UpdateVertices();

    /// Turns every rectangle by (x, y, Z) degrees (see QorMeshRectangle::Rotate); triangles and
    /// the mesh's own rotation stay.
    void Rotate(const Value& x, const Value& y, const Value& Z);

    /// ---- Files ----

    /// Reading other formats is not supported: returns at once, reads nothing, changes nothing.
    void LoadDXF(const std::string& FileName);

    /// Writes the triangles and rectangles as a TOVmst 1.2 text file, every line ended by CR LF:
    /// "TOVmst", "1.2", the seven comment lines of the triangle section (";Trianles" first), the
    /// triangle count, and per triangle ";Triangle " and its ID written with a leading space
    /// (";Triangle  1"), its corners 1 to 3 as X, Y, Z and its TextureID; then the same for the
    /// rectangles (";Rectangles", ..., ";Rectangle  1", corners 1 to 4). Numbers are written as a
    /// space or a minus sign, the magnitude and a space; a coordinate c as floor(c x 1024), in
    /// exponent form ("1.234568E+07") from 10,000,000 on. Corners are those GetVertex reports,
    /// so a rectangle's own placement is not applied. Vertices, lines, textures and placement are
    /// not written.
    ///
    /// The file is replaced whole or not at all: on failure the previous file stays as it was and
    /// a RunError naming the file is raised.
    void SaveTOVtxt(const std::string& FileName) const;

    /// ---- Textures ----

    /// Changes how Render gives rectangles their texture; lines and triangles always look up
    /// their TextureID and keep the device's texture when there is none.
    ///  - Use 1, or never called: each rectangle looks up its TextureID itself and, when the mesh
    ///    has no such texture, keeps the device's texture and is drawn anyway. A rectangle with a
    ///    known texture ID is textured all the same.
    ///  - Any other value (0 and -1 included): Render hands each rectangle the texture of its
    ///    TextureID; a rectangle whose TextureID is not a texture ID raises 9 and is not drawn
    ///    (a skipped step).
    void SetTextureUse(std::int32_t Use);
    bool GetTextureUse() const { return TextureUse; }

    /// Appends a texture surface; its texture ID is the new number of textures. The mesh only
    /// holds a reference; the same surface may be added twice and then has two IDs.
    void AddTexture(std::shared_ptr<DirectDrawSurface7> Texture);

    /// ---- Queries ----

    std::int32_t GetTriangleCount() const;
    std::int32_t GetRectangleCount() const;
    std::int32_t GetVertexCount() const;

    /// The live item with that ID; raises 9 for an ID outside 1 to the count.
    std::shared_ptr<QorMeshTriangle> GetTriangle(std::int32_t TriangleID) const;
    std::shared_ptr<QorMeshRectangle> GetRectangle(std::int32_t RectangleID) const;
    std::shared_ptr<QorMeshVertex> GetVertex(std::int32_t VertexID) const;

    /// The mesh's position and rotation as last set.
    D3DVECTOR GetPosition() const { return Position; }
    D3DVECTOR GetRotation() const { return Rotation; }

  private:
    template <class Primitive>
    std::shared_ptr<Primitive> buildPrimitive(const VertexIDArray& VerticesIDs, int corners,
                                              std::int32_t TextureID) const;

    std::vector<std::shared_ptr<QorMeshVertex>> Vertices;
    std::vector<std::shared_ptr<QorMeshLine>> Lines;
    std::vector<std::shared_ptr<QorMeshTriangle>> Triangles;
    std::vector<std::shared_ptr<QorMeshRectangle>> Rectangles;
    D3DVECTOR Rotation{};
    D3DVECTOR Position{};
    std::array<D3DLVERTEX, 5> LitVertices{}; // scratch of the line pass, entries 1 and 2
    std::vector<D3DVECTOR> VertexCache;      // entry i - 1 holds vertex ID i
    bool CacheValid = false;
    bool TextureUse = false;
    std::shared_ptr<TextureList> Textures;
    RenderReport LastRender;
};

} // namespace rozo::mesh
