/*
 * Keeps texture surfaces in a list addressed by 1-based IDs. Add appends a surface and returns the
 * new count as its ID. At throws a subscript error for an unknown ID, while GetText returns null
 * instead.
 */
#include "TextureSource.h"

#include "RunError.h"

#include <string>

namespace rozo::mesh {

std::int32_t TextureList::Add(std::shared_ptr<DirectDrawSurface7> texture) {
    surfaces_.push_back(std::move(texture));
    return Count();
}

const std::shared_ptr<DirectDrawSurface7>& TextureList::At(std::int32_t TextureID) const {
    if (TextureID < 1 || TextureID > Count())
        throw RunError(ErrSubscriptOutOfRange,
                       "Subscript out of range: no texture has ID " + std::to_string(TextureID));
    return surfaces_[static_cast<std::size_t>(TextureID - 1)];
}

DirectDrawSurface7* TextureList::GetText(std::int32_t TextureID) const {
    if (TextureID < 1 || TextureID > Count()) return nullptr;
    return surfaces_[static_cast<std::size_t>(TextureID - 1)].get();
}

} // namespace rozo::mesh
