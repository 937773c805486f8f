/*
 * Stores a triangle's three corners directly in mesh coordinates, with no rotation or position of
 * its own. Move shifts the corners and Rotate has no effect. Render builds a three-vertex lit fan
 * from the corners on the first call, keeps it, and sets a texture from the shared list before
 * drawing.
 */
#include "QorMeshTriangle.h"

#include "PrimitiveParts.h"

namespace rozo::mesh {

using detail::CornerSlot;

void QorMeshTriangle::BuildVertices() {
    VerticesBuilt = true;
    // Texture coordinates (0,0), (1,0) and (1,1) match the first three corners of a rectangle.
    LitVertices[0] = detail::LitCorner(Vectors[0], 0, 0);
    LitVertices[1] = detail::LitCorner(Vectors[1], 1, 0);
    LitVertices[2] = detail::LitCorner(Vectors[2], 1, 1);
}

void QorMeshTriangle::Render(Direct3DDevice7& Device) {
    if (!VerticesBuilt) BuildVertices();
    // With no list, or no texture for the ID, the device keeps whatever texture it already has.
    if (DirectDrawSurface7* texture = textures_ ? textures_->GetText(TextureID) : nullptr)
        CheckStatus(Device.SetTexture(0, texture), "SetTexture");
    CheckStatus(Device.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, LitVertices.data(), 3, 0),
                "DrawPrimitive");
}

void QorMeshTriangle::SetVertex(const Value& VertID, const Value& x, const Value& y, const Value& Z,
                                std::int32_t VectorMeshID) {
    // An invalid corner throws before any coordinate is written.
    const std::size_t slot = CornerSlot(VertID, 3);
    Vectors[slot].x = x.ToSingle();
    Vectors[slot].y = y.ToSingle();
    Vectors[slot].z = Z.ToSingle();
    VectorMeshIDs[slot] = VectorMeshID;
}

void QorMeshTriangle::Move(float x, float y, float Z) {
    // Each sum is checked, so an overflow leaves the corners before it already moved.
    for (D3DVECTOR& corner : Vectors) {
        corner.x = detail::CheckedSum(corner.x, x);
        corner.y = detail::CheckedSum(corner.y, y);
        corner.z = detail::CheckedSum(corner.z, Z);
    }
}

void QorMeshTriangle::Rotate(const Value&, const Value&, const Value&) {}

void QorMeshTriangle::GetVertex(const Value& VertID, float& x, float& y, float& Z) const {
    const D3DVECTOR& corner = Vectors[CornerSlot(VertID, 3)];
    x = corner.x;
    y = corner.y;
    Z = corner.z;
}

std::int32_t QorMeshTriangle::GetVectorMeshID(const Value& VertID) const {
    return VectorMeshIDs[CornerSlot(VertID, 3)];
}

} // namespace rozo::mesh
