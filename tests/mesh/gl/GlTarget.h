#pragma once
// The fixture of the GL tests: a 64 x 64 offscreen target in an EGL context on Mesa's software
// rasteriser, a GL device drawing into it, and pixel helpers. Without a GL driver every test
// fails in SetUp with the reason, and nothing is drawn.

#include "EglOffscreen.h"
#include "GLDevice.h"
#include "GLTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rozo::test {

inline constexpr int kSide = 64;
inline constexpr std::uint32_t kClear = 0x102030;
inline constexpr std::uint32_t kWhiteRGB = 0xFFFFFF;

// The clip coordinate of the centre of pixel column (or row, counted from the bottom) `i`.
inline float PixelCentre(int i) {
    return -1.0f + (2.0f * static_cast<float>(i) + 1) / kSide;
}

class GlTarget : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Make(true)); }

    // A new target, with or without a depth buffer, and a new device cleared to kClear.
    void Make(bool depth) {
        device.reset(); // its GL objects go with the old context
        target.reset();
        std::string error;
        target = mesh::EglOffscreen::Create(kSide, kSide, depth, error);
        ASSERT_TRUE(target) << "No GL context for the GL tests: " << error;
        device = std::make_unique<mesh::GLDevice>();
        device->SetClearColor(kClear);
        ASSERT_EQ(device->Clear(), mesh::D3D_OK);
    }

    // The pixel (0xRRGGBB) at clip coordinates (x, y): x to the right, y up.
    std::uint32_t At(float x, float y) {
        const int column = static_cast<int>(std::floor((x + 1) / 2 * kSide));
        const int row = static_cast<int>(std::floor((1 - y) / 2 * kSide));
        return target->Pixel(column, row);
    }

    // A texture of `width` x `height` pixels given as 0xRRGGBB, rows from the top.
    std::shared_ptr<mesh::GLTexture> Texture(int width, int height,
                                             const std::vector<std::uint32_t>& rgb) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t c : rgb)
            bytes.insert(bytes.end(),
                         {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 0xFF});
        std::shared_ptr<mesh::GLTexture> texture;
        EXPECT_EQ(mesh::GLTexture::Create(width, height, bytes.data(), bytes.size(), texture),
                  mesh::D3D_OK);
        return texture;
    }

    std::unique_ptr<mesh::EglOffscreen> target; // declared first: outlives the device
    std::unique_ptr<mesh::GLDevice> device;
};

// Whether two colours differ by at most `tolerance` in each channel.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 1) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

} // namespace rozo::test
