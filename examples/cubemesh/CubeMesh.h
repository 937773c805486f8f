#pragma once
// The unit cube that the examples draw: eight vertices, six textured faces and twelve edges.

#include "Qor3D_Mesh.h"

#include <array>
#include <cstdint>

namespace rozo::examples {

struct CubeFace {
    const char* name;
    std::uint32_t color;    // 0xRRGGBB, the colour a host may give the face's texture
    mesh::D3DVECTOR normal; // outward, unit length
    mesh::D3DVECTOR up;     // the direction that is up in the face's texture
};

// The faces in the order of their rectangles, so face i has TextureID i + 1.
inline constexpr std::array<CubeFace, 6> kCubeFaces = {{
    {"front", 0xE03030, {0, 0, -1}, {0, 1, 0}},
    {"back", 0x30C040, {0, 0, 1}, {0, 1, 0}},
    {"left", 0x3050E0, {-1, 0, 0}, {0, 1, 0}},
    {"right", 0xE0C020, {1, 0, 0}, {0, 1, 0}},
    {"bottom", 0xC040C0, {0, -1, 0}, {0, 0, -1}},
    {"top", 0x30C0C0, {0, 1, 0}, {0, 0, 1}},
}};

// Adds the cube of side 1 centred on the origin to `mesh`: vertex ID 1 + x + 2y + 4z for the
// corner (x, y, z) of {0, 1}^3 placed at (x - 0.5, y - 0.5, z - 0.5); one rectangle per face of
// kCubeFaces, with TextureID 1 to 6; the twelve edges as lines with TextureID 0. Each face runs
// clockwise as seen from outside, as Direct3D's default culling wants its front faces, starting
// at its top-left corner, so that its texture shows upright.
void AddCube(mesh::Qor3D_Mesh& mesh);

} // namespace rozo::examples
