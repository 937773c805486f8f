/*
 * Stores a list of vertex IDs indexed from a chosen first index. Short lists are copied into the
 * fixed inline array and longer ones into the vector, and size_ alone decides which of the two
 * holds the data.
 */
#include "VertexIDArray.h"

#include "RunError.h"

#include <algorithm>
#include <string>

namespace rozo::mesh {

VertexIDArray::VertexIDArray(std::span<const std::int32_t> ids, std::int32_t firstIndex)
    : size_(ids.size()), first_(firstIndex) {
    if (ids.size() <= small_.size())
        std::copy(ids.begin(), ids.end(), small_.begin());
    else
        large_.assign(ids.begin(), ids.end());
}

std::int32_t VertexIDArray::At(std::int32_t index) const {
    // Computed in 64 bits so that index minus first cannot overflow. With first 1 and three IDs,
    // indices 1 to 3 map to offsets 0 to 2.
    const std::int64_t offset = std::int64_t{index} - first_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(size_))
        throw RunError(ErrSubscriptOutOfRange,
                       "Subscript out of range: the vertex ID list has no index " +
                           std::to_string(index));
    const auto i = static_cast<std::size_t>(offset);
    return size_ <= small_.size() ? small_[i] : large_[i];
}

} // namespace rozo::mesh
