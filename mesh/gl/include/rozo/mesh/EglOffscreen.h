#pragma once
/// @file
/// A GL context without any display: EGL on Mesa's surfaceless platform, drawing into a
/// framebuffer object of a chosen size that can be read back. Made current on creation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rozo::mesh {

class EglOffscreen {
  public:
    /// A core GL 3.3 (or later) context with a width x height RGBA8 colour target and, when
    /// `depth` is set, a 24-bit depth buffer, bound as the draw framebuffer with a viewport over
    /// all of it. Null when that cannot be had; `error` then says why, naming the packages a
    /// missing driver comes in.
    static std::unique_ptr<EglOffscreen> Create(int width, int height, bool depth,
                                                std::string& error);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Makes the context current again (after another was made current).
    bool MakeCurrent();
    /// Releases the context from this thread, leaving none current.
    void Release();

    /// The target's pixels as 0xRRGGBB, row by row from the top of the image down.
    std::vector<std::uint32_t> Pixels();
    /// One pixel as 0xRRGGBB; (0, 0) is the top-left corner.
    std::uint32_t Pixel(int x, int y);

    /// The GL renderer's name, for reports.
    std::string Renderer();

  private:
    EglOffscreen() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace rozo::mesh
