#pragma once
/// @file
/// The plain records of a mesh: a vertex position, a point and a line on vertices named by ID.
/// They have no behaviour; a mesh hands out the live objects, so changing a field through a
/// reference changes the mesh.

#include <cstdint>

namespace rozo::mesh {

struct QorMeshVertex {
    float x = 0;
    float y = 0;
    float Z = 0;
};

struct QorMeshPoint {
    std::int32_t VertexID = 0; // vertex ID in the point's mesh
};

struct QorMeshLine {
    std::int32_t Vertex1 = 0; // vertex IDs of the two ends, not checked until drawn
    std::int32_t Vertex2 = 0;
    std::int32_t TextureID = 0;
};

} // namespace rozo::mesh
