#pragma once
// How the export fuzzer reads a mesh from bytes, and how its seeds are written: a vertex count
// byte and per vertex three floats; a triangle count byte and per triangle three vertex
// indices and a texture number; the same for rectangles with four indices; then, when bytes
// are left, a position the mesh is moved to. Indices are taken modulo the vertex count; bytes
// past the end read as zero. Integers and floats are little-endian.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace meshbytes {

struct Primitive {
    std::vector<std::uint8_t> corners; // vertex indices
    std::int32_t texture = 0;
};

struct Mesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<Primitive> triangles, rectangles;
    std::optional<std::array<float, 3>> position;
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{byte()} << (8 * i);
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline Mesh Read(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Mesh mesh;
    mesh.vertices.resize(in.byte() % 16);
    for (auto& v : mesh.vertices)
        v = {in.f32(), in.f32(), in.f32()};
    for (auto [list, corners] : {std::pair{&mesh.triangles, 3}, std::pair{&mesh.rectangles, 4}}) {
        list->resize(in.byte() % 16);
        for (Primitive& p : *list) {
            for (int k = 0; k < corners; ++k)
                p.corners.push_back(in.byte());
            p.texture = static_cast<std::int32_t>(in.u32());
        }
    }
    if (in.more()) mesh.position = std::array<float, 3>{in.f32(), in.f32(), in.f32()};
    return mesh;
}

inline std::vector<std::uint8_t> Write(const Mesh& mesh) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto f32 = [&](float f) { u32(std::bit_cast<std::uint32_t>(f)); };
    out.push_back(static_cast<std::uint8_t>(mesh.vertices.size()));
    for (const auto& v : mesh.vertices)
        f32(v[0]), f32(v[1]), f32(v[2]);
    for (const auto* list : {&mesh.triangles, &mesh.rectangles}) {
        out.push_back(static_cast<std::uint8_t>(list->size()));
        for (const Primitive& p : *list) {
            out.insert(out.end(), p.corners.begin(), p.corners.end());
            u32(static_cast<std::uint32_t>(p.texture));
        }
    }
    if (mesh.position) f32((*mesh.position)[0]), f32((*mesh.position)[1]), f32((*mesh.position)[2]);
    return out;
}

} // namespace meshbytes
