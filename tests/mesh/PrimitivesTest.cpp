/*
 * Tests QorMeshTriangle and QorMeshRectangle on their own, using RecordingDevice to capture the
 * calls a render makes. A corner is chosen by rounding a Value to a whole number, and arguments
 * are converted one at a time in order. A rectangle keeps its own rotation and position and turns
 * them into a world matrix set before drawing. A triangle moves its corners and ignores rotation.
 * Both look up their texture by ID in a shared TextureList and stop when the device reports an
 * error.
 */
#include "QorMeshRectangle.h"
#include "QorMeshTriangle.h"
#include "RecordingDevice.h"

#include "ErrorExpect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <vector>

using namespace rozo::mesh;
using Call = RecordingDevice::Call;

namespace {

// Used as both the diffuse and the specular colour of every expected vertex, with the alpha byte
// zero.
constexpr D3DCOLOR kWhiteRGB = 0x00FFFFFF;

// Fields are position, a reserved zero, diffuse colour, specular colour and the texture
// coordinates tu and tv.
D3DLVERTEX lit(float x, float y, float z, float tu, float tv) {
    return D3DLVERTEX{x, y, z, 0, kWhiteRGB, kWhiteRGB, tu, tv};
}

template <class P> D3DVECTOR cornerOf(const P& p, const Value& id) {
    D3DVECTOR v;
    p.GetVertex(id, v.x, v.y, v.z);
    return v;
}

// A unit square in the XY plane, corners in drawing order with vertex IDs 11 to 14.
QorMeshRectangle unitSquare() {
    QorMeshRectangle r;
    r.SetVertex(1, 0, 0, 0, 11);
    r.SetVertex(2, 1, 0, 0, 12);
    r.SetVertex(3, 1, 1, 0, 13);
    r.SetVertex(4, 0, 1, 0, 14);
    return r;
}

// Multiplies a row vector with w = 1 by the matrix, so the translation comes from row 4 (_41 to
// _43).
D3DVECTOR transformed(const D3DMATRIX& m, D3DVECTOR p) {
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
            p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

} // namespace

TEST(Primitives, SetVertexAddressesCornersByRoundedNumber) {
    struct Case {
        Value id;
        std::optional<int> triangleCorner; // none: error 9
        std::optional<int> rectangleCorner;
    };
    // Halves round to even: 2.5 picks corner 2 and 3.5 picks corner 4, which only a rectangle has.
    // 0 and -1 are refused by both, and "2" is converted.
    const Case cases[] = {
        {1, 1, 1},
        {3, 3, 3},
        {4, std::nullopt, 4},
        {0, std::nullopt, std::nullopt},
        {2.5, 2, 2},
        {3.5, std::nullopt, 4},
        {"2", 2, 2},
        {-1, std::nullopt, std::nullopt},
    };
    // On a refused ID nothing is stored, so every corner stays zero. On success only the addressed
    // corner changes, and the others keep ID 0.
    const auto check = [](auto primitive, const Value& id, std::optional<int> corner, int count) {
        if (!corner) {
            EXPECT_RUN_ERROR(primitive.SetVertex(id, 1, 2, 3, 5), rozo::ErrSubscriptOutOfRange);
            EXPECT_RUN_ERROR(primitive.GetVectorMeshID(id), rozo::ErrSubscriptOutOfRange);
            for (int k = 1; k <= count; ++k)
                EXPECT_EQ(cornerOf(primitive, k), D3DVECTOR{});
            return;
        }
        primitive.SetVertex(id, 1, "2", 3.5, 5);
        for (int k = 1; k <= count; ++k) {
            const bool set = k == *corner;
            EXPECT_EQ(cornerOf(primitive, k), (set ? D3DVECTOR{1, 2, 3.5f} : D3DVECTOR{}));
            EXPECT_EQ(primitive.GetVectorMeshID(k), set ? 5 : 0);
        }
    };
    for (const Case& c : cases) {
        check(QorMeshTriangle{}, c.id, c.triangleCorner, 3);
        check(QorMeshRectangle{}, c.id, c.rectangleCorner, 4);
    }
}

TEST(Primitives, SetVertexKeepsStoresMadeBeforeAFailingConversion) {
    QorMeshTriangle t;
    t.SetVertex(1, 0, 0, 0, 4);
    // The arguments are stored one by one. x = 5 is written before "north" fails, so the ID 9 is
    // never reached and the old ID 4 stays.
    EXPECT_RUN_ERROR(t.SetVertex(1, 5, "north", 7, 9), rozo::ErrTypeMismatch);
    EXPECT_EQ(cornerOf(t, 1), (D3DVECTOR{5, 0, 0}));
    EXPECT_EQ(t.GetVectorMeshID(1), 4);
    EXPECT_RUN_ERROR(t.SetVertex(1, 1, 1, 1e39, 9), rozo::ErrOverflow);

    t.SetVertex(2, 1, 1, 1); // no vertex ID given: 0
    EXPECT_EQ(t.GetVectorMeshID(2), 0);
}

TEST(Rectangle, RotateWrapsOnceAbove360) {
    struct Case {
        float start, delta, expected;
    };
    // Rotate adds the change and subtracts 360 once when the result is above 360. 350 + 20 = 370
    // becomes 10, but 360 is not above 360 and stays. 700 + 30 = 730 becomes 370, wrapped only
    // once. Negative results are left alone.
    const Case cases[] = {{350, 20, 10}, {360, 0, 360}, {700, 30, 370}, {-30, -10, -40}};
    for (const Case& c : cases) {
        QorMeshRectangle r;
        r.SetRotation(c.start, c.start, c.start);
        r.Rotate(c.delta, c.delta, c.delta);
        EXPECT_EQ(r.GetRotation(), (D3DVECTOR{c.expected, c.expected, c.expected}))
            << c.start << " + " << c.delta;
    }
    QorMeshRectangle r;
    // SetRotation stores its value without wrapping.
    r.SetRotation(720, 0, 0);
    EXPECT_EQ(r.GetRotation().x, 720);
    r.SetRotation(FLT_MAX, 0, 0);
    // FLT_MAX plus FLT_MAX overflows the float range and raises ErrFloatingPoint.
    EXPECT_RUN_ERROR(r.Rotate(FLT_MAX, 0, 0), rozo::ErrFloatingPoint);
}

TEST(Rectangle, WorldMatrixRotatesAboutXThenYThenZ_ThenTranslates) {
    RecordingDevice device;
    QorMeshRectangle r = unitSquare();
    r.SetPosition(1, 2, 3);
    r.Render(device);
    ASSERT_EQ(device.Calls().at(0).call, Call::SetTransform);
    EXPECT_EQ(device.Calls()[0].transformType, D3DTRANSFORMSTATE_WORLD);
    // With no rotation the matrix is the identity, with the position (1, 2, 3) in the translation
    // row.
    D3DMATRIX expected{};
    expected._11 = expected._22 = expected._33 = expected._44 = 1;
    expected._41 = 1, expected._42 = 2, expected._43 = 3;
    EXPECT_EQ(device.Calls()[0].matrix, expected);

    // (0, 1, 0) turned 90 degrees about X goes to (0, 0, -1), then about Y to (1, 0, 0); the
    // other order would give (0, 0, -1).
    device.Reset();
    // The turned point (1, 0, 0) plus the position (1, 2, 3) gives the expected (2, 2, 3).
    r.SetRotation(90, 90, 0);
    r.Render(device);
    const D3DVECTOR p = transformed(device.Calls().at(0).matrix, {0, 1, 0});
    EXPECT_NEAR(p.x, 2, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);
    EXPECT_NEAR(p.z, 3, 1e-6);

    // Moving adds to the position.
    device.Reset();
    r.SetRotation(0, 0, 0);
    // Move adds to the position: x goes from 1 to 1.5, and y goes from 2 to 0 once the string "-2"
    // is converted.
    r.Move(0.5, "-2", 0);
    r.Render(device);
    EXPECT_EQ(device.Calls().at(0).matrix._41, 1.5f);
    EXPECT_EQ(device.Calls().at(0).matrix._42, 0);
}

TEST(Rectangle, SelectedDrawsTheTexturedFanThenAnUntexturedOutline) {
    RecordingDevice device;
    DirectDrawSurface7 texture;
    QorMeshRectangle r = unitSquare();
    // Selected rendering records five calls: the world transform, the texture, the fan, clearing
    // the texture, and the outline.
    r.Render(device, true, &texture);

    // The fan repeats corner 1 at the end, so the same five vertices also close the outline.
    // Texture coordinates follow the corner number, from (0, 0) to (0, 1).
    const std::vector<D3DLVERTEX> square = {lit(0, 0, 0, 0, 0), lit(1, 0, 0, 1, 0),
                                            lit(1, 1, 0, 1, 1), lit(0, 1, 0, 0, 1),
                                            lit(0, 0, 0, 0, 0)};
    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].call, Call::SetTexture);
    EXPECT_EQ(calls[1].surface, &texture);
    EXPECT_EQ(calls[2].primitiveType, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(calls[2].vertexFormat, D3DFVF_LVERTEX);
    EXPECT_EQ(calls[2].vertices, square);
    EXPECT_EQ(calls[3].call, Call::SetTexture);
    EXPECT_EQ(calls[3].surface, nullptr);
    EXPECT_EQ(calls[4].primitiveType, D3DPT_LINESTRIP);
    EXPECT_EQ(calls[4].vertices, square);

    // A corner changed after the first drawing moves the outline, not the fan.
    device.Reset();
    // The moved corner 3 keeps its texture coordinates (1, 1) in the outline.
    r.SetVertex(3, 2, 2, 0, 13);
    r.Render(device, true, &texture);
    EXPECT_EQ(device.Calls().at(2).vertices, square);
    EXPECT_EQ(device.Calls().at(4).vertices[2], lit(2, 2, 0, 1, 1));
}

TEST(Triangle, DrawsAFanOfItsCornersOnce_MovesButDoesNotTurn) {
    RecordingDevice device;
    QorMeshTriangle t;
    t.SetVertex(1, 0, 0, 0);
    t.SetVertex(2, 1, 0, 0);
    t.SetVertex(3, 1, 1, 0);
    t.Render(device);
    // One call is recorded here, the fan of three corners, with no world transform.
    ASSERT_EQ(device.Calls().size(), 1u); // no texture source: no SetTexture, no transform
    const std::vector<D3DLVERTEX> fan = {lit(0, 0, 0, 0, 0), lit(1, 0, 0, 1, 0),
                                         lit(1, 1, 0, 1, 1)};
    EXPECT_EQ(device.Calls()[0].primitiveType, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(device.Calls()[0].vertices, fan);

    // Rotate leaves a triangle as it is and does not even convert "any". Move adds to each corner,
    // so (1, 1, 0) becomes (2, 3, 3).
    t.Rotate(90, 90, "any");
    t.Move(1, 2, 3);
    EXPECT_EQ(cornerOf(t, 1), (D3DVECTOR{1, 2, 3}));
    EXPECT_EQ(cornerOf(t, 3), (D3DVECTOR{2, 3, 3}));
    t.Render(device);
    // The moved corners are not in this fan: it still holds the vertices of the first render.
    EXPECT_EQ(device.Calls().at(1).vertices, fan);

    // An overflowing move stops at the failing axis, earlier ones stay moved.
    t.Move(0, FLT_MAX, 0);
    // The move handles corner 1 axis by axis. Its x becomes 2, and then y fails, so z and corner 2
    // are never moved. Corner 2's x is still 2 from the earlier move by 1.
    EXPECT_RUN_ERROR(t.Move(1, FLT_MAX, 1), rozo::ErrFloatingPoint);
    EXPECT_EQ(cornerOf(t, 1), (D3DVECTOR{2, FLT_MAX, 3}));
    EXPECT_EQ(cornerOf(t, 2).x, 2);
}

TEST(Primitives, TakeTheirTextureFromTheirSourceAndStopAtAFailedCall) {
    auto textures = std::make_shared<TextureList>();
    DirectDrawSurface7 first, second;
    // The no-op deleters let the list share surfaces that live on the stack without freeing them.
    textures->Add(std::shared_ptr<DirectDrawSurface7>(&first, [](auto*) {}));
    textures->Add(std::shared_ptr<DirectDrawSurface7>(&second, [](auto*) {}));

    RecordingDevice device;
    QorMeshTriangle t;
    t.SetTextureSource(textures);
    // Texture IDs count from 1, so ID 2 selects the second surface.
    t.TextureID = 2;
    t.Render(device);
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].surface, &second);

    device.Reset();
    t.TextureID = 3; // no such texture: the device keeps its texture, the triangle is drawn
    t.Render(device);
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].call, Call::DrawPrimitive);

    device.Reset();
    QorMeshRectangle r = unitSquare();
    r.SetTextureSource(textures);
    r.TextureID = 1;
    // The device fails the SetTexture call with -5. The error carries that number, and nothing is
    // drawn after it.
    device.FailCall(Call::SetTexture, 1, -5);
    EXPECT_RUN_ERROR(r.Render(device), -5);
    EXPECT_EQ(device.CallCount(Call::DrawPrimitive), 0u);

    device.Reset();
    // With a failed world transform, the render stops after that first call.
    device.FailCall(Call::SetTransform, 1, -6);
    EXPECT_RUN_ERROR(r.Render(device, true), -6);
    EXPECT_EQ(device.Calls().size(), 1u);
}
