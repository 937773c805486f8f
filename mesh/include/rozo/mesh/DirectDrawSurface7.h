#pragma once
/// @file
/// A texture surface, as the library sees it: an opaque handle the host makes and owns. The
/// library only stores surfaces and hands them to Direct3DDevice7::SetTexture; it never calls
/// anything on them. Hosts derive from it to carry their real texture.

namespace rozo::mesh {

class DirectDrawSurface7 {
  public:
    DirectDrawSurface7() = default;
    virtual ~DirectDrawSurface7() = default;
    DirectDrawSurface7(const DirectDrawSurface7&) = delete;
    DirectDrawSurface7& operator=(const DirectDrawSurface7&) = delete;
};

} // namespace rozo::mesh
