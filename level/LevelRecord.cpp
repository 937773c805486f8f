#include "LevelRecord.h"

#include "ByteHelpers.h"
#include "RunError.h"

namespace rozo {

bool ZeroBytes::allocate(std::size_t size) {
    bytes_.reset();
    size_ = 0;
    // calloc hands large blocks out as fresh mappings: zero without touching a page.
    auto* p = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
    if (!p) return false;
    bytes_.reset(p);
    size_ = size;
    return true;
}

template <int CellBytes>
std::uint32_t CellRows<CellBytes>::cell(std::size_t row, std::size_t column) const {
    if (row >= rowCount() || column >= kCellsPerRow)
        throw RunError(ErrSubscriptOutOfRange, "No such cell");
    const std::uint8_t* b = bytes() + row * kRowBytes + column * CellBytes;
    if constexpr (CellBytes == 4)
        return static_cast<std::uint32_t>(JoinBytes32(b[0], b[1], b[2], b[3]));
    else
        return static_cast<std::uint32_t>(JoinBytes16(b[0], b[1]));
}

template class CellRows<4>;
template class CellRows<2>;

} // namespace rozo
