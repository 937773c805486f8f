/*
 * Tests the text export SaveTOVtxt by writing into a temporary directory and comparing what is
 * read back, line by line or byte for byte. The layout checked here is a 9-line triangle header, a
 * count line, 11 lines per triangle, a 7-line rectangle header, a count line and 14 lines per
 * rectangle, all ending in CR LF. Coordinates are written as the floor of the value times 1024.
 * Triangle corners include the mesh position. Other tests check that replacing a file is all or
 * nothing.
 */
#include "Qor3D_Mesh.h"

#include "ErrorExpect.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace rozo::mesh;
using rozo::test::ReadBytes;
using rozo::test::TempDir;
using rozo::test::WriteBytes;

namespace {

// These nine lines must match the export byte for byte, spelling included, so they are the first
// lines of every expected file (indices 0 to 8).
const std::string kTriangleHeader =
    "TOVmst\r\n1.2\r\n;Trianles\r\n;-NumTriangles\r\n;-Vertices[3]\r\n"
    ";--X\r\n;--Y\r\n;--Z\r\n;-TextureID\r\n";
// These seven lines follow the last triangle block and come just before the rectangle count.
const std::string kRectangleHeader = ";Rectangles\r\n;-NumRectangles\r\n;-Vertices[4]\r\n"
                                     ";--X\r\n;--Y\r\n;--Z\r\n;-TextureID\r\n";

std::string readText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each line is stored without its CR LF, and start jumps past the two separator bytes.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Every exported line must end in CR LF, so any bytes left after the last separator, or a
    // missing final separator, fail the test.
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// A fresh directory for each call keeps every export separate from files written by earlier
// checks.
std::string exported(const Qor3D_Mesh& mesh) {
    TempDir dir;
    mesh.SaveTOVtxt(dir.file("mesh.txt"));
    return readText(dir.file("mesh.txt"));
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Files in `dir` other than `keep`.
std::vector<std::string> strays(const TempDir& dir, const std::string& keep) {
    // Used to show that an export leaves no temporary or partial file next to its target.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

} // namespace

TEST(Export, OneTriangleByteForByte) {
    Qor3D_Mesh mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 0, 0);
    mesh.AddVertex(0, 0.5, -2);
    mesh.AddTriangle({1, 2, 3}, 2);
    // Coordinates are scaled by 1024: x 1 becomes 1024, y 0.5 becomes 512, and z -2 becomes -2048.
    // Positive numbers take a leading space where negatives take the minus sign, and every number
    // is followed by one space. The texture ID 2 closes the triangle block.
    const std::string expected = kTriangleHeader +
                                 " 1 \r\n;Triangle  1\r\n"
                                 " 0 \r\n 0 \r\n 0 \r\n"
                                 " 1024 \r\n 0 \r\n 0 \r\n"
                                 " 0 \r\n 512 \r\n-2048 \r\n"
                                 " 2 \r\n" +
                                 kRectangleHeader + " 0 \r\n";
    const std::string text = exported(mesh);
    EXPECT_EQ(text, expected);
    // 9 header lines, plus 1 count, plus 11 for the triangle, plus 7 rectangle header lines, plus
    // 1 count, gives 29.
    EXPECT_EQ(linesOf(text).size(), 29u);
}

TEST(Export, WithoutTrianglesOrRectanglesEighteenLines) {
    // 9 header lines, plus 1 count, plus 7 rectangle header lines, plus 1 count, gives 18.
    const std::string empty = kTriangleHeader + " 0 \r\n" + kRectangleHeader + " 0 \r\n";
    Qor3D_Mesh mesh;
    EXPECT_EQ(exported(mesh), empty);
    EXPECT_EQ(linesOf(empty).size(), 18u);

    // Bare vertices, lines, points and the description are all left out of the export, so the file
    // stays the empty layout.
    mesh.AddVertex(1, 2, 3);
    mesh.AddVertex(4, 5, 6);
    mesh.AddLine({1, 2}, 3);
    mesh.AddPoint(1, 0);
    mesh.Description = "not exported";
    EXPECT_EQ(exported(mesh), empty);
}

TEST(Export, CoordinatesAsFloorOf1024ths) {
    struct Case {
        float c;
        const char* line;
    };
    // Each value is multiplied by 1024 and rounded down. For example, -0.0001 times 1024 is
    // -0.1024, which floors to -1, while 0.0001 floors to 0 and -0.0 prints as " 0 ". Results up
    // to 9999999 are written as integers. From 10000000 on they switch to an exponent with up to
    // seven significant digits. FLT_MAX times 1024 lies beyond float range, yet it is still
    // written rather than refused.
    const Case cases[] = {
        {1.5f, " 1536 "},
        {-0.25f, "-256 "},
        {-0.0001f, "-1 "},
        {-0.5f, "-512 "},
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {0.0001f, " 0 "},
        {9999999.0f / 1024, " 9999999 "},
        {-9999999.0f / 1024, "-9999999 "},
        {10000000.0f / 1024, " 1E+07 "},
        {12345678.0f / 1024, " 1.234568E+07 "},
        {-12345678.0f / 1024, "-1.234568E+07 "},
        {1.5e9f, " 1.536E+12 "},
        {FLT_MAX, " 3.484491E+41 "},
    };
    for (const Case& c : cases) {
        Qor3D_Mesh mesh;
        mesh.AddVertex(c.c, 0, 0);
        mesh.AddTriangle({1, 1, 1}, -3);
        const auto lines = linesOf(exported(mesh));
        ASSERT_EQ(lines.size(), 29u);
        EXPECT_EQ(lines[11], c.line) << c.c;
        EXPECT_EQ(lines[20], "-3 ");
    }
}

TEST(Export, TriangleCornersCarryTheMeshPositionRectangleCornersDoNot) {
    Qor3D_Mesh mesh;
    for (int i = 0; i < 4; ++i)
        mesh.AddVertex(i, 0, 0);
    mesh.AddTriangle({1, 2, 3}, 0);
    mesh.AddRectangle({1, 2, 3, 4}, 0);
    const auto before = linesOf(exported(mesh));
    // Position (1, 0, 0) should add 1024 to each triangle corner's x. The rotation only turns
    // rectangles, and it must leave their exported corners untouched.
    mesh.SetPosition(1, 0, 0);
    mesh.Rotate(45, 0, 0);
    const auto after = linesOf(exported(mesh));
    // 18 empty-layout lines, plus 11 for the triangle, plus 14 for the rectangle.
    ASSERT_EQ(before.size(), 18u + 11 + 14);
    ASSERT_EQ(after.size(), before.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::stol(after[11 + 3 * k]), std::stol(before[11 + 3 * k]) + 1024);
    for (std::size_t i = 21; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(after[29], ";Rectangle  1");
}

TEST(Export, EveryTitleHasTwoSpacesBeforeItsNumber) {
    Qor3D_Mesh mesh;
    mesh.AddVertex(0, 0, 0);
    for (int i = 0; i < 10; ++i)
        mesh.AddTriangle({1, 1, 1}, i);
    for (int i = 0; i < 12; ++i)
        mesh.AddRectangle({1, 1, 1, 1}, i);
    const auto lines = linesOf(exported(mesh));
    // 18 base lines, plus 10 triangle blocks of 11, plus 12 rectangle blocks of 14, gives 296.
    ASSERT_EQ(lines.size(), 18u + 10 * 11 + 12 * 14);
    EXPECT_EQ(lines[9], " 10 ");
    EXPECT_EQ(lines[10 + 9 * 11], ";Triangle  10");
    EXPECT_EQ(lines[10 + 9 * 11 + 10], " 9 ");
    const std::size_t rectangles = 10 + 10 * 11 + 7;
    EXPECT_EQ(lines[rectangles], " 12 ");
    // Rectangle 12's title comes after the count line and 11 rectangle blocks of 14 lines: 127 + 1
    // + 154 = 282.
    EXPECT_EQ(lines[rectangles + 1 + 11 * 14], ";Rectangle  12");
    EXPECT_EQ(lines.back(), " 11 ");
}

TEST(Export, ReplacesAnExistingFileWhole) {
    TempDir dir;
    const std::string path = dir.file("mesh.txt");
    // The old file is far longer than the new export, so any tail of x bytes left behind would
    // show in the comparison.
    WriteBytes(path, bytesOf(std::string(5000, 'x')));
    Qor3D_Mesh mesh;
    mesh.SaveTOVtxt(path);
    EXPECT_EQ(readText(path), kTriangleHeader + " 0 \r\n" + kRectangleHeader + " 0 \r\n");
    EXPECT_TRUE(strays(dir, "mesh.txt").empty());

    // Through a symbolic link the file it points to is replaced, the link stays.
    const std::string link = dir.file("link.txt");
    std::filesystem::create_symlink(path, link);
    mesh.AddVertex(0, 0, 0);
    mesh.AddTriangle({1, 1, 1}, 0);
    mesh.SaveTOVtxt(link);
    // Exporting through the link must replace the target's contents with the 29-line export while
    // leaving the link itself in place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(linesOf(readText(path)).size(), 29u);
}

TEST(Export, AFailedExportLeavesTheOldFileAndNoLeftovers) {
    TempDir dir;
    const std::string path = dir.file("mesh.txt");
    const auto old = bytesOf("the previous export\r\n");
    WriteBytes(path, old);

    Qor3D_Mesh mesh;
    // A thousand triangles make the export far larger than the 4096-byte limit set below, so the
    // write is sure to hit it.
    mesh.AddVertex(1, 2, 3);
    for (int i = 0; i < 1000; ++i)
        mesh.AddTriangle({1, 1, 1}, i); // about 60 KB

    // The disk fills up after 4 KB.
    rlimit saved;
    // RLIMIT_FSIZE caps the size of any file this process writes. SIGXFSZ is ignored so that going
    // past the cap makes the write fail with an error instead of ending the process.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        mesh.SaveTOVtxt(path);
    } catch (const rozo::RunError& e) {
        failed = true;
        // The limit is restored at once in the handler, before any expectation produces output,
        // and again after the try for the case where nothing was thrown.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(e.number(), rozo::ErrDiskFull) << e.what();
        EXPECT_EQ(e.file(), path);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    // The failed export must leave the old bytes intact and must not leave a partly written
    // temporary file beside them.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(strays(dir, "mesh.txt").empty());

    // A folder that does not exist, and a folder in the file's place.
    EXPECT_RUN_ERROR(mesh.SaveTOVtxt(dir.file("missing/mesh.txt")), rozo::ErrFileNotFound);
    // An existing folder at the target path must make the export fail with an error naming that
    // path. The folder itself must survive.
    std::filesystem::create_directory(dir.file("folder"));
    try {
        mesh.SaveTOVtxt(dir.file("folder"));
        ADD_FAILURE() << "exported over a folder";
    } catch (const rozo::RunError& e) {
        EXPECT_EQ(e.file(), dir.file("folder"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_EQ(strays(dir, "mesh.txt"), std::vector<std::string>{"folder"});
}

TEST(Export, LoadDXFReadsNothing) {
    TempDir dir;
    Qor3D_Mesh mesh;
    mesh.AddVertex(1, 2, 3);
    // Loading a DXF file that does not exist raises no error, leaves the one vertex in place, and
    // creates no file.
    mesh.LoadDXF(dir.file("absent.dxf"));
    EXPECT_EQ(mesh.GetVertexCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("absent.dxf")));
}
