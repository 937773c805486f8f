/*
 * Holds a mesh's vertices, lines, triangles and rectangles as lists of shared pointers whose
 * 1-based positions serve as their IDs. Triangles and rectangles copy their corner coordinates
 * from the vertex list when they are added, keep the vertex IDs, and share the mesh's texture
 * list. AddVertex marks the vertex cache stale so that the next Render rebuilds it, and AddMesh
 * appends another mesh by remapping its vertex IDs.
 */
#include "Qor3D_Mesh.h"

#include "RunError.h"

#include <string>

namespace rozo::mesh {
namespace {

template <class Item>
const std::shared_ptr<Item>& itemAt(const std::vector<std::shared_ptr<Item>>& list, std::int32_t id,
                                    const char* what) {
    // ID 0, negative IDs and IDs past the end all raise the subscript error; ID n names element n
    // - 1.
    if (id < 1 || static_cast<std::size_t>(id) > list.size())
        throw RunError(ErrSubscriptOutOfRange, std::string("Subscript out of range: no ") + what +
                                                   " has ID " + std::to_string(id));
    return list[static_cast<std::size_t>(id) - 1];
}

// Since IDs run from 1, the count is also the highest valid ID.
std::int32_t countOf(std::size_t n) {
    return static_cast<std::int32_t>(n);
}

} // namespace

Qor3D_Mesh::Qor3D_Mesh() : Textures(std::make_shared<TextureList>()) {}

std::int32_t Qor3D_Mesh::AddVertex(const Value& x, const Value& y, const Value& Z) {
    auto vertex = std::make_shared<QorMeshVertex>();
    vertex->x = x.ToSingle();
    vertex->y = y.ToSingle();
    vertex->Z = Z.ToSingle();
    Vertices.push_back(std::move(vertex));
    // Render rebuilds VertexCache only while this flag is false.
    CacheValid = false;
    // The new vertex is last, so the count equals its ID: the first vertex gets 1.
    return GetVertexCount();
}

void Qor3D_Mesh::AddLine(const VertexIDArray& VerticesIDs, std::int32_t TextureID) {
    auto line = std::make_shared<QorMeshLine>();
    // Line ends are stored without checking them against Vertices; Render skips an end that has no
    // cache entry.
    line->Vertex1 = VerticesIDs.At(1);
    line->Vertex2 = VerticesIDs.At(2);
    line->TextureID = TextureID;
    Lines.push_back(std::move(line));
}

void Qor3D_Mesh::AddPoint(std::int32_t, std::int32_t) {}

template <class Primitive>
std::shared_ptr<Primitive> Qor3D_Mesh::buildPrimitive(const VertexIDArray& VerticesIDs, int corners,
                                                      std::int32_t TextureID) const {
    auto primitive = std::make_shared<Primitive>();
    // The coordinates are copied now, so later changes to the vertex do not reach the primitive. A
    // bad vertex ID throws before anything is appended.
    for (std::int32_t k = 1; k <= corners; ++k) {
        const std::int32_t id = VerticesIDs.At(k);
        const QorMeshVertex& v = *itemAt(Vertices, id, "vertex");
        primitive->SetVertex(k, v.x, v.y, v.Z, id);
    }
    primitive->TextureID = TextureID;
    // Sharing the list means textures added later through AddTexture are visible to primitives
    // already built.
    primitive->SetTextureSource(Textures);
    return primitive;
}

void Qor3D_Mesh::AddTriangle(const VertexIDArray& VerticesIDs, std::int32_t TextureID) {
    Triangles.push_back(buildPrimitive<QorMeshTriangle>(VerticesIDs, 3, TextureID));
}

void Qor3D_Mesh::AddRectangle(const VertexIDArray& VerticesIDs, std::int32_t TextureID) {
    Rectangles.push_back(buildPrimitive<QorMeshRectangle>(VerticesIDs, 4, TextureID));
}

void Qor3D_Mesh::AddMesh(const Qor3D_Mesh& Mesh) {
    // VertexMap[i] is the ID here of the source's vertex i; entry 0 maps to 0, no vertex.
    const std::int32_t n = Mesh.GetVertexCount();
    // Example: with 5 vertices here and 3 in the source, the map becomes [0, 6, 7, 8].
    std::vector<std::int32_t> VertexMap(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Coordinates come from the source's vertex list, not from the primitives' own corners.
        const QorMeshVertex& v = *Mesh.GetVertex(i);
        VertexMap[static_cast<std::size_t>(i)] = AddVertex(v.x, v.y, v.Z);
    }

    const auto mapped = [&](std::int32_t sourceID) {
        if (sourceID < 0 || sourceID > n)
            throw RunError(ErrSubscriptOutOfRange,
                           "Subscript out of range: the merged mesh has no vertex " +
                               std::to_string(sourceID));
        // Source ID 0 maps to 0, which AddTriangle and AddRectangle then reject as an unknown
        // vertex. Lines are not copied.
        return VertexMap[static_cast<std::size_t>(sourceID)];
    };

    std::array<std::int32_t, 4> CornerIDs{}; // indices 1 to 4
    const std::int32_t triangles = Mesh.GetTriangleCount();
    for (std::int32_t i = 1; i <= triangles; ++i) {
        const auto t = Mesh.GetTriangle(i);
        for (std::int32_t k = 1; k <= 3; ++k)
            CornerIDs[static_cast<std::size_t>(k - 1)] = mapped(t->GetVectorMeshID(k));
        AddTriangle(VertexIDArray(CornerIDs), t->TextureID);
    }
    const std::int32_t rectangles = Mesh.GetRectangleCount();
    for (std::int32_t i = 1; i <= rectangles; ++i) {
        const auto r = Mesh.GetRectangle(i);
        for (std::int32_t k = 1; k <= 4; ++k)
            CornerIDs[static_cast<std::size_t>(k - 1)] = mapped(r->GetVectorMeshID(k));
        AddRectangle(VertexIDArray(CornerIDs), r->TextureID);
    }
}

void Qor3D_Mesh::Clear() {
    Vertices = {};
    Lines = {};
    Triangles = {};
    Rectangles = {};
    Rotation = {};
    Position = {};
    // With Vertices empty, this empties the cache too. The texture list and TextureUse are kept.
    UpdateVertices();
}

void Qor3D_Mesh::LoadDXF(const std::string&) {}

void Qor3D_Mesh::SetTextureUse(std::int32_t Use) {
    // Every value except 1 turns texture use on.
    TextureUse = Use != 1;
}

void Qor3D_Mesh::AddTexture(std::shared_ptr<DirectDrawSurface7> Texture) {
    Textures->Add(std::move(Texture));
}

std::int32_t Qor3D_Mesh::GetTriangleCount() const {
    return countOf(Triangles.size());
}
std::int32_t Qor3D_Mesh::GetRectangleCount() const {
    return countOf(Rectangles.size());
}
std::int32_t Qor3D_Mesh::GetVertexCount() const {
    return countOf(Vertices.size());
}

// The pointer is shared, so changes made through it act on the mesh's own primitive.
std::shared_ptr<QorMeshTriangle> Qor3D_Mesh::GetTriangle(std::int32_t TriangleID) const {
    return itemAt(Triangles, TriangleID, "triangle");
}

std::shared_ptr<QorMeshRectangle> Qor3D_Mesh::GetRectangle(std::int32_t RectangleID) const {
    return itemAt(Rectangles, RectangleID, "rectangle");
}

std::shared_ptr<QorMeshVertex> Qor3D_Mesh::GetVertex(std::int32_t VertexID) const {
    return itemAt(Vertices, VertexID, "vertex");
}

} // namespace rozo::mesh
