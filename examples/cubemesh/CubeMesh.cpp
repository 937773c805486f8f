/*
 * Builds the unit cube into a mesh that may already hold geometry, offsetting every corner
 * reference by the vertices already there.
 */
#include "CubeMesh.h"

namespace rozo::examples {

void AddCube(mesh::Qor3D_Mesh& mesh) {
    // With five vertices already present, first is 6 and the cube's corner 1 becomes vertex ID 6.
    const std::int32_t first = mesh.GetVertexCount() + 1;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                mesh.AddVertex(x - 0.5, y - 0.5, z - 0.5);

    // Corners top-left, top-right, bottom-right, bottom-left of each face seen from outside.
    const std::int32_t faces[6][4] = {{3, 4, 2, 1}, {8, 7, 5, 6}, {7, 3, 1, 5},
                                      {4, 8, 6, 2}, {1, 2, 6, 5}, {7, 8, 4, 3}};
    for (int f = 0; f < 6; ++f) {
        const auto* c = faces[f];
        mesh.AddRectangle({first - 1 + c[0], first - 1 + c[1], first - 1 + c[2], first - 1 + c[3]},
                          f + 1);
    }
    // Each pair differs in one coordinate bit: four edges along x, four along y, four along z.
    const std::int32_t edges[12][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 3}, {2, 4},
                                       {5, 7}, {6, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    for (const auto& e : edges)
        mesh.AddLine({first - 1 + e[0], first - 1 + e[1]}, 0);
}

} // namespace rozo::examples
