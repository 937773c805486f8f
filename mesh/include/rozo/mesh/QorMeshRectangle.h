#pragma once
/// @file
/// A rectangle of a mesh: four corners in drawing order around it, each a copy of a vertex
/// position with that vertex's ID, plus a position and rotation of its own that it turns into a
/// world matrix every time it is drawn. It draws itself as a five-vertex triangle fan (corners
/// 1, 2, 3, 4 and 1 again) and, when selected, a white outline over it. Corners 1, 2, 3 and 4
/// are drawn white at texture coordinates (0, 0), (1, 0), (1, 1) and (0, 1), where (0, 0) is the
/// top-left corner of the texture image: corners given clockwise from the top left show the
/// image upright. The world matrix it sets stays set on the device after it.
///
/// The draw-ready vertices of the fan are built once, at the first Render; corner changes made
/// after that show in GetVertex, the export and the selection outline, not in the fan.

#include "D3D7.h"
#include "Direct3DDevice7.h"
#include "TextureSource.h"
#include "Value.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rozo::mesh {

class QorMeshRectangle {
  public:
    /// Texture number of the rectangle, looked up in the texture source when Render is given no
    /// texture.
    std::int32_t TextureID = 0;

    /// Draws the rectangle:
    ///  1. the world matrix becomes identity x Rx x Ry x Rz x T (rotations about X, Y, Z by the
    ///     angles of GetRotation, each left out when its angle is 0, then the translation by
    ///     GetPosition) and is set as the device's world transform, which stays set;
    ///  2. the fan's vertices are built if not built yet;
    ///  3. texture stage 0 gets `Texture` when given, otherwise the texture of TextureID (left as
    ///     it is when the texture source has none);
    ///  4. the fan is drawn;
    ///  5. when `Selected`, an outline built from the current corners is drawn as a five-vertex
    ///     line strip with no texture.
    /// A failed device call raises its status; nothing after it happens.
    void Render(Direct3DDevice7& Device, bool Selected = false,
                DirectDrawSurface7* Texture = nullptr);

    /// Corner `VertID` (1 to 4; 2.5 is corner 2, 3.5 corner 4) becomes (x, y, Z) in single
    /// precision, and its vertex ID `VectorMeshID`. A corner outside 1 to 4 raises 9 before
    /// anything is stored; a failing conversion raises 13 or 6, keeping what was stored before it
    /// (x, then y, then Z).
    void SetVertex(const Value& VertID, const Value& x, const Value& y, const Value& Z,
                   std::int32_t VectorMeshID = 0);

    /// Adds (x, y, Z) to the position, axis by axis. A sum that overflows raises 11.
    void Move(const Value& x, const Value& y, const Value& Z);

    /// Adds (x, y, Z) degrees to the rotation angles about X, Y and Z, in that order; an angle
    /// that ends above 360 has 360 taken off once (350 + 20 is 10, 700 + 30 is 370, 360 stays
    /// 360, negative angles stay negative). A sum that overflows raises 11.
    void Rotate(const Value& x, const Value& y, const Value& Z);

    /// The position of corner `VertID` (1 to 4), without the rectangle's own placement; raises 9
    /// for another corner.
    void GetVertex(const Value& VertID, float& x, float& y, float& Z) const;
    /// All four corners as GetVertex gives them, in corner order.
    const std::array<D3DVECTOR, 4>& Corners() const { return Vectors; }

    /// The position and the rotation (degrees about X, Y, Z, stored as given) applied when drawn.
    void SetPosition(const Value& x, const Value& y, const Value& Z);
    void SetRotation(const Value& x, const Value& y, const Value& Z);
    D3DVECTOR GetPosition() const { return Position; }
    D3DVECTOR GetRotation() const { return Rotation; }

    /// The vertex ID given for corner `VertID` (1 to 4); raises 9 for another corner.
    std::int32_t GetVectorMeshID(const Value& VertID) const;

    /// Where Render finds the texture of TextureID when it is given none. A mesh sets its own
    /// texture list on the primitives it creates; without a source no texture is set.
    void SetTextureSource(std::shared_ptr<const TextureSource> source) {
        textures_ = std::move(source);
    }

  private:
    using Fan = std::array<D3DLVERTEX, 5>;

    void BuildVertices();
    static Fan FanOf(const std::array<D3DVECTOR, 4>& corners);
    static D3DMATRIX RotationMatrix(const D3DMATRIX& M, float ax, float ay, float az);
    static D3DMATRIX UnitMatrix();
    static D3DMATRIX MultiplyMatrices(const D3DMATRIX& P, const D3DMATRIX& Q);
    static D3DMATRIX TranslationMatrix(const D3DMATRIX& M, float x, float y, float z);

    std::array<D3DVECTOR, 4> Vectors{};
    Fan LitVertices{};
    D3DVECTOR Position{};
    D3DVECTOR Rotation{};
    bool VerticesBuilt = false;
    D3DMATRIX WorldMatrix{};
    std::array<std::int32_t, 4> VectorMeshIDs{};
    std::shared_ptr<const TextureSource> textures_;
};

} // namespace rozo::mesh
