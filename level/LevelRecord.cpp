/*
 * Owns zero-filled byte blocks and reads 256-cell rows out of them. ZeroBytes::allocate maps
 * blocks at or above kMapThreshold and takes smaller ones from calloc. The flag mapped_ records
 * which route was used, so release frees the block the same way. CellRows keeps one ZeroBytes and
 * reads cells from it by row and column.
 */
#include "LevelRecord.h"

#include "ByteHelpers.h"
#include "RunError.h"

#include <cstdlib>
#include <sys/mman.h>

namespace rozo {

ZeroBytes& ZeroBytes::operator=(ZeroBytes&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

bool ZeroBytes::allocate(std::size_t size) {
    release();
    if (size >= kMapThreshold) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        bytes_ = static_cast<std::uint8_t*>(p);
        mapped_ = true;
    } else {
        // A zero size still asks calloc for one byte, so a null result always means failure, while
        // size_ stays 0.
        bytes_ = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
        if (!bytes_) return false;
    }
    size_ = size;
    return true;
}

void ZeroBytes::release() {
    if (mapped_)
        ::munmap(bytes_, size_);
    else
        std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

template <int CellBytes>
std::uint32_t CellRows<CellBytes>::cell(std::size_t row, std::size_t column) const {
    if (row >= rowCount() || column >= kCellsPerRow)
        throw RunError(ErrSubscriptOutOfRange, "No such cell");
    // For CellRows<4>, row 2 column 3 starts at byte 2 * 1024 + 3 * 4 = 2060.
    const std::uint8_t* b = bytes() + row * kRowBytes + column * CellBytes;
    if constexpr (CellBytes == 4)
        return static_cast<std::uint32_t>(JoinBytes32(b[0], b[1], b[2], b[3]));
    else
        return static_cast<std::uint32_t>(JoinBytes16(b[0], b[1]));
}

template class CellRows<4>;
template class CellRows<2>;

} // namespace rozo
