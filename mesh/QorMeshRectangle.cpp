/*
 * Stores a rectangle's four corners as given and places them at draw time through a world matrix
 * built from its Rotation, in degrees, and its Position. Move and Rotate add to those two, while
 * SetPosition and SetRotation replace them. The lit fan is built from the corners on the first
 * Render and kept from then on, whereas the selection outline is rebuilt from the corners on every
 * call.
 */
#include "QorMeshRectangle.h"

#include "DirectX7.h"
#include "PrimitiveParts.h"

#include "RunError.h"

#include <cmath>
#include <string>

namespace rozo::mesh {

using detail::CornerSlot;

namespace {

// Degrees to radians: 3.141592653 / 180.
constexpr double kRadiansPerDegree = 0.017453292516666667;

// `angle` + `delta`, less 360 once when the sum is above 360.
float wrappedAngle(float angle, float delta) {
    // Example: 350 + 20 gives 370, which becomes 10. Only one 360 is taken off, so 350 + 400 gives
    // 390.
    float sum = detail::CheckedSum(angle, delta);
    if (sum > 360) sum = detail::CheckedSum(sum, -360.0f);
    return sum;
}

} // namespace

QorMeshRectangle::Fan QorMeshRectangle::FanOf(const std::array<D3DVECTOR, 4>& corners) {
    // The corners map to texture coordinates (0,0), (1,0), (1,1) and (0,1). The fifth entry
    // repeats the first, so the same array also closes the outline when it is drawn as a line
    // strip.
    return Fan{detail::LitCorner(corners[0], 0, 0), detail::LitCorner(corners[1], 1, 0),
               detail::LitCorner(corners[2], 1, 1), detail::LitCorner(corners[3], 0, 1),
               detail::LitCorner(corners[0], 0, 0)};
}

void QorMeshRectangle::BuildVertices() {
    VerticesBuilt = true;
    LitVertices = FanOf(Vectors);
}

D3DMATRIX QorMeshRectangle::UnitMatrix() {
    D3DMATRIX m;
    DirectX7().IdentityMatrix(m);
    return m;
}

// P x Q applied the other way round: the result is Q x P, so a point is transformed by Q first.
D3DMATRIX QorMeshRectangle::MultiplyMatrices(const D3DMATRIX& P, const D3DMATRIX& Q) {
    D3DMATRIX result;
    // The operands are swapped on purpose: see the comment above.
    DirectX7().MatrixMultiply(result, Q, P);
    return result;
}

D3DMATRIX QorMeshRectangle::RotationMatrix(const D3DMATRIX& M, float ax, float ay, float az) {
    D3DMATRIX A = M;
    const float angles[3] = {ax, ay, az};
    // Axes are applied in the order x, y, z, each after the one before it. Zero angles are
    // skipped, so with no rotation M is returned unchanged.
    for (int axis = 0; axis < 3; ++axis) {
        if (angles[axis] == 0) continue;
        D3DMATRIX R = UnitMatrix();
        // Example: 90 degrees gives r of about 1.5708, so c is about 0 and s is 1.
        const double r = angles[axis] * kRadiansPerDegree;
        const float c = static_cast<float>(std::cos(r));
        const float s = static_cast<float>(std::sin(r));
        // A huge or infinite angle yields a NaN cosine, which this check turns into error 11.
        if (!std::isfinite(c) || !std::isfinite(s))
            throw RunError(ErrFloatingPoint, "Floating-point error: angle " +
                                                 std::to_string(angles[axis]) + " is out of range");
        switch (axis) {
        case 0:
            R._22 = c, R._23 = -s, R._32 = s, R._33 = c;
            break;
        case 1:
            R._11 = c, R._13 = s, R._31 = -s, R._33 = c;
            break;
        default:
            R._11 = c, R._12 = -s, R._21 = s, R._22 = c;
            break;
        }
        A = MultiplyMatrices(R, A);
    }
    return A;
}

D3DMATRIX QorMeshRectangle::TranslationMatrix(const D3DMATRIX& M, float x, float y, float z) {
    D3DMATRIX T = UnitMatrix();
    // The offset sits in the fourth row, and M is applied before it, so the rotated corners are
    // then shifted.
    T._41 = x;
    T._42 = y;
    T._43 = z;
    return MultiplyMatrices(T, M);
}

void QorMeshRectangle::Render(Direct3DDevice7& Device, bool Selected, DirectDrawSurface7* Texture) {
    // The world matrix is rebuilt from scratch on every draw: rotate first, then translate.
    DirectX7().IdentityMatrix(WorldMatrix);
    WorldMatrix = RotationMatrix(WorldMatrix, Rotation.x, Rotation.y, Rotation.z);
    WorldMatrix = TranslationMatrix(WorldMatrix, Position.x, Position.y, Position.z);
    CheckStatus(Device.SetTransform(D3DTRANSFORMSTATE_WORLD, WorldMatrix), "SetTransform");

    if (!VerticesBuilt) BuildVertices();

    // A texture passed in wins; otherwise the rectangle's own list is searched. With neither, the
    // device keeps its current texture.
    if (!Texture && textures_) Texture = textures_->GetText(TextureID);
    if (Texture) CheckStatus(Device.SetTexture(0, Texture), "SetTexture");
    CheckStatus(Device.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, LitVertices.data(), 5, 0),
                "DrawPrimitive");

    if (Selected) {
        const Fan outline = FanOf(Vectors);
        // The texture is cleared before the outline is drawn; five vertices make four segments,
        // ending back at corner 1.
        CheckStatus(Device.SetTexture(0, nullptr), "SetTexture");
        CheckStatus(Device.DrawPrimitive(D3DPT_LINESTRIP, D3DFVF_LVERTEX, outline.data(), 5, 0),
                    "DrawPrimitive");
    }
}

void QorMeshRectangle::SetVertex(const Value& VertID, const Value& x, const Value& y,
                                 const Value& Z, std::int32_t VectorMeshID) {
    // An invalid corner throws before any coordinate is written.
    const std::size_t slot = CornerSlot(VertID, 4);
    Vectors[slot].x = x.ToSingle();
    Vectors[slot].y = y.ToSingle();
    Vectors[slot].z = Z.ToSingle();
    VectorMeshIDs[slot] = VectorMeshID;
}

void QorMeshRectangle::Move(const Value& x, const Value& y, const Value& Z) {
    // Move changes Position and leaves the corners alone. An overflow on y or z leaves the axes
    // before it already updated.
    Position.x = detail::CheckedSum(Position.x, x.ToSingle());
    Position.y = detail::CheckedSum(Position.y, y.ToSingle());
    Position.z = detail::CheckedSum(Position.z, Z.ToSingle());
}

void QorMeshRectangle::Rotate(const Value& x, const Value& y, const Value& Z) {
    Rotation.x = wrappedAngle(Rotation.x, x.ToSingle());
    Rotation.y = wrappedAngle(Rotation.y, y.ToSingle());
    Rotation.z = wrappedAngle(Rotation.z, Z.ToSingle());
}

void QorMeshRectangle::GetVertex(const Value& VertID, float& x, float& y, float& Z) const {
    const D3DVECTOR& corner = Vectors[CornerSlot(VertID, 4)];
    x = corner.x;
    y = corner.y;
    Z = corner.z;
}

void QorMeshRectangle::SetPosition(const Value& x, const Value& y, const Value& Z) {
    Position.x = x.ToSingle();
    Position.y = y.ToSingle();
    Position.z = Z.ToSingle();
}

void QorMeshRectangle::SetRotation(const Value& x, const Value& y, const Value& Z) {
    Rotation.x = x.ToSingle();
    Rotation.y = y.ToSingle();
    Rotation.z = Z.ToSingle();
}

// This returns the mesh vertex ID stored by SetVertex, which AddMesh uses to remap corners.
std::int32_t QorMeshRectangle::GetVectorMeshID(const Value& VertID) const {
    return VectorMeshIDs[CornerSlot(VertID, 4)];
}

} // namespace rozo::mesh
