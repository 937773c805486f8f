/*
 * Checks Qor3D_Mesh::Render against a RecordingDevice, which logs every device call with its
 * arguments and can be told to fail a chosen occurrence of a call. trace flattens that log into
 * short words, so each test states the whole call sequence in one string and then inspects single
 * entries by their index in Calls(). The tests pin down the draw order (lines, then triangles,
 * then rectangles, each group in the order added), the one-based texture lookup, the
 * skip-and-continue handling of failed calls with its report through GetLastRender and
 * OnRenderFailure, and a vertex cache that only AddVertex refreshes.
 */
#include "Qor3D_Mesh.h"
#include "RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rozo::mesh;
using Call = RecordingDevice::Call;

namespace {

// The calls as short words: Begin, End, World, Tex (Tex0 for no texture), Line, Strip, Fan; a
// failed call is marked with "!".
std::string trace(const RecordingDevice& device) {
    std::string out;
    for (const auto& c : device.Calls()) {
        if (!out.empty()) out += ' ';
        switch (c.call) {
        case Call::BeginScene:
            out += "Begin";
            break;
        case Call::EndScene:
            out += "End";
            break;
        case Call::SetTransform:
            out += "World";
            break;
        case Call::SetTexture:
            // Tex0 marks a SetTexture whose recorded surface is null.
            out += c.surface ? "Tex" : "Tex0";
            break;
        case Call::DrawPrimitive:
            // Only the two line types are told apart; every other primitive type reads as Fan.
            out += c.primitiveType == D3DPT_LINELIST    ? "Line"
                   : c.primitiveType == D3DPT_LINESTRIP ? "Strip"
                                                        : "Fan";
            break;
        }
        // A negative recorded status marks the call as failed, following the HRESULT rule that
        // negative means failure.
        if (c.status < 0) out += '!';
    }
    return out;
}

// A new surface on each call, so tests can tell textures apart by pointer.
std::shared_ptr<DirectDrawSurface7> surface() {
    return std::make_shared<DirectDrawSurface7>();
}

// The vertex a line end should carry: both colours 0x00FFFFFF, tv 0, and tu 0 for the first end
// and 1 for the second.
D3DLVERTEX lineEnd(float x, float y, float z, float tu) {
    return D3DLVERTEX{x, y, z, 0, 0x00FFFFFF, 0x00FFFFFF, tu, 0};
}

} // namespace

TEST(Render, EmptyMeshIsAnEmptyScene) {
    Qor3D_Mesh mesh;
    RecordingDevice device;
    mesh.Render(device);
    // Even with nothing to draw, Render opens and closes a scene.
    EXPECT_EQ(trace(device), "Begin End");
}

// The rectangle is added first and the lines last, yet the trace shows both lines, then both
// triangles, then the rectangle; only the rectangle gets a World call before its draw.
TEST(Render, DrawsLinesThenTrianglesThenRectanglesInIdOrder) {
    Qor3D_Mesh mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 2, 3);
    mesh.AddVertex(4, 5, 6);
    mesh.AddRectangle({1, 2, 3, 1}, 0);
    mesh.AddTriangle({1, 2, 3}, 0);
    mesh.AddTriangle({3, 2, 1}, 0);
    mesh.AddLine({1, 2}, 0);
    mesh.AddLine({3, 1}, 0);
    RecordingDevice device;
    mesh.Render(device);
    ASSERT_EQ(trace(device), "Begin Line Line Fan Fan World Fan End");

    const auto& calls = device.Calls();
    // Line {1, 2} runs from (0,0,0) to (1,2,3) and line {3, 1} from (4,5,6) back to (0,0,0): ends
    // follow the listed index order.
    EXPECT_EQ(calls[1].vertices, (std::vector{lineEnd(0, 0, 0, 0), lineEnd(1, 2, 3, 1)}));
    EXPECT_EQ(calls[2].vertices, (std::vector{lineEnd(4, 5, 6, 0), lineEnd(0, 0, 0, 1)}));
    // Triangle {1,2,3} starts at vertex 1 (x 0) and {3,2,1} at vertex 3 (x 4), so each fan starts
    // at its first listed index.
    EXPECT_EQ(calls[3].vertices[0].x, 0);
    EXPECT_EQ(calls[4].vertices[0].x, 4);
    // Every draw, of any kind, uses the lit-vertex format and no flags.
    for (const auto& c : calls)
        if (c.call == Call::DrawPrimitive) {
            EXPECT_EQ(c.vertexFormat, D3DFVF_LVERTEX);
            EXPECT_EQ(c.flags, 0);
        }
}

TEST(Render, TexturesByTextureId) {
    Qor3D_Mesh mesh;
    const auto a = surface(), b = surface();
    mesh.AddTexture(a);
    mesh.AddTexture(b);
    mesh.AddVertex(0, 0, 0);
    // Texture ids are one-based in AddTexture order: id 2 selects b and id 1 selects a.
    mesh.AddLine({1, 1}, 2);
    mesh.AddLine({1, 1}, 7); // no such texture: drawn with the device's current one
    mesh.AddTriangle({1, 1, 1}, 1);
    mesh.AddRectangle({1, 1, 1, 1}, 2);
    mesh.AddRectangle({1, 1, 1, 1}, 3);

    RecordingDevice device;
    mesh.Render(device); // textures off: every rectangle draws, by its own lookup
    // Lines and the triangle emit SetTexture only when their id finds a texture; each rectangle
    // emits World first, and the id 3 one draws with no Tex call.
    EXPECT_EQ(trace(device), "Begin Tex Line Line Tex Fan World Tex Fan World Fan End");
    EXPECT_EQ(device.Calls()[1].surface, b.get());
    EXPECT_EQ(device.Calls()[4].surface, a.get());
    EXPECT_EQ(device.Calls()[7].surface, b.get());

    device.Reset();
    mesh.SetTextureUse(0); // on: a rectangle without a texture is not drawn
    mesh.Render(device);
    // The id 3 rectangle now emits nothing at all, not even its World call.
    EXPECT_EQ(trace(device), "Begin Tex Line Line Tex Fan World Tex Fan End");

    Qor3D_Mesh bare; // textures on, none added
    // A negative value turns texture use on, as 0 does above.
    bare.SetTextureUse(-1);
    bare.AddVertex(0, 0, 0);
    bare.AddLine({1, 1}, 0);
    bare.AddTriangle({1, 1, 1}, 0);
    bare.AddRectangle({1, 1, 1, 1}, 0);
    device.Reset();
    bare.Render(device);
    // With no textures every id misses: no Tex calls, and the rectangle is dropped.
    EXPECT_EQ(trace(device), "Begin Line Fan End");
}

TEST(Render, SkipsEveryFailingStepAndGoesOn) {
    struct Case {
        Call call;
        int occurrence;
        const char* expected;
    };
    // Occurrences count per call kind: SetTexture 3 and DrawPrimitive 3 belong to the first
    // triangle. A failed texture still lets a line draw, but for a triangle it drops that
    // triangle's draw; a failed World drops the rectangle's texture and draw.
    const Case cases[] = {
        {Call::BeginScene, 1, "Begin! Tex Line Tex Line Tex Fan Tex Fan World Tex Fan End"},
        {Call::SetTexture, 1, "Begin Tex! Line Tex Line Tex Fan Tex Fan World Tex Fan End"},
        {Call::SetTexture, 3, "Begin Tex Line Tex Line Tex! Tex Fan World Tex Fan End"},
        {Call::DrawPrimitive, 3, "Begin Tex Line Tex Line Tex Fan! Tex Fan World Tex Fan End"},
        {Call::SetTransform, 1, "Begin Tex Line Tex Line Tex Fan Tex Fan World! End"},
        {Call::EndScene, 1, "Begin Tex Line Tex Line Tex Fan Tex Fan World Tex Fan End!"},
    };
    // Every primitive uses texture 1, so each emits its own SetTexture before drawing.
    Qor3D_Mesh mesh;
    mesh.AddTexture(surface());
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 1, 1);
    mesh.AddLine({1, 2}, 1);
    mesh.AddLine({2, 1}, 1);
    mesh.AddTriangle({1, 2, 1}, 1);
    mesh.AddTriangle({2, 1, 2}, 1);
    mesh.AddRectangle({1, 2, 1, 2}, 1);
    // Indexed by the Call value, so this list must follow the enum's declared order.
    const char* const names[] = {"BeginScene", "EndScene", "SetTransform", "SetTexture",
                                 "DrawPrimitive"};
    for (const Case& c : cases) {
        RecordingDevice device;
        device.FailCall(c.call, c.occurrence);
        // Render reports failures without throwing; each case skips exactly one step, with the
        // default status D3DERR_GENERIC and the call's name in the message.
        EXPECT_NO_THROW(mesh.Render(device));
        EXPECT_EQ(trace(device), c.expected);
        // The host can tell why the picture is incomplete.
        EXPECT_EQ(mesh.GetLastRender().Skipped, 1) << c.expected;
        EXPECT_EQ(mesh.GetLastRender().FirstNumber, D3DERR_GENERIC);
        EXPECT_NE(mesh.GetLastRender().FirstMessage.find(names[static_cast<int>(c.call)]),
                  std::string::npos)
            << mesh.GetLastRender().FirstMessage;
    }
}

TEST(Render, ReportsTheFirstOfSeveralFailuresAndEachToTheCallback) {
    Qor3D_Mesh mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddTriangle({1, 1, 1}, 0);
    mesh.AddTriangle({1, 1, 1}, 0);
    std::vector<HRESULT> seen;
    mesh.OnRenderFailure = [&](const rozo::RunError& e) { seen.push_back(e.number()); };
    RecordingDevice device;
    // The second DrawPrimitive is the second triangle's; it fails with a chosen status, while the
    // EndScene failure keeps the default.
    device.FailCall(Call::DrawPrimitive, 2, static_cast<HRESULT>(0x80040001));
    device.FailCall(Call::EndScene, 1);
    mesh.Render(device);
    EXPECT_EQ(mesh.GetLastRender().Skipped, 2);
    EXPECT_EQ(mesh.GetLastRender().FirstNumber, static_cast<HRESULT>(0x80040001));
    EXPECT_NE(mesh.GetLastRender().FirstMessage.find("DrawPrimitive"), std::string::npos);
    // The callback runs once per failure, in call order, while the report counts both but keeps
    // only the first number and message.
    EXPECT_EQ(seen, (std::vector<HRESULT>{static_cast<HRESULT>(0x80040001), D3DERR_GENERIC}));

    // A clean Render clears the report.
    RecordingDevice clean;
    mesh.Render(clean);
    EXPECT_EQ(mesh.GetLastRender().Skipped, 0);
    EXPECT_EQ(mesh.GetLastRender().FirstNumber, 0);
    EXPECT_TRUE(mesh.GetLastRender().FirstMessage.empty());
}

TEST(Render, LinesDrawFromTheVertexCacheRefreshedWhenAVertexIsAdded) {
    Qor3D_Mesh mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 0, 0);
    mesh.AddLine({1, 2}, 0);
    mesh.AddLine({2, 3}, 0); // vertex 3 does not exist yet
    RecordingDevice device;
    mesh.Render(device);
    // An end without a cached vertex keeps what the previous line left there.
    ASSERT_EQ(trace(device), "Begin Line Line End");
    // Line {1,2} leaves (0,0,0) and (1,0,0); line {2,3} takes vertex 2, (1,0,0), for its first end
    // and keeps (1,0,0) in its second because vertex 3 is missing.
    EXPECT_EQ(device.Calls()[2].vertices, (std::vector{lineEnd(1, 0, 0, 0), lineEnd(1, 0, 0, 1)}));

    mesh.GetVertex(2)->x = 5; // a change through the live vertex waits for the next refresh
    mesh.AddTriangle({1, 2, 2}, 0);
    device.Reset();
    mesh.Render(device);
    // Calls()[1] is the first line; its second end is vertex 2, still at x 1 because AddTriangle
    // does not refresh the cache.
    EXPECT_EQ(device.Calls()[1].vertices[1].x, 1);

    mesh.AddVertex(9, 9, 9);
    device.Reset();
    mesh.Render(device);
    // AddVertex refreshed the cache: vertex 2 now shows x 5, and vertex 3 exists for the second
    // line's far end.
    EXPECT_EQ(device.Calls()[1].vertices[1].x, 5);
    EXPECT_EQ(device.Calls()[2].vertices[1], lineEnd(9, 9, 9, 1));

    // Clear empties the cache as well: a line on a vertex that is gone keeps the ends last drawn.
    mesh.Clear();
    mesh.AddLine({1, 1}, 0);
    device.Reset();
    mesh.Render(device);
    // The second line last drew (5,0,0) and (9,9,9); both stay because vertex 1 no longer exists.
    EXPECT_EQ(device.Calls()[1].vertices, (std::vector{lineEnd(5, 0, 0, 0), lineEnd(9, 9, 9, 1)}));
}
