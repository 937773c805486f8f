#include "VertexIDArray.h"

#include "RunError.h"

#include <string>

namespace rozo::mesh {

std::int32_t VertexIDArray::At(std::int32_t index) const {
    const std::int64_t offset = std::int64_t{index} - first_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(ids_.size()))
        throw RunError(ErrSubscriptOutOfRange, "Subscript out of range: the vertex ID list has no "
                                               "index " +
                                                   std::to_string(index));
    return ids_[static_cast<std::size_t>(offset)];
}

} // namespace rozo::mesh
