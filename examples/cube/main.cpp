// A small host of the mesh library: builds a textured cube from eight vertices, six rectangles
// and twelve edge lines, draws it on a recording device, exports it, and checks both results.
// Exits 0 when everything is as expected.

#include "Qor3D_Mesh.h"
#include "RecordingDevice.h"

#include "RunError.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

using namespace rozo::mesh;
using Call = RecordingDevice::Call;

namespace {

// The host's texture: here only a name, where a real host keeps its surface.
struct FaceTexture : DirectDrawSurface7 {
    explicit FaceTexture(std::string n) : name(std::move(n)) {}
    std::string name;
};

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main() {
    Qor3D_Mesh cube;
    cube.Description = "unit cube";

    // Vertex ID 1 + x + 2 y + 4 z for the corner (x, y, z) of the unit cube around the origin.
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                cube.AddVertex(x - 0.5, y - 0.5, z - 0.5);

    const char* faceNames[6] = {"front", "back", "left", "right", "bottom", "top"};
    const std::vector<std::vector<std::int32_t>> faces = {{1, 2, 4, 3}, {6, 5, 7, 8}, {5, 1, 3, 7},
                                                          {2, 6, 8, 4}, {5, 6, 2, 1}, {3, 4, 8, 7}};
    std::vector<std::shared_ptr<FaceTexture>> textures;
    for (int i = 0; i < 6; ++i) {
        textures.push_back(std::make_shared<FaceTexture>(faceNames[i]));
        cube.AddTexture(textures.back());
        cube.AddRectangle(faces[i], i + 1);
    }
    cube.SetTextureUse(0); // 0 switches textures on

    const std::int32_t edges[12][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 3}, {2, 4},
                                       {5, 7}, {6, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    for (const auto& e : edges)
        cube.AddLine({e[0], e[1]}, 0);

    cube.SetPosition(0, 0, 5);
    cube.Rotate(0, 30, 0);

    // Draw one frame.
    RecordingDevice device;
    cube.Render(device);
    const auto& calls = device.Calls();
    check(calls.size() == 1 + 12 + 6 * 3 + 1, "32 device calls");
    check(device.CallCount(Call::DrawPrimitive) == 18, "12 lines and 6 faces drawn");
    for (std::size_t i = 0; i < calls.size(); ++i)
        check(calls[i].status == D3D_OK, "call " + std::to_string(i) + " succeeded");
    if (calls.size() == 32) {
        check(calls.front().call == Call::BeginScene && calls.back().call == Call::EndScene,
              "one scene");
        for (int i = 0; i < 12; ++i)
            check(calls[1 + i].primitiveType == D3DPT_LINELIST, "edges first");
        for (int f = 0; f < 6; ++f) {
            const auto& world = calls[13 + 3 * f];
            const auto& texture = calls[14 + 3 * f];
            const auto& fan = calls[15 + 3 * f];
            check(world.call == Call::SetTransform && world.matrix._43 == 5, "face placed 5 ahead");
            check(texture.surface == textures[f].get(), std::string(faceNames[f]) + " texture");
            check(fan.primitiveType == D3DPT_TRIANGLEFAN && fan.vertices.size() == 5,
                  std::string(faceNames[f]) + " face drawn as a closed fan");
        }
    }

    // Export it next to nothing else, then read it back.
    std::string pattern = (std::filesystem::temp_directory_path() / "cube-example-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "cube.txt";
    try {
        cube.SaveTOVtxt(file.string());
        const std::string text = readFile(file);
        std::size_t lines = 0;
        for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2)
            ++lines;
        check(lines == 18 + 6 * 14, "102 lines exported");
        check(text.rfind("TOVmst\r\n1.2\r\n;Trianles\r\n", 0) == 0, "file header");
        // The front face's first corner (-0.5, -0.5, -0.5) in 1024ths.
        check(text.find(";Rectangle  1\r\n-512 \r\n-512 \r\n-512 \r\n") != std::string::npos,
              "front face corners");
        check(text.size() >= 5 && text.compare(text.size() - 5, 5, " 6 \r\n") == 0,
              "last texture ID");
    } catch (const rozo::RunError& e) {
        check(false, std::string("export: ") + e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::printf("cube: %d vertices, %d rectangles, %zu device calls, %s\n", cube.GetVertexCount(),
                cube.GetRectangleCount(), calls.size(), failures ? "FAILED" : "all checks passed");
    return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
