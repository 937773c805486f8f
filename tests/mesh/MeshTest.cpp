/*
 * Tests the bookkeeping of Qor3D_Mesh. IDs are 1-based and restart after Clear. Arguments given as
 * strings are converted, and a failed conversion stores nothing. Triangle and rectangle corners
 * are copies of the vertices taken when the primitive is added. AddMesh appends remapped copies
 * from another mesh. SetPosition moves triangle corners by the change in position but sets each
 * rectangle's own position, and Rotate turns only rectangles. The corner and meshIDs helpers read
 * back primitives through their 1-based corner accessors.
 */
#include "Qor3D_Mesh.h"
#include "RecordingDevice.h"

#include "ErrorExpect.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace rozo::mesh;

namespace {

// Reads corner k, counted from 1, of a triangle into one vector. The overload below does the same
// for a rectangle.
D3DVECTOR corner(const QorMeshTriangle& t, int k) {
    D3DVECTOR v;
    t.GetVertex(k, v.x, v.y, v.z);
    return v;
}

D3DVECTOR corner(const QorMeshRectangle& r, int k) {
    D3DVECTOR v;
    r.GetVertex(k, v.x, v.y, v.z);
    return v;
}

// Collects the vertex IDs recorded for corners 1 to corners. The auto parameter makes this a
// function template, so it serves both triangles and rectangles.
std::vector<int> meshIDs(const auto& primitive, int corners) {
    std::vector<int> ids;
    for (int k = 1; k <= corners; ++k)
        ids.push_back(primitive.GetVectorMeshID(k));
    return ids;
}

// Vertex i at (i, 10 i, 100 i).
void addVertices(Qor3D_Mesh& mesh, int n) {
    for (int i = 1; i <= n; ++i)
        mesh.AddVertex(i, 10 * i, 100 * i);
}

} // namespace

TEST(Mesh, IdsCountUpFromOneAndStartAgainAfterClear) {
    Qor3D_Mesh mesh;
    EXPECT_EQ(mesh.AddVertex(0, 0, 0), 1);
    // The string "1.5" is converted to a number, and the returned ID is the vertex count after the
    // add.
    EXPECT_EQ(mesh.AddVertex("1.5", 2.5, 3), 2);
    EXPECT_EQ(mesh.AddVertex(1, 1, 1), 3);
    EXPECT_EQ(mesh.GetVertex(2)->x, 1.5f);
    mesh.AddTriangle({1, 2, 3}, 0);
    // A rectangle may repeat a corner, as vertex 1 does here.
    mesh.AddRectangle({1, 2, 3, 1}, 0);
    mesh.AddLine({1, 2}, 0);
    mesh.AddPoint(1, 0);
    EXPECT_EQ(mesh.GetVertexCount(), 3);
    EXPECT_EQ(mesh.GetTriangleCount(), 1);
    EXPECT_EQ(mesh.GetRectangleCount(), 1);

    // The test keeps its own handle to triangle 1 so it can be inspected after Clear empties the
    // mesh.
    const auto keptTriangle = mesh.GetTriangle(1);
    mesh.Description = "crate";
    mesh.SetPosition(1, 2, 3);
    mesh.SetRotation(4, 5, 6);
    // Clear empties the lists and zeroes the position and rotation, but keeps Description.
    mesh.Clear();
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    EXPECT_EQ(mesh.GetTriangleCount(), 0);
    EXPECT_EQ(mesh.GetRectangleCount(), 0);
    EXPECT_EQ(mesh.GetPosition(), D3DVECTOR{});
    EXPECT_EQ(mesh.GetRotation(), D3DVECTOR{});
    EXPECT_EQ(mesh.Description, "crate");
    // Corner 2 is vertex 2 (1.5, 2.5, 3) moved by the position (1, 2, 3), giving (2.5, 4.5, 6).
    // The held triangle keeps that shift after Clear.
    EXPECT_EQ(corner(*keptTriangle, 2), (D3DVECTOR{2.5f, 4.5f, 6})); // a caller's copy lives on
    EXPECT_EQ(mesh.AddVertex(0, 0, 0), 1);

    // Only vertex 1 exists after the re-add, so IDs 0 and 2 are out of range, as is any triangle
    // in the now empty list.
    EXPECT_RUN_ERROR(mesh.GetVertex(0), rozo::ErrSubscriptOutOfRange);
    EXPECT_RUN_ERROR(mesh.GetVertex(2), rozo::ErrSubscriptOutOfRange);
    EXPECT_RUN_ERROR(mesh.GetTriangle(1), rozo::ErrSubscriptOutOfRange);
    EXPECT_RUN_ERROR(mesh.GetRectangle(-1), rozo::ErrSubscriptOutOfRange);
}

TEST(Mesh, AddVertexAddsNothingWhenAConversionFails) {
    Qor3D_Mesh mesh;
    // Both failures throw before anything is stored, so the count stays 0.
    EXPECT_RUN_ERROR(mesh.AddVertex(1, "two", 3), rozo::ErrTypeMismatch);
    EXPECT_RUN_ERROR(mesh.AddVertex(1, 2, 1e300), rozo::ErrOverflow);
    EXPECT_EQ(mesh.GetVertexCount(), 0);
}

TEST(Mesh, PrimitivesReadTheirCornersByIndexValue) {
    Qor3D_Mesh mesh;
    addVertices(mesh, 4);
    // The second argument sets the first index of the array. Here the 4 sits at index 0, and only
    // indices 1 to 3 are read as the corners.
    mesh.AddTriangle(VertexIDArray({4, 1, 2, 3}, 0), 7); // entry 0 ignored
    ASSERT_EQ(mesh.GetTriangleCount(), 1);
    EXPECT_EQ(meshIDs(*mesh.GetTriangle(1), 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(corner(*mesh.GetTriangle(1), 3), (D3DVECTOR{3, 30, 300}));
    EXPECT_EQ(mesh.GetTriangle(1)->TextureID, 7);

    // A braced list starts at index 1, so the fifth entry, 99, is never read.
    mesh.AddRectangle({2, 2, 3, 4, 99}, 1); // repeated corners accepted, extra entries ignored
    EXPECT_EQ(meshIDs(*mesh.GetRectangle(1), 4), (std::vector<int>{2, 2, 3, 4}));
    // With first index -2, indices 1 to 4 hold 4, 3, 2, 1, which become the corners.
    mesh.AddRectangle(VertexIDArray({0, 0, 0, 4, 3, 2, 1, 0}, -2), 1); // a long list
    EXPECT_EQ(meshIDs(*mesh.GetRectangle(2), 4), (std::vector<int>{4, 3, 2, 1}));

    // Each failure adds nothing.
    EXPECT_RUN_ERROR(mesh.AddTriangle({1, 2}, 0), rozo::ErrSubscriptOutOfRange);
    // Vertex 5 does not exist among the four, and vertex 0 is never a valid ID.
    EXPECT_RUN_ERROR(mesh.AddTriangle({1, 2, 5}, 0), rozo::ErrSubscriptOutOfRange);
    EXPECT_RUN_ERROR(mesh.AddTriangle({0, 1, 2}, 0), rozo::ErrSubscriptOutOfRange);
    // Here the indices run 0 to 3, so corner 4 has no entry. In the AddLine below, indices 2 and 3
    // leave index 1 without one.
    EXPECT_RUN_ERROR(mesh.AddRectangle(VertexIDArray({1, 2, 3, 4}, 0), 0),
                     rozo::ErrSubscriptOutOfRange);
    EXPECT_RUN_ERROR(mesh.AddLine(VertexIDArray({1, 2}, 2), 0), rozo::ErrSubscriptOutOfRange);
    EXPECT_EQ(mesh.GetTriangleCount(), 1);
    EXPECT_EQ(mesh.GetRectangleCount(), 2);
}

TEST(Mesh, CornersAreCopiesOfTheVerticesAtAddTime) {
    Qor3D_Mesh mesh;
    addVertices(mesh, 3);
    mesh.AddTriangle({1, 2, 3}, 0);
    // GetVertex gives access to the stored vertex itself, so this write changes vertex 1 for any
    // primitive added later.
    mesh.GetVertex(1)->x = 42; // the live vertex
    mesh.AddTriangle({1, 2, 3}, 0);
    EXPECT_EQ(corner(*mesh.GetTriangle(1), 1).x, 1);
    EXPECT_EQ(corner(*mesh.GetTriangle(2), 1).x, 42);
    EXPECT_EQ(mesh.GetVertex(1)->x, 42);
}

TEST(Mesh, AddMeshAppendsRemappedCopies) {
    Qor3D_Mesh source;
    addVertices(source, 4);
    source.AddTriangle({1, 2, 3}, 5);
    source.AddRectangle({4, 3, 2, 1}, 6);
    source.AddLine({1, 2}, 0);
    source.SetPosition(100, 0, 0); // moves the source's corners, not its vertices
    source.Description = "source";

    Qor3D_Mesh mesh;
    addVertices(mesh, 10);
    // The source vertices are appended after the existing ten, so source vertex k becomes vertex
    // 10 + k.
    mesh.AddMesh(source);
    EXPECT_EQ(mesh.GetVertexCount(), 14);
    EXPECT_EQ(mesh.GetVertex(11)->x, 1);
    ASSERT_EQ(mesh.GetTriangleCount(), 1);
    const auto t = mesh.GetTriangle(1);
    EXPECT_EQ(meshIDs(*t, 3), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(t->TextureID, 5);
    // Corners are copied from the source vertices, so corner 1 is (1, 10, 100) and not the
    // source's shifted corner (101, 10, 100).
    EXPECT_EQ(corner(*t, 1), (D3DVECTOR{1, 10, 100}));
    ASSERT_EQ(mesh.GetRectangleCount(), 1);
    EXPECT_EQ(meshIDs(*mesh.GetRectangle(1), 4), (std::vector<int>{14, 13, 12, 11}));
    // A copied rectangle has zero position, and Description is not carried over.
    EXPECT_EQ(mesh.GetRectangle(1)->GetPosition(), D3DVECTOR{});
    EXPECT_EQ(mesh.Description, "");
    EXPECT_EQ(source.GetVertexCount(), 4);

    Qor3D_Mesh empty;
    mesh.AddMesh(empty);
    EXPECT_EQ(mesh.GetVertexCount(), 14);

    // Into itself: exactly one copy of each list.
    source.AddMesh(source);
    // Adding a mesh to itself appends exactly four vertices, one triangle and one rectangle, with
    // IDs shifted by 4. It does not go on copying the entries it has just appended.
    EXPECT_EQ(source.GetVertexCount(), 8);
    ASSERT_EQ(source.GetTriangleCount(), 2);
    EXPECT_EQ(source.GetRectangleCount(), 2);
    EXPECT_EQ(meshIDs(*source.GetTriangle(2), 3), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(meshIDs(*source.GetRectangle(2), 4), (std::vector<int>{8, 7, 6, 5}));
}

TEST(Mesh, AddMeshStopsAtACornerWithoutASourceVertex) {
    for (const int badID : {0, 5, -1}) {
        Qor3D_Mesh source;
        addVertices(source, 4);
        source.AddTriangle({1, 2, 3}, 0);
        source.AddTriangle({1, 2, 3}, 0);
        // This sets corner 2 of the second triangle to a vertex ID that has no source vertex: 0,
        // beyond the four, or negative.
        source.GetTriangle(2)->SetVertex(2, 0, 0, 0, badID);
        Qor3D_Mesh mesh;
        EXPECT_RUN_ERROR(mesh.AddMesh(source), rozo::ErrSubscriptOutOfRange);
        // The vertices and the first triangle are already appended when the bad corner is met, and
        // they are not taken back.
        EXPECT_EQ(mesh.GetVertexCount(), 4); // what was merged stays
        EXPECT_EQ(mesh.GetTriangleCount(), 1);
    }
}

TEST(Mesh, TexturesSurviveClearAndTextureUseOneSwitchesThemOff) {
    struct Case {
        int use;
        bool on;
    };
    for (const Case c : {Case{1, false}, Case{0, true}, Case{-1, true}, Case{2, true}}) {
        Qor3D_Mesh mesh;
        // Only 1 switches textures off, while 0, -1 and 2 all leave them on.
        mesh.SetTextureUse(c.use);
        EXPECT_EQ(mesh.GetTextureUse(), c.on) << c.use;
    }

    auto texture = std::make_shared<DirectDrawSurface7>();
    Qor3D_Mesh mesh;
    mesh.AddTexture(texture);
    mesh.SetTextureUse(0);
    // Clear keeps the texture list, so texture ID 1 below still refers to the texture added above.
    mesh.Clear();
    EXPECT_TRUE(mesh.GetTextureUse());
    mesh.AddVertex(0, 0, 0);
    mesh.AddRectangle({1, 1, 1, 1}, 1);
    RecordingDevice device;
    mesh.Render(device);
    EXPECT_EQ(device.CallCount(RecordingDevice::Call::DrawPrimitive), 1u);
    EXPECT_EQ(device.Calls().at(2).surface, texture.get()); // still texture ID 1
}

TEST(Mesh, SetPositionMovesPresentPrimitivesByTheDisplacement) {
    Qor3D_Mesh mesh;
    addVertices(mesh, 4);
    mesh.AddTriangle({1, 2, 3}, 0);
    mesh.AddRectangle({1, 2, 3, 4}, 0);
    const auto t = mesh.GetTriangle(1);
    const auto r = mesh.GetRectangle(1);

    // Triangle corners move by the change in position: (1, 10, 100) plus (1, 2, 3) gives (2, 12,
    // 103). Setting the same position again moves nothing, and returning to 0 restores the
    // original values.
    mesh.SetPosition(1, 2, 3);
    EXPECT_EQ(corner(*t, 1), (D3DVECTOR{2, 12, 103}));
    EXPECT_EQ(r->GetPosition(), (D3DVECTOR{1, 2, 3}));
    EXPECT_EQ(corner(*r, 1), (D3DVECTOR{1, 10, 100})); // a rectangle moves its own position
    mesh.SetPosition(1, 2, 3);
    EXPECT_EQ(corner(*t, 1), (D3DVECTOR{2, 12, 103}));
    mesh.SetPosition(0, 0, 0);
    EXPECT_EQ(corner(*t, 1), (D3DVECTOR{1, 10, 100}));
    EXPECT_EQ(r->GetPosition(), (D3DVECTOR{0, 0, 0}));

    mesh.SetPosition(5, 0, 0);
    // The new triangle takes the raw vertex x of 1. Moving from 5 to 6 then adds 1 to both
    // triangles, so the old one goes to 6 + 1 = 7 and the new one to 2.
    mesh.AddTriangle({1, 2, 3}, 0);
    mesh.SetPosition(6, 0, 0);
    EXPECT_EQ(corner(*t, 1).x, 7);
    EXPECT_EQ(corner(*mesh.GetTriangle(2), 1).x, 2);
    EXPECT_EQ(mesh.GetVertex(1)->x, 1); // vertices never move

    // An overflowing displacement: the position is stored, nothing moves.
    mesh.SetPosition(-FLT_MAX, 0, 0);
    // The move from -FLT_MAX to FLT_MAX overflows. The new mesh position is stored before the
    // primitives move, while the rectangle keeps -FLT_MAX.
    EXPECT_RUN_ERROR(mesh.SetPosition(FLT_MAX, 0, 0), rozo::ErrFloatingPoint);
    EXPECT_EQ(mesh.GetPosition().x, FLT_MAX);
    EXPECT_EQ(r->GetPosition().x, -FLT_MAX);
}

TEST(Mesh, RotateTurnsRectanglesOnly_SetRotationTurnsNothing) {
    Qor3D_Mesh mesh;
    addVertices(mesh, 4);
    mesh.AddTriangle({1, 2, 3}, 0);
    mesh.AddRectangle({1, 2, 3, 4}, 0);
    mesh.AddRectangle({4, 3, 2, 1}, 0);
    // The string "10" is converted. Each rectangle's rotation becomes (90, 10, 0), while the
    // triangles and the mesh's own rotation stay as they were.
    mesh.Rotate(90, "10", 0);
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(mesh.GetRectangle(i)->GetRotation(), (D3DVECTOR{90, 10, 0}));
    EXPECT_EQ(corner(*mesh.GetTriangle(1), 2), (D3DVECTOR{2, 20, 200}));
    EXPECT_EQ(mesh.GetRotation(), D3DVECTOR{});

    // SetRotation only stores the mesh rotation and passes nothing on to the primitives.
    mesh.SetRotation(90, 0, 0);
    EXPECT_EQ(mesh.GetRotation(), (D3DVECTOR{90, 0, 0}));
    EXPECT_EQ(mesh.GetRectangle(1)->GetRotation(), (D3DVECTOR{90, 10, 0}));
    EXPECT_EQ(corner(*mesh.GetTriangle(1), 2), (D3DVECTOR{2, 20, 200}));
}
