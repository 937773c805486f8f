#pragma once
/// @file
/// A triangle of a mesh. It keeps its own copy of its three corner positions (set when the mesh
/// builds it) with the mesh's vertex ID of each corner, and draws itself as a three-vertex
/// triangle fan under the device's current world transform (it sets none itself). Its corners
/// 1, 2 and 3 are drawn white at texture coordinates (0, 0), (1, 0) and (1, 1), where (0, 0) is
/// the top-left corner of the texture image.
///
/// The draw-ready vertices are built once, at the first Render; corner changes made after that
/// (SetVertex, Move) show in GetVertex and in the export but not in the drawing.

#include "D3D7.h"
#include "Direct3DDevice7.h"
#include "TextureSource.h"
#include "Value.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rozo::mesh {

class QorMeshTriangle {
  public:
    /// Texture number of the triangle, looked up in the texture source when drawn.
    std::int32_t TextureID = 0;

    /// Builds the draw-ready vertices if not built yet, sets texture stage 0 to the texture of
    /// TextureID (left as it is when the texture source has none), and draws the three corners as
    /// a triangle fan. A failed device call raises its status; nothing after it happens.
    void Render(Direct3DDevice7& Device);

    /// Corner `VertID` (1 to 3; 2.5 is corner 2) becomes (x, y, Z) in single precision, and its
    /// vertex ID `VectorMeshID`. A corner outside 1 to 3 raises 9 before anything is stored; a
    /// failing conversion raises 13 or 6, keeping what was stored before it (x, then y, then Z).
    void SetVertex(const Value& VertID, const Value& x, const Value& y, const Value& Z,
                   std::int32_t VectorMeshID = 0);

    /// Adds (x, y, Z) to every corner, corner 1 first. A sum that overflows raises 11; corners
    /// and axes done before it keep their new values.
    void Move(float x, float y, float Z);

    /// A triangle does not turn: accepted for symmetry with the rectangle, changes nothing.
    void Rotate(const Value& x, const Value& y, const Value& Z);

    /// The position of corner `VertID` (1 to 3); raises 9 for another corner.
    void GetVertex(const Value& VertID, float& x, float& y, float& Z) const;
    /// All three corners as GetVertex gives them, in corner order.
    const std::array<D3DVECTOR, 3>& Corners() const { return Vectors; }

    /// The vertex ID given for corner `VertID` (1 to 3); raises 9 for another corner.
    std::int32_t GetVectorMeshID(const Value& VertID) const;

    /// Where Render finds the texture of TextureID. A mesh sets its own texture list on the
    /// primitives it creates; without a source no texture is set.
    void SetTextureSource(std::shared_ptr<const TextureSource> source) {
        textures_ = std::move(source);
    }

  private:
    void BuildVertices();

    std::array<D3DVECTOR, 3> Vectors{};
    std::array<D3DLVERTEX, 3> LitVertices{};
    bool VerticesBuilt = false;
    std::array<std::int32_t, 3> VectorMeshIDs{};
    std::shared_ptr<const TextureSource> textures_;
};

} // namespace rozo::mesh
