#pragma once
/// @file
/// A texture surface for GLDevice, made from RGBA pixels that the host hands over. The pixels
/// are uploaded once, when the surface is made; the GL texture is deleted with the surface.
///
/// Make and drop surfaces with the GL context current that the device draws in (or one sharing
/// its objects). A surface dropped while another context (or none) is current cannot delete its
/// GL texture and leaves it to the context's own end.

#include "D3D7.h"
#include "DirectDrawSurface7.h"
#include "GLStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rozo::mesh {

class GLTexture final : public DirectDrawSurface7, public std::enable_shared_from_this<GLTexture> {
  public:
    /// Uploads `width` x `height` pixels of 4 bytes each (red, green, blue, alpha), rows from the
    /// top of the image down, so that texture coordinates (0, 0) are the top-left corner.
    /// `bytes` must be exactly width x height x 4. On success `surface` holds the new surface;
    /// on failure it is left empty and the status is negative: GLERR_INVALIDARG for sizes that
    /// do not match (or exceed what GL allows), GLERR_NOCONTEXT without a context,
    /// GLERR_OUTOFMEMORY or GLERR_FAILED when GL refuses.
    static HRESULT Create(int width, int height, const std::uint8_t* pixels, std::size_t bytes,
                          std::shared_ptr<GLTexture>& surface);

    ~GLTexture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The GL texture name, for the device.
    unsigned Name() const { return name_; }

  private:
    GLTexture(int width, int height, unsigned name, const void* context)
        : width_(width), height_(height), name_(name), context_(context) {}

    int width_;
    int height_;
    unsigned name_;
    const void* context_;
};

} // namespace rozo::mesh
