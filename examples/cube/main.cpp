// A small host of the mesh library: builds a textured cube from eight vertices, six rectangles
// and twelve edge lines (CubeMesh.h), draws it on a recording device, exports it, and checks both
// results. Exits 0 when everything is as expected.

#include "CubeMesh.h"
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
    rozo::examples::AddCube(cube);

    std::vector<std::shared_ptr<FaceTexture>> textures;
    for (const auto& face : rozo::examples::kCubeFaces) {
        textures.push_back(std::make_shared<FaceTexture>(face.name));
        cube.AddTexture(textures.back());
    }
    cube.SetTextureUse(0); // 0 switches textures on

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
            const std::string name = rozo::examples::kCubeFaces[f].name;
            check(texture.surface == textures[f].get(), name + " texture");
            check(fan.primitiveType == D3DPT_TRIANGLEFAN && fan.vertices.size() == 5,
                  name + " face drawn as a closed fan");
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
        // The front face's first corner, its top-left (-0.5, 0.5, -0.5), in 1024ths.
        check(text.find(";Rectangle  1\r\n-512 \r\n 512 \r\n-512 \r\n") != std::string::npos,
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
