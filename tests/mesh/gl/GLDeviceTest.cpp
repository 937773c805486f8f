// The GL device on its own: what each call does to the pixels, and which calls it refuses.
#include "GlTarget.h"

#include "CameraMatrices.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using namespace rozo::mesh;
using rozo::test::kClear;
using rozo::test::kWhiteRGB;
using rozo::test::Near;

namespace {

using GLDeviceTest = rozo::test::GlTarget;

// Every test vertex sits at depth 0.5 with a white specular colour; tu and tv default to 0, which
// matters only when a texture is set.
D3DLVERTEX V(float x, float y, D3DCOLOR color, float tu = 0, float tv = 0) {
    return D3DLVERTEX{x, y, 0.5f, 0, color, 0xFFFFFFFF, tu, tv};
}

// A triangle covering the middle of the target, clockwise on the screen, in `color`.
std::array<D3DLVERTEX, 3> Clockwise(D3DCOLOR color) {
    // Left-bottom, top, right-bottom: clockwise with y up, and it covers the sampled point At(0,
    // 0).
    return {V(-0.6f, -0.6f, color), V(0, 0.6f, color), V(0.6f, -0.6f, color)};
}

TEST_F(GLDeviceTest, TextureStageModulatesTheDiffuseColour) {
    const auto green = Texture(1, 1, {0x00FF00});
    // Expected colours are the texel times the diffuse, per channel: 0xFF green times 0x80 gives
    // 0x80. Near allows one step of rounding in each channel.
    const struct {
        bool textured;
        D3DCOLOR diffuse;
        std::uint32_t expected;
    } cases[] = {
        {true, 0xFFFFFFFF, 0x00FF00},  // white diffuse: the texel
        {true, 0xFF808080, 0x008000},  // grey halves the texel
        {true, 0x00808080, 0x008000},  // alpha neither blends nor fades
        {false, 0xFF808080, 0x808080}, // no texture: the diffuse colour
        {false, 0x00123456, 0x123456}, // 0xAARRGGBB, red in the third byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "diffuse " << c.diffuse << ", textured " << c.textured);
        ASSERT_EQ(device->Clear(), D3D_OK);
        // The texture is set before BeginScene and stays set until the next case replaces or
        // clears it.
        ASSERT_EQ(device->SetTexture(0, c.textured ? green.get() : nullptr), D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        const auto triangle = Clockwise(c.diffuse);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle.data(), 3, 0),
                  D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        EXPECT_TRUE(Near(At(0, 0), c.expected)) << std::hex << At(0, 0);
    }
}

TEST_F(GLDeviceTest, CullingFollowsTheWindingOnScreen) {
    const struct {
        GLDevice::Cull cull;
        bool clockwise;
        bool drawn;
    } cases[] = {{GLDevice::Cull::CounterClockwise, true, true},
                 {GLDevice::Cull::CounterClockwise, false, false},
                 {GLDevice::Cull::Clockwise, true, false},
                 {GLDevice::Cull::Clockwise, false, true},
                 {GLDevice::Cull::None, true, true},
                 {GLDevice::Cull::None, false, true}};
    // A new device culls counter-clockwise triangles, so the clockwise helper triangle draws by
    // default.
    EXPECT_EQ(device->Culling(), GLDevice::Cull::CounterClockwise) << "Direct3D's default";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cull " << static_cast<int>(c.cull) << ", clockwise " << c.clockwise);
        ASSERT_EQ(device->Clear(), D3D_OK);
        // Culling is set outside the scene and persists into the next case, which sets its own.
        device->SetCulling(c.cull);
        auto triangle = Clockwise(0xFFFFFFFF);
        // Swapping the second and third vertices reverses the winding to counter-clockwise.
        if (!c.clockwise) std::swap(triangle[1], triangle[2]);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle.data(), 3, 0),
                  D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        EXPECT_EQ(At(0, 0), c.drawn ? kWhiteRGB : kClear);
    }
}

TEST_F(GLDeviceTest, LineStripJoinsItsPointsAndNothingElse) {
    // An L: down the left, then along the bottom; the diagonal back is not drawn.
    const float a = rozo::test::PixelCentre(16), b = rozo::test::PixelCentre(47);
    const D3DLVERTEX strip[] = {V(a, b, 0xFFFFFFFF), V(a, a, 0xFFFFFFFF), V(b, a, 0xFFFFFFFF)};
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_LINESTRIP, D3DFVF_LVERTEX, strip, 3, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(target->Pixel(16, 31), kWhiteRGB) << "first segment";
    EXPECT_EQ(target->Pixel(31, 47), kWhiteRGB) << "second segment";
    // (31, 31) lies on the diagonal from (47, 47) back to (16, 16), which only a closed loop would
    // draw.
    EXPECT_EQ(target->Pixel(31, 31), kClear) << "no closing diagonal";
}

TEST_F(GLDeviceTest, HugeFanIsDrawnInBoundedBatches) {
    // 400,000 thin triangles around the centre, clockwise: 1.2 million gathered vertices.
    constexpr int kRim = 400'000;
    std::vector<D3DLVERTEX> fan{V(0, 0, 0xFFFFFFFF)};
    // Angles fall from pi/2, so the rim runs clockwise and survives the default culling. k up to
    // kRim repeats the first rim point to close the ring: 400,002 vertices, 400,000 triangles.
    for (int k = 0; k <= kRim; ++k) {
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * k / kRim;
        fan.push_back(V(static_cast<float>(0.8 * std::cos(angle)),
                        static_cast<float>(0.8 * std::sin(angle)), 0xFFFFFFFF));
    }
    const std::uint64_t before = device->GLDrawCount();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, fan.data(),
                                    static_cast<std::int32_t>(fan.size()), 0),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Two GL draws for one DrawPrimitive show that the 1.2 million gathered vertices were split
    // rather than sent at once.
    EXPECT_EQ(device->GLDrawCount() - before, 2u);
    // The sample points lie at radius 0.51, 0.67 and 0.7, inside the 0.8 rim; (0.75, 0.75) is
    // about 1.06 out.
    for (const auto& [x, y] : {std::pair{0.5f, 0.1f}, {-0.3f, -0.6f}, {0.0f, 0.7f}})
        EXPECT_EQ(At(x, y), kWhiteRGB) << x << ", " << y;
    EXPECT_EQ(At(0.75f, 0.75f), kClear);
}

TEST_F(GLDeviceTest, RefusedCallsReturnNegativeStatusAndChangeNothing) {
    // A surface type the device did not create, for the SetTexture refusal.
    struct OtherSurface : DirectDrawSurface7 {};
    OtherSurface other;
    const auto triangle = Clockwise(0xFFFFFFFF);
    const D3DLVERTEX* v = triangle.data();
    GLDevice& d = *device;
    // Each case gives whether the call needs an open scene, the call itself and the status it must
    // return.
    const struct {
        const char* what;
        bool inScene;
        std::function<HRESULT()> call;
        HRESULT status;
    } cases[] = {
        {"draw outside a scene", false,
         [&] { return d.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, v, 3, 0); },
         GLERR_SCENESTATE},
        {"EndScene outside a scene", false, [&] { return d.EndScene(); }, GLERR_SCENESTATE},
        {"second BeginScene", true, [&] { return d.BeginScene(); }, GLERR_SCENESTATE},
        {"triangle list", true, [&] { return d.DrawPrimitive(4, D3DFVF_LVERTEX, v, 3, 0); },
         GLERR_INVALIDARG},
        {"point list", true, [&] { return d.DrawPrimitive(1, D3DFVF_LVERTEX, v, 3, 0); },
         GLERR_INVALIDARG},
        {"untransformed unlit format", true,
         [&] { return d.DrawPrimitive(D3DPT_TRIANGLEFAN, 0x112, v, 3, 0); }, GLERR_INVALIDARG},
        {"negative count", true,
         [&] { return d.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, v, -3, 0); },
         GLERR_INVALIDARG},
        {"no vertices", true,
         [&] { return d.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, nullptr, 3, 0); },
         GLERR_INVALIDARG},
        {"texture stage 1", true, [&] { return d.SetTexture(1, nullptr); }, GLERR_INVALIDARG},
        {"another device's surface", true, [&] { return d.SetTexture(0, &other); },
         GLERR_INVALIDARG},
        {"transform state 4", true, [&] { return d.SetTransform(4, TranslationMatrix(1, 0, 0)); },
         GLERR_INVALIDARG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(device->Clear(), D3D_OK);
        // Refusals inside a scene open one first, so only the arguments are at fault.
        if (c.inScene) {
            ASSERT_EQ(device->BeginScene(), D3D_OK);
        }
        EXPECT_EQ(c.call(), c.status);
        // After the Clear, a refused call must leave the target at the clear colour.
        EXPECT_EQ(At(0, 0), kClear) << "nothing drawn";
        // EndScene still succeeds, so a refused call inside the scene left the scene open.
        if (c.inScene) {
            ASSERT_EQ(device->EndScene(), D3D_OK);
        }
        // The next frame draws normally.
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, v, 3, 0), D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        EXPECT_EQ(At(0, 0), kWhiteRGB);
    }
}

// Release leaves no current context. Calls that touch GL report GLERR_NOCONTEXT and Create leaves
// its out pointer empty. DrawPrimitive reports GLERR_SCENESTATE because the failed BeginScene
// opened no scene.
TEST_F(GLDeviceTest, WithoutCurrentContextEveryGLCallFailsAndNothingBreaks) {
    target->Release();
    EXPECT_EQ(device->BeginScene(), GLERR_NOCONTEXT);
    EXPECT_EQ(device->Clear(), GLERR_NOCONTEXT);
    std::shared_ptr<GLTexture> texture;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_EQ(GLTexture::Create(1, 1, pixel, 4, texture), GLERR_NOCONTEXT);
    EXPECT_FALSE(texture);
    const auto triangle = Clockwise(0xFFFFFFFF);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle.data(), 3, 0),
              GLERR_SCENESTATE);

    // The same device draws again once the context is current, so the failures left no stale
    // state.
    ASSERT_TRUE(target->MakeCurrent());
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle.data(), 3, 0),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(At(0, 0), kWhiteRGB);
}

TEST_F(GLDeviceTest, TexturePixelsMustMatchTheSize) {
    const std::uint8_t pixels[16] = {};
    // Wider than GL allows (llvmpipe takes 16,384), though the bytes match.
    const std::vector<std::uint8_t> wide(std::size_t(1) << 18);
    // A 2 x 2 texture needs 16 bytes, so 12 and 20 are wrong. Zero and negative sizes, a null
    // pointer, and a 65,536-wide texture whose 262,144 bytes match but exceed GL's limit are also
    // refused.
    const struct {
        int width, height;
        const std::uint8_t* data;
        std::size_t bytes;
    } cases[] = {{2, 2, pixels, 12},   {2, 2, pixels, 20}, {0, 1, pixels, 0},
                 {-1, -4, pixels, 16}, {1, 1, nullptr, 4}, {1 << 16, 1, wide.data(), wide.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.bytes);
        std::shared_ptr<GLTexture> texture;
        EXPECT_EQ(GLTexture::Create(c.width, c.height, c.data, c.bytes, texture), GLERR_INVALIDARG);
        // A refused Create leaves the out pointer empty.
        EXPECT_FALSE(texture);
    }
}

TEST_F(GLDeviceTest, SetTextureKeepsTheSurfaceAliveWhileSet) {
    // The weak_ptr watches the texture without keeping it alive.
    std::weak_ptr<GLTexture> watch;
    {
        const auto red = Texture(1, 1, {0xFF0000});
        watch = red;
        ASSERT_EQ(device->SetTexture(0, red.get()), D3D_OK);
    }
    // The local shared_ptr is gone, so only the device's reference keeps the texture alive while
    // it is set.
    ASSERT_FALSE(watch.expired());
    const auto triangle = Clockwise(0xFFFFFFFF);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle.data(), 3, 0),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // White diffuse times the red texel gives pure red.
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    // Unsetting the stage drops the device's reference, the last one, so the texture is destroyed.
    EXPECT_TRUE(watch.expired());
}

} // namespace
