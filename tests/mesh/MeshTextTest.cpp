// The reader of mesh text files: what SaveTOVtxt writes comes back, and a malformed
// file is refused with the line named.
#include "MeshText.h"

#include "Qor3D_Mesh.h"
#include "TempDir.h"

#include "ErrorExpect.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using namespace rozo::mesh;

namespace {

// Every value here is a multiple of 1/1024, which survives the floor of times 1024 exactly. That
// is why the corners can be compared with exact equality.
TEST(MeshText, ReadsBackWhatSaveTOVtxtWrites) {
    Qor3D_Mesh source;
    for (float v : {0.0f, 1.5f, -0.25f, 2.0f, 3.0f, -7.0f, 0.5f})
        source.AddVertex(v, v * 2, -v);
    source.AddTriangle({1, 2, 3}, 4);
    source.AddTriangle({5, 6, 7}, -2);
    source.AddRectangle({1, 3, 5, 7}, 9);
    rozo::test::TempDir dir;
    source.SaveTOVtxt(dir.file("mesh.txt"));

    Qor3D_Mesh read;
    LoadMeshText(dir.file("mesh.txt"), read);
    ASSERT_EQ(read.GetTriangleCount(), 2);
    ASSERT_EQ(read.GetRectangleCount(), 1);
    // Rectangle corners 1, 3, 5 and 7 reuse vertices of the two triangles, yet the reader makes a
    // new vertex for each of the ten corners.
    EXPECT_EQ(read.GetVertexCount(), 10) << "every corner its own vertex";
    // Compares the texture ID and every corner's x, y and z of a read primitive with its source.
    const auto same = [](const auto& a, const auto& b, int corners) {
        EXPECT_EQ(a->TextureID, b->TextureID);
        for (int k = 1; k <= corners; ++k) {
            float ax, ay, az, bx, by, bz;
            a->GetVertex(k, ax, ay, az);
            b->GetVertex(k, bx, by, bz);
            EXPECT_EQ(ax, bx) << "corner " << k;
            EXPECT_EQ(ay, by) << "corner " << k;
            EXPECT_EQ(az, bz) << "corner " << k;
        }
    };
    for (int i = 1; i <= 2; ++i)
        same(read.GetTriangle(i), source.GetTriangle(i), 3);
    same(read.GetRectangle(1), source.GetRectangle(1), 4);
}

TEST(MeshText, LargestCoordinatesComeBack) {
    // Large values are written to seven significant digits; the largest floats stay in range.
    constexpr float kMax = std::numeric_limits<float>::max();
    Qor3D_Mesh source;
    // FLT_MAX times 1024 is written as 3.484491E+41 with seven digits. Reading it back and
    // dividing by 1024 must stay within float range.
    source.AddVertex(kMax, -kMax, 1e30f);
    source.AddVertex(0, 0, 0);
    source.AddVertex(1, 1, 1);
    source.AddTriangle({1, 2, 3}, 1);
    rozo::test::TempDir dir;
    source.SaveTOVtxt(dir.file("mesh.txt"));
    Qor3D_Mesh read;
    LoadMeshText(dir.file("mesh.txt"), read);
    float x, y, z;
    read.GetTriangle(1)->GetVertex(1, x, y, z);
    // A relative tolerance of one millionth fits the seven significant digits written.
    EXPECT_NEAR(x, kMax, kMax * 1e-6);
    EXPECT_NEAR(y, -kMax, kMax * 1e-6);
    EXPECT_NEAR(z, 1e30f, 1e24f);
}

TEST(MeshText, MalformedTextNamesTheLine) {
    const std::string header = "TOVmst\r\n1.2\r\n;Trianles\r\n;-NumTriangles\r\n;-Vertices[3]\r\n"
                               ";--X\r\n;--Y\r\n;--Z\r\n;-TextureID\r\n";
    const std::string triangle =
        ";Triangle  1\r\n 0 \r\n 0 \r\n 0 \r\n 1024 \r\n 0 \r\n 0 \r\n 0 \r\n 512 \r\n-2048 \r\n";
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {"", "line 1:"},
        {"TOVmesh\r\n1.2\r\n", "line 1:"},
        {"TOVmst\r\n1.3\r\n", "line 2:"},
        {header + " x \r\n", "line 10:"},
        {header + "-1 \r\n", "line 10:"},
        {header + " 1.5 \r\n", "line 10:"},
        {header + " 1 \r\n" + triangle, "line 21:"},                 // ends before the ID
        {header + " 1 \r\n" + triangle + " 2x \r\n", "line 21:"},    // not a number
        {header + " 1 \r\n" + triangle + " 2 \r\n", "line 22:"},     // no rectangle section
        {header + " 1 \r\n;Triangle  1\r\n 9E+99 \r\n", "line 12:"}, // beyond single precision
        {header + " 2 \r\n" + triangle + " 2 \r\n;Triangle  2\r\n \r\n", "line 23:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Qor3D_Mesh mesh;
        std::istringstream in(c.text);
        try {
            // The stream overload lets each case be fed from memory without writing a file.
            LoadMeshText(in, mesh);
            ADD_FAILURE() << "accepted";
        } catch (const rozo::RunError& e) {
            EXPECT_EQ(e.number(), rozo::ErrTypeMismatch);
            // rfind with position 0 checks only the start of the message, so the message must
            // begin with the line number.
            EXPECT_EQ(std::string(e.what()).rfind(c.line, 0), 0u) << e.what();
        }
    }
}

TEST(MeshText, MissingFileIsNamed) {
    rozo::test::TempDir dir;
    Qor3D_Mesh mesh;
    try {
        LoadMeshText(dir.file("none.txt"), mesh);
        ADD_FAILURE() << "accepted";
    } catch (const rozo::RunError& e) {
        // The error for a missing file carries the path that was asked for.
        EXPECT_EQ(e.file(), dir.file("none.txt"));
    }
}

} // namespace
