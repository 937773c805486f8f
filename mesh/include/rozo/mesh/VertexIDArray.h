#pragma once
/// @file
/// A list of vertex IDs addressed by index, as AddLine, AddTriangle and AddRectangle take their
/// corners: entry `index` is read for index 1, 2, ... whatever the list's first index is. A list
/// starting at index 0 thus has its entry 0 ignored; {1, 2, 3} starts at 1.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace rozo::mesh {

class VertexIDArray {
  public:
    VertexIDArray(std::initializer_list<std::int32_t> ids, std::int32_t firstIndex = 1)
        : VertexIDArray(std::span<const std::int32_t>(ids.begin(), ids.size()), firstIndex) {}
    VertexIDArray(const std::vector<std::int32_t>& ids, std::int32_t firstIndex = 1)
        : VertexIDArray(std::span<const std::int32_t>(ids), firstIndex) {}
    VertexIDArray(std::span<const std::int32_t> ids, std::int32_t firstIndex = 1);

    /// The entry at `index`; raises error 9 when the list has no such index.
    std::int32_t At(std::int32_t index) const;

  private:
    /// Corner lists are short: up to five entries are kept without allocating.
    std::array<std::int32_t, 5> small_{};
    std::vector<std::int32_t> large_;
    std::size_t size_;
    std::int32_t first_;
};

} // namespace rozo::mesh
