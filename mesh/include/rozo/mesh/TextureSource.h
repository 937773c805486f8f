#pragma once
/// @file
/// Where a triangle or rectangle drawn without an explicit texture finds the texture of its
/// TextureID. A mesh serves its own Textures list to the primitives it creates; a host that
/// creates primitives itself may give them any source.

#include "DirectDrawSurface7.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rozo::mesh {

class TextureSource {
  public:
    virtual ~TextureSource() = default;
    /// The surface for `TextureID`, or null when there is none; a primitive then leaves the
    /// device's texture as it is and draws anyway.
    virtual DirectDrawSurface7* GetText(std::int32_t TextureID) const = 0;
};

/// Texture surfaces by texture ID, the 1-based position in the list. Append-only.
class TextureList : public TextureSource {
  public:
    /// Appends `texture` and returns its texture ID.
    std::int32_t Add(std::shared_ptr<DirectDrawSurface7> texture);
    std::int32_t Count() const { return static_cast<std::int32_t>(surfaces_.size()); }
    /// The surface with ID `TextureID`; raises error 9 when no texture has that ID.
    const std::shared_ptr<DirectDrawSurface7>& At(std::int32_t TextureID) const;

    DirectDrawSurface7* GetText(std::int32_t TextureID) const override;

  private:
    std::vector<std::shared_ptr<DirectDrawSurface7>> surfaces_;
};

} // namespace rozo::mesh
