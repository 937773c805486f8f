// The mesh library drawing real pixels through the GL device.
#include "GlTarget.h"

#include "CameraMatrices.h"
#include "CubeMesh.h"
#include "Qor3D_Mesh.h"

#include <numbers>

using namespace rozo::mesh;
using rozo::test::kClear;
using rozo::test::kSide;
using rozo::test::kWhiteRGB;
using rozo::test::Near;
using rozo::test::PixelCentre;

namespace {

using MeshOnGL = rozo::test::GlTarget;

// Adds a triangle on three new vertices.
void AddTriangle(Qor3D_Mesh& mesh, D3DVECTOR a, D3DVECTOR b, D3DVECTOR c, std::int32_t texture) {
    const std::int32_t first = mesh.AddVertex(a.x, a.y, a.z);
    mesh.AddVertex(b.x, b.y, b.z);
    mesh.AddVertex(c.x, c.y, c.z);
    mesh.AddTriangle({first, first + 1, first + 2}, texture);
}

// Adds a rectangle on four new vertices, corners clockwise from the top-left.
void AddRectangle(Qor3D_Mesh& mesh, float left, float top, float right, float bottom, float z,
                  std::int32_t texture) {
    const std::int32_t first = mesh.AddVertex(left, top, z);
    mesh.AddVertex(right, top, z);
    mesh.AddVertex(right, bottom, z);
    mesh.AddVertex(left, bottom, z);
    mesh.AddRectangle({first, first + 1, first + 2, first + 3}, texture);
}

TEST_F(MeshOnGL, OneTriangleLightsItsInsideOnly) {
    Qor3D_Mesh mesh;
    AddTriangle(mesh, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, 0);
    mesh.Render(*device);
    EXPECT_EQ(At(0, -1.0f / 6), kWhiteRGB) << "centre in the vertex colour";
    EXPECT_EQ(At(0.8f, 0.8f), kClear);
    EXPECT_EQ(At(-0.4f, 0.3f), kClear) << "beside the left edge";
}

TEST_F(MeshOnGL, LineListDrawsAlongItsLine) {
    Qor3D_Mesh mesh;
    const float y = PixelCentre(kSide - 1 - 20); // row 20 from the top
    mesh.AddVertex(PixelCentre(8), y, 0.5);
    mesh.AddVertex(PixelCentre(56), y, 0.5);
    mesh.AddLine({1, 2}, 0);
    mesh.Render(*device);
    for (int column = 10; column <= 54; ++column) {
        EXPECT_EQ(target->Pixel(column, 20), kWhiteRGB) << "column " << column;
        EXPECT_EQ(target->Pixel(column, 19), kClear) << "column " << column;
        EXPECT_EQ(target->Pixel(column, 21), kClear) << "column " << column;
    }
}

TEST_F(MeshOnGL, SelectionOutlineLineStripJoinsAllCorners) {
    const float lo = PixelCentre(16), hi = PixelCentre(47);
    QorMeshRectangle rectangle;
    rectangle.SetVertex(1, lo, hi, 0.5);
    rectangle.SetVertex(2, hi, hi, 0.5);
    rectangle.SetVertex(3, hi, lo, 0.5);
    rectangle.SetVertex(4, lo, lo, 0.5);
    const auto red = Texture(1, 1, {0xFF0000});
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    rectangle.Render(*device, true, red.get());
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Rows from the top: corner y `hi` is row 16, `lo` row 47.
    EXPECT_EQ(target->Pixel(31, 16), kWhiteRGB) << "top edge";
    EXPECT_EQ(target->Pixel(47, 31), kWhiteRGB) << "right edge";
    EXPECT_EQ(target->Pixel(31, 47), kWhiteRGB) << "bottom edge";
    EXPECT_EQ(target->Pixel(16, 31), kWhiteRGB) << "left edge, closing the strip";
    EXPECT_EQ(target->Pixel(31, 31), 0xFF0000u) << "filled with the texture";
    EXPECT_EQ(target->Pixel(8, 31), kClear);
}

TEST_F(MeshOnGL, TexturedRectangleShowsEachTexelInItsQuarter) {
    Qor3D_Mesh mesh;
    // Texels from the top-left, row by row.
    const auto texture = Texture(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    mesh.AddTexture(texture);
    mesh.SetTextureUse(0);
    AddRectangle(mesh, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 1);
    mesh.Render(*device);
    EXPECT_EQ(At(-0.25f, 0.25f), 0xFF0000u) << "top-left";
    EXPECT_EQ(At(0.25f, 0.25f), 0x00FF00u) << "top-right";
    EXPECT_EQ(At(-0.25f, -0.25f), 0x0000FFu) << "bottom-left";
    EXPECT_EQ(At(0.25f, -0.25f), 0xFFFFFFu) << "bottom-right";
    EXPECT_EQ(At(0.75f, 0), kClear);
}

TEST_F(MeshOnGL, RectangleWithoutTextureForItsIDIsNotDrawnWhenTexturesAreOn) {
    Qor3D_Mesh mesh;
    mesh.AddTexture(Texture(1, 1, {0xFF0000}));
    mesh.SetTextureUse(0);
    AddRectangle(mesh, -0.9f, 0.9f, -0.1f, -0.9f, 0.5f, 2); // no texture 2
    AddRectangle(mesh, 0.1f, 0.9f, 0.9f, -0.9f, 0.5f, 1);
    AddTriangle(mesh, {-0.2f, -0.95f, 0.5f}, {0, -0.7f, 0.5f}, {0.2f, -0.95f, 0.5f}, 2);
    mesh.Render(*device);
    EXPECT_EQ(At(-0.5f, 0), kClear) << "rectangle without texture";
    EXPECT_EQ(At(0.5f, 0), 0xFF0000u) << "the next rectangle";
    EXPECT_EQ(At(0, -0.85f), kWhiteRGB) << "triangles draw untextured";
}

TEST_F(MeshOnGL, PositionAndViewMoveTheTriangleOppositeWays) {
    // 90 degrees: at distance 4, one unit is a quarter of the half-width, 8 pixels.
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_PROJECTION,
                                   PerspectiveFovLH(std::numbers::pi_v<float> / 2, 1, 1, 100)),
              D3D_OK);
    // Row 34 crosses the triangle near its centroid; the columns it covers there, by the
    // triangle's x offset on screen in units: 0 -> 27 to 37, 1 -> 35 to 45, -1 -> 19 to 29.
    const struct {
        float positionX, eyeX;
        int lit, dark;
    } cases[] = {{0, 0, 32, 40}, {1, 0, 40, 29}, {0, 1, 24, 32}, {1, 1, 32, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position x " << c.positionX << ", eye x " << c.eyeX);
        ASSERT_EQ(device->Clear(), D3D_OK);
        ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_VIEW,
                                       LookAtLH({c.eyeX, 0, 0}, {c.eyeX, 0, 1}, {0, 1, 0})),
                  D3D_OK);
        // A new mesh each time: a triangle draws the corners it had at its first Render.
        Qor3D_Mesh mesh;
        AddTriangle(mesh, {-1, -1, 0}, {0, 1, 0}, {1, -1, 0}, 0);
        mesh.SetPosition(c.positionX, 0, 4);
        mesh.Render(*device);
        EXPECT_EQ(target->Pixel(c.lit, 34), kWhiteRGB);
        EXPECT_EQ(target->Pixel(c.dark, 34), kClear);
    }
}

TEST_F(MeshOnGL, CubeShowsEachFaceTextureUprightAtItsCentre) {
    Qor3D_Mesh cube;
    rozo::examples::AddCube(cube);
    constexpr std::uint32_t kLower = 0x404040;
    std::vector<std::shared_ptr<GLTexture>> textures;
    for (const auto& face : rozo::examples::kCubeFaces) {
        // The upper half in the face's colour, the lower half grey.
        textures.push_back(Texture(1, 2, {face.color, kLower}));
        cube.AddTexture(textures.back());
    }
    cube.SetTextureUse(0);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_PROJECTION,
                                   PerspectiveFovLH(std::numbers::pi_v<float> / 3, 1, 0.5f, 10)),
              D3D_OK);
    for (const auto& face : rozo::examples::kCubeFaces) {
        SCOPED_TRACE(face.name);
        const D3DVECTOR& n = face.normal;
        ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_VIEW,
                                       LookAtLH({3 * n.x, 3 * n.y, 3 * n.z}, {0, 0, 0}, face.up)),
                  D3D_OK);
        ASSERT_EQ(device->Clear(), D3D_OK);
        cube.Render(*device);
        EXPECT_EQ(target->Pixel(32, 26), face.color) << "above the centre";
        EXPECT_EQ(target->Pixel(32, 38), kLower) << "below the centre";
        EXPECT_EQ(target->Pixel(2, 2), kClear);
    }
}

TEST_F(MeshOnGL, NearerTriangleWinsWithDepthOnLaterOneOtherwise) {
    const struct {
        bool depthBuffer;
        GLDevice::Depth mode;
        std::uint32_t expected;
    } cases[] = {{true, GLDevice::Depth::Auto, 0x00FF00},
                 {true, GLDevice::Depth::Off, 0xFF0000},
                 {false, GLDevice::Depth::Auto, 0xFF0000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "depth buffer " << c.depthBuffer << ", mode " << static_cast<int>(c.mode));
        ASSERT_NO_FATAL_FAILURE(Make(c.depthBuffer));
        device->SetDepth(c.mode);
        Qor3D_Mesh mesh;
        mesh.AddTexture(Texture(1, 1, {0x00FF00}));
        mesh.AddTexture(Texture(1, 1, {0xFF0000}));
        // The nearer green one first, then the farther red one over it.
        AddTriangle(mesh, {-0.8f, -0.8f, 0.3f}, {0, 0.8f, 0.3f}, {0.8f, -0.8f, 0.3f}, 1);
        AddTriangle(mesh, {-0.8f, -0.8f, 0.7f}, {0, 0.8f, 0.7f}, {0.8f, -0.8f, 0.7f}, 2);
        mesh.Render(*device);
        EXPECT_EQ(At(0, 0), c.expected);
    }
}

TEST_F(MeshOnGL, FailedStepIsSkippedAndTheNextFrameDrawsNormally) {
    // A surface of another device: SetTexture refuses it, so that rectangle is skipped.
    struct OtherSurface : DirectDrawSurface7 {};
    Qor3D_Mesh mesh;
    mesh.AddTexture(std::make_shared<OtherSurface>());
    mesh.AddTexture(Texture(1, 1, {0xFF0000}));
    mesh.SetTextureUse(0);
    AddRectangle(mesh, -0.9f, 0.9f, -0.1f, -0.9f, 0.5f, 1);
    AddRectangle(mesh, 0.1f, 0.9f, 0.9f, -0.9f, 0.5f, 2);
    // The host's scene is open: the mesh's own BeginScene fails and is skipped, its draws land
    // in the host's scene, and its EndScene closes it.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    mesh.Render(*device);
    EXPECT_EQ(At(-0.5f, 0), kClear);
    EXPECT_EQ(At(0.5f, 0), 0xFF0000u);
    EXPECT_EQ(device->EndScene(), GLERR_SCENESTATE) << "the mesh ended the scene";

    Qor3D_Mesh next;
    AddTriangle(next, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, 0);
    ASSERT_EQ(device->Clear(), D3D_OK);
    next.Render(*device);
    // Untextured triangles set no texture: the last rectangle's stays, as on Direct3D.
    EXPECT_EQ(At(0, -0.1f), 0xFF0000u);
}

TEST_F(MeshOnGL, MeshUnderOneTextureIsOneGLDraw) {
    Qor3D_Mesh mesh;
    for (int i = 0; i < 1000; ++i) {
        const float x = -0.9f + 0.0018f * static_cast<float>(i);
        AddTriangle(mesh, {x, -0.5f, 0.5f}, {x, 0.5f, 0.5f}, {x + 0.05f, -0.5f, 0.5f}, 0);
    }
    const std::uint64_t before = device->GLDrawCount();
    mesh.Render(*device);
    EXPECT_EQ(device->GLDrawCount() - before, 1u);

    // The cube: its edges in one draw, then one per face texture.
    Qor3D_Mesh cube;
    rozo::examples::AddCube(cube);
    std::vector<std::shared_ptr<GLTexture>> textures;
    for (int i = 0; i < 6; ++i)
        cube.AddTexture(textures.emplace_back(Texture(1, 1, {0x808080u + i})));
    cube.SetTextureUse(0);
    const std::uint64_t cubeBefore = device->GLDrawCount();
    cube.Render(*device);
    EXPECT_EQ(device->GLDrawCount() - cubeBefore, 7u);
}

} // namespace
