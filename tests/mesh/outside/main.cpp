// A host of the mesh library: draws a textured rectangle and a triangle offscreen, checks the
// pixels, and sends the mesh through the text export and back through the reader.
#include <rozo/mesh.h>
#include <rozo/mesh_gl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

using namespace rozo::mesh;

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// Four new vertices and a rectangle on them, corners clockwise from the top left.
void AddRectangle(Qor3D_Mesh& mesh, float left, float top, float right, float bottom,
                  std::int32_t texture) {
    const std::int32_t first = mesh.AddVertex(left, top, 0.5f);
    mesh.AddVertex(right, top, 0.5f);
    mesh.AddVertex(right, bottom, 0.5f);
    mesh.AddVertex(left, bottom, 0.5f);
    mesh.AddRectangle({first, first + 1, first + 2, first + 3}, texture);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mesh_host FOLDER\n");
        return 2;
    }
    std::string error;
    const auto target = EglOffscreen::Create(64, 64, false, error);
    if (!target) {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 1;
    }

    const std::uint8_t green[4] = {0x00, 0xFF, 0x00, 0xFF};
    std::shared_ptr<GLTexture> texture;
    Expect(GLTexture::Create(1, 1, green, sizeof green, texture) == D3D_OK, "texture made");

    Qor3D_Mesh mesh;
    mesh.AddTexture(texture);
    AddRectangle(mesh, -0.9f, 0.5f, -0.1f, -0.5f, 1); // left half, textured green
    const std::int32_t first = mesh.AddVertex(0.2f, -0.5f, 0.5f);
    mesh.AddVertex(0.5f, 0.5f, 0.5f);
    mesh.AddVertex(0.8f, -0.5f, 0.5f);
    mesh.AddTriangle({first, first + 1, first + 2}, 0); // right half, untextured

    GLDevice device;
    device.SetClearColor(0x000080);
    Expect(device.Clear() == D3D_OK, "cleared");
    mesh.Render(device);
    Expect(mesh.GetLastRender().Skipped == 0,
           "nothing skipped " + mesh.GetLastRender().FirstMessage);
    Expect(target->Pixel(16, 32) == 0x00FF00, "the rectangle is green");
    Expect(target->Pixel(48, 40) == 0xFFFFFF, "the triangle is white");
    Expect(target->Pixel(48, 4) == 0x000080, "the rest is the clear colour");

    const std::string file = std::string(argv[1]) + "/mesh.txt";
    try {
        mesh.SaveTOVtxt(file);
        Qor3D_Mesh read;
        LoadMeshText(file, read);
        Expect(read.GetTriangleCount() == 1 && read.GetRectangleCount() == 1,
               "the counts come back");
        float x, y, z;
        read.GetRectangle(1)->GetVertex(3, x, y, z);
        // Written as floor(c x 1024): -0.1 comes back as -103 / 1024.
        Expect(x == -103.0f / 1024 && y == -0.5f && z == 0.5f, "a corner comes back");
        Expect(read.GetRectangle(1)->TextureID == 1, "a texture ID comes back");
    } catch (const RunError& e) {
        Expect(false, std::string("round trip: ") + e.what());
    }
    return failures == 0 ? 0 : 1;
}
